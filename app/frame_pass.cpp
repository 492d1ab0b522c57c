#include "app/frame_pass.h"

#include "platform/engine/engine.h"

bool WindowShowsNothing(Uint32 window_flags) {
  return (window_flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool WindowShowsNothing(SDL_Window* window) {
  return window != nullptr && WindowShowsNothing(SDL_GetWindowFlags(window));
}

int RunFramePass(zv::Engine& engine, const FramePass& pass, int& logic_frames) {
  int ran = 0;
  for (int i = 0; i < pass.due && !engine.quit_requested(); ++i) {
    // Headless draws only the run's last frame (before the screenshot): the software surface
    // is slow and only the screenshot sees it.
    const bool last_headless = pass.frames && logic_frames + 1 >= *pass.frames;
    engine.set_render_this_frame(pass.headless ? last_headless : !pass.unseen && i == pass.due - 1);
    engine.Step(zv::Time::kLogicDelta);
    ++ran;
    if (pass.frames && ++logic_frames >= *pass.frames) engine.Quit();
  }
  return ran;
}
