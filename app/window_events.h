#pragma once
// SDL events → engine input (pointer, wheel, typing, back key, window state), for the game's
// window and for tests that drive a real window.
// Pointer positions come from SDL's renderer already mapped into the 720×1280 logical area
// (letterbox and high-DPI drawable scale included), so they are only moved to reference units
// here, never mapped a second time.
#include <SDL2/SDL.h>

namespace zv {
class Engine;
class Renderer;
}  // namespace zv

void DeliverSdlEvent(const SDL_Event& e, zv::Engine& engine, const zv::Renderer& renderer);
