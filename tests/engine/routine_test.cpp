/*
 * Steps an Engine by whole frames and checks when routines started on a component resume and when
 * they stop. The routine bodies write into a log or counter owned by the test, which is compared
 * with the frames stepped so far. Most state is shared through the fixture: one engine, one host
 * node and one log, built anew for each test. Routine lambdas take what they use as reference
 * parameters, so the variables behind them must outlive the routine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zv {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  Host* host = engine.scenes().active().CreateRoot("host")->AddComponent<Host>();
  std::vector<std::string> log;
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOnceAFrame) {
  // The lambda object is a temporary that dies with this statement while the routine lives on, so
  // it captures nothing. The coroutine keeps its parameters, here two references.
  host->StartRoutine([](std::vector<std::string>& log, const Time& t) -> Routine {
    log.push_back("start@" + std::to_string(t.frame_count));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(t.frame_count));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(t.frame_count));
  }(log, engine.time()));
  // No frame has been stepped yet: the part before the first wait ran inside StartRoutine, with
  // frame_count still 0.
  EXPECT_EQ(log, std::vector<std::string>{"start@0"});
  StepFrames(3);
  // Two waits need two frames, so the third step adds no entry and the finished routine is no
  // longer counted.
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "next@1", "next@2"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsFollowsTimeScaleAndRealtimeDoesNot) {
  struct Case {
    float scale;
    int scaled_frames;  // frames until a 0.5 s scaled wait ends (at 60 frames a second)
  };
  // At 60 frames a second, 0.5 s is 30 frames. Scale 1.5 adds 0.025 s a frame, so 20 are enough;
  // at scale 0 scaled time stands still and the -1 stays.
  for (Case c : {Case{1.0f, 30}, Case{1.5f, 20}, Case{0.0f, -1}}) {
    // A new engine for each case starts frame_count at 0, so the recorded number equals the frames
    // waited.
    Engine local;
    Host* h = local.scenes().active().CreateRoot("h")->AddComponent<Host>();
    local.time().time_scale = c.scale;
    int scaled_done = -1;
    int real_done = -1;
    h->StartRoutine([](int& done, const Time& t) -> Routine {
      co_await WaitSeconds(0.5f);
      done = static_cast<int>(t.frame_count);
    }(scaled_done, local.time()));
    h->StartRoutine([](int& done, const Time& t) -> Routine {
      co_await WaitRealtime(0.5f);
      done = static_cast<int>(t.frame_count);
    }(real_done, local.time()));
    for (int i = 0; i < 60; ++i) local.Step();
    EXPECT_EQ(scaled_done, c.scaled_frames) << "scale " << c.scale;
    EXPECT_EQ(real_done, 30) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrameAndNestedRoutines) {
  bool flag = false;
  struct Inner {
    static Routine Run(std::vector<std::string>& log) {
      log.push_back("inner-begin");
      co_await NextFrame();
      log.push_back("inner-end");
    }
  };
  host->StartRoutine([](std::vector<std::string>& log, bool& flag) -> Routine {
    // The predicate refers to the test's own flag, so setting it between steps is seen at the next
    // check.
    co_await WaitUntil([&flag] { return flag; });
    log.push_back("until");
    co_await Inner::Run(log);
    log.push_back("after-inner");
    co_await EndOfFrame();
    log.push_back("end-of-frame");
  }(log, flag));
  StepFrames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  StepFrames(1);
  // A nested routine starts at once: both entries come from the frame that sees the flag.
  EXPECT_EQ(log, (std::vector<std::string>{"until", "inner-begin"}));
  StepFrames(1);
  // The outer routine goes on in the frame its nested one ends, and the end of that same frame is
  // still ahead, so one step gives three entries.
  EXPECT_EQ(log, (std::vector<std::string>{"until", "inner-begin", "inner-end", "after-inner",
                                           "end-of-frame"}));
}

TEST_F(RoutineTest, StopsWhenOwnerIsDestroyedDisabledOrDeactivated) {
  auto forever = [](int& ticks) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  };
  struct Case {
    const char* what;
    void (*stop)(Host*);
  };
  const Case cases[] = {
      {"destroy", [](Host* h) { Node::Destroy(h->node()); }},
      {"disable", [](Host* h) { h->set_enabled(false); }},
      {"deactivate", [](Host* h) { h->node()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    Host* h = engine.scenes().active().CreateRoot(c.what)->AddComponent<Host>();
    // The routine holds a reference to this loop variable, so it must be stopped before the
    // iteration ends.
    int ticks = 0;
    h->StartRoutine(forever(ticks));
    StepFrames(2);
    c.stop(h);
    StepFrames(1);
    // Read one frame after the stop, which allows a last tick in that frame: two steps plus one
    // gives the limit of 3 below.
    const int at_stop = ticks;
    StepFrames(3);
    EXPECT_EQ(ticks, at_stop) << c.what;
    EXPECT_LE(at_stop, 3) << c.what;
  }
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingStopsWhatIsLeftAfterOtherRoutinesOfItsOwnerEnded) {
  auto frames = [](int n, int& ticks) -> Routine {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      ++ticks;
    }
  };
  int short_ticks = 0, long_ticks = 0, late_ticks = 0;
  host->StartRoutine(frames(1, short_ticks));
  host->StartRoutine(frames(100, long_ticks));
  StepFrames(3);  // the short one ended and was swept
  host->StartRoutine(frames(100, late_ticks));
  StepFrames(1);
  host->set_enabled(false);
  const int long_at = long_ticks, late_at = late_ticks;
  StepFrames(3);
  EXPECT_EQ(short_ticks, 1);
  EXPECT_EQ(long_ticks, long_at);
  EXPECT_EQ(late_ticks, late_at);
  EXPECT_EQ(engine.routines().count(), 0u);
  // Enabled again, it starts and stops routines as before.
  host->set_enabled(true);
  host->StartRoutine(frames(100, late_ticks));
  StepFrames(1);
  host->node()->SetActive(false);
  StepFrames(2);
  // The one frame stepped while enabled adds one tick; the two after deactivation add none.
  EXPECT_EQ(late_ticks, late_at + 1);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StopRoutineEndsANestedRoutineToo) {
  int inner_ticks = 0;
  struct Inner {
    static Routine Run(int& ticks) {
      for (;;) {
        co_await NextFrame();
        ++ticks;
      }
    }
  };
  RoutineId id =
      host->StartRoutine([](int& ticks) -> Routine { co_await Inner::Run(ticks); }(inner_ticks));
  StepFrames(2);
  host->StopRoutine(id);
  StepFrames(2);
  // Two ticks for the two frames before the stop. Had the inner routine outlived the outer one's
  // id, it would have reached 4.
  EXPECT_EQ(inner_ticks, 2);
  EXPECT_FALSE(engine.routines().IsRunning(id));
}

}  // namespace
}  // namespace zv
