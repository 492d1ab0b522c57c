/*
 * Hands text to SDL's clipboard once SDL's video subsystem is known to be running; either failure
 * is logged and returned as false.
 */
#include "platform/os/clipboard.h"

#include <SDL2/SDL.h>

#include <spdlog/spdlog.h>

namespace zv {

bool SdlClipboard::SetText(const std::string& utf8) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    spdlog::info("clipboard: no desktop session; the text is not placed");
    return false;
  }
  if (SDL_SetClipboardText(utf8.c_str()) != 0) {
    spdlog::warn("clipboard: {}", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace zv
