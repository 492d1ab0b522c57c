#pragma once
// One pass of the main loop's logic: the logic frames that are due run, and the last of them
// ends with a draw, unless nobody can see it.
#include <SDL2/SDL.h>

#include <optional>

namespace zv {
class Engine;
}

// A hidden or minimised window shows nothing: its frames are not drawn.
bool WindowShowsNothing(Uint32 window_flags);
// False without a window (a headless run is seen through its screenshot).
bool WindowShowsNothing(SDL_Window* window);

struct FramePass {
  int due = 0;  // logic frames due in this pass
  bool headless = false;
  std::optional<int> frames;  // the run's frame count, when it has one
  bool unseen = false;        // the window shows nothing
};

// Runs the pass's frames, fewer once the engine is asked to quit; `logic_frames` counts the
// run's frames, and the engine is asked to quit when it reaches the run's frame count.
// Returns how many frames ran.
int RunFramePass(zv::Engine& engine, const FramePass& pass, int& logic_frames);
