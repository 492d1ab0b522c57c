// The main loop's passes: logic frames run whether or not anybody sees them, but a hidden or
// minimised window gets no draw.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "app/frame_pass.h"
#include "platform/engine/engine.h"

namespace {

// Stands in for a real renderer: draws goes up by one per RenderFrame call, so a test can tell
// drawn frames from logic frames.
struct CountingRenderer : zv::FrameRenderer {
  int draws = 0;
  void RenderFrame() override { ++draws; }
};

TEST(FramePass, HiddenOrMinimisedWindowShowsNothing) {
  struct Case {
    Uint32 flags;
    bool unseen;
  };
  for (const Case c : {Case{SDL_WINDOW_SHOWN, false}, Case{SDL_WINDOW_HIDDEN, true},
                       Case{SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED, true},
                       Case{SDL_WINDOW_SHOWN | SDL_WINDOW_INPUT_FOCUS, false}}) {
    EXPECT_EQ(WindowShowsNothing(c.flags), c.unseen) << c.flags;
  }
  // A null window gets the same answer as a shown one: false.
  EXPECT_FALSE(WindowShowsNothing(static_cast<SDL_Window*>(nullptr)));
}

TEST(FramePass, AHiddenWindowDrawsNothingWhileItsFramesRun) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("frames", 0, 0, 72, 128, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    // The inner block ends the engine's life before the window and the video subsystem are torn
    // down below.
    zv::Engine engine;
    CountingRenderer counter;
    engine.set_renderer(&counter);
    int logic_frames = 0;
    auto pass = [&](int due) {
      return RunFramePass(engine, {due, false, std::nullopt, WindowShowsNothing(window)},
                          logic_frames);
    };
    EXPECT_EQ(pass(3), 3);
    EXPECT_EQ(counter.draws, 1);  // the last frame of the pass

    SDL_HideWindow(window);
    ASSERT_TRUE(WindowShowsNothing(window));
    // Five hidden passes of 2 due frames must move the engine's clock by 10 while the draw count
    // stays at 1.
    const uint64_t before = engine.time().frame_count;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pass(2), 2);
    EXPECT_EQ(engine.time().frame_count, before + 10);
    EXPECT_EQ(counter.draws, 1);

    SDL_ShowWindow(window);
    pass(1);
    EXPECT_EQ(counter.draws, 2);
    // counter is destroyed before engine, being declared after it, so the engine must let go of
    // the pointer first.
    engine.set_renderer(nullptr);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A headless run with a frame count draws only its last frame and stops there.
TEST(FramePass, HeadlessRunDrawsOnlyItsLastFrame) {
  zv::Engine engine;
  CountingRenderer counter;
  engine.set_renderer(&counter);
  int logic_frames = 0;
  int ran = 0;
  // With 2 frames due per pass and a limit of 5, the passes run 2, 2 and 1, and the quit request
  // then ends the loop well before its bound of 10. The final false says the window is visible, so
  // the missing draws come from the headless flag.
  for (int i = 0; i < 10 && !engine.quit_requested(); ++i)
    ran += RunFramePass(engine, {2, true, 5, false}, logic_frames);
  EXPECT_EQ(ran, 5);
  EXPECT_EQ(logic_frames, 5);
  EXPECT_TRUE(engine.quit_requested());
  EXPECT_EQ(counter.draws, 1);
  engine.set_renderer(nullptr);
}

}  // namespace
