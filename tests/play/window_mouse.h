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

// A motion, or a press or release of the left button, at a window pixel; false (with SDL's
// reason in SDL_GetError) when the queue refuses it.
inline bool Push(SDL_Window* window, Uint32 type, SDL_Point p) {
  SDL_Event e{};
  const Uint32 id = SDL_GetWindowID(window);
  if (type == SDL_MOUSEMOTION) {
    e.motion = {};
    e.motion.type = type;
    e.motion.windowID = id;
    e.motion.x = p.x;
    e.motion.y = p.y;
  } else {
    e.button = {};
    e.button.type = type;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
  }
  return SDL_PushEvent(&e) == 1;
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
