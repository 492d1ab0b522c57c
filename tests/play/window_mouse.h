#pragma once
// Mouse events pushed into SDL's queue for a test's window, as the window system sends them:
// SDL's renderer maps them into its logical area on the way in, and the harness's next step
// delivers them to the game.
#include <SDL2/SDL.h>

#include "tests/harness/harness.h"

namespace window_mouse {

struct WindowSize {
  int width, height;
};

// A harness with a real window of that size.
inline HarnessOptions Windowed(WindowSize size) {
  HarnessOptions o;
  o.window_width = size.width;
  o.window_height = size.height;
  return o;
}

inline bool Push(SDL_Window* window, Uint32 type, SDL_Point p) {
  return PushMouseEvent(window, type, p);
}

// A click as a mouse makes it: move there, press, a frame, release, a frame.
inline bool Click(Harness& h, SDL_Point p) {
  SDL_Window* window = h.renderer()->window();
  if (!Push(window, SDL_MOUSEMOTION, p) || !Push(window, SDL_MOUSEBUTTONDOWN, p)) return false;
  h.Step();
  if (!Push(window, SDL_MOUSEBUTTONUP, p)) return false;
  h.Step();
  return true;
}

}  // namespace window_mouse
