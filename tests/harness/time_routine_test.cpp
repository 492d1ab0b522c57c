/*
 * Checks timing in exact frames: how routine waits, the pause count and the speed-up behave while
 * the harness steps fixed 1/60 s frames. TimeManager sets the engine's time scale, which scaled
 * waits follow and realtime waits ignore, and each routine records the frame in which it resumes.
 * Further tests cover how a singleton is made again after its node is destroyed, and when the
 * frame settings are applied anew.
 */
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/frame_sync.h"
#include "core/time_manager.h"
#include "tests/harness/harness.h"

namespace {

// Routines are started on a component, and this empty one exists to carry them.
struct Host : zv::Component {};

class TimeAndRoutines : public ::testing::Test {
 protected:
  HarnessOptions Logic() {
    HarnessOptions o;
    o.draw = false;
    return o;
  }
  // Declared ahead of host and tm because their initializers need the running engine, and members
  // are initialized in declaration order.
  Harness h{Logic()};
  Host* host = h.engine().scenes().active().CreateRoot("host")->AddComponent<Host>();
  TimeManager* tm = TimeManager::Instance();
  float scale() { return h.engine().time().time_scale; }

  // Frames each kind of wait takes to finish 0.5 s under the current time state.
  struct Done {
    // -1 means the wait did not finish within the run.
    int scaled = -1, realtime = -1, next = -1, until = -1, end_of_frame = -1;
  };
  // The routines write into the local result by reference. One that is still waiting on return
  // must not run again, so the caller has to stop the host's routines before stepping further.
  Done RunWaits(int frames) {
    Done d;
    const auto start = static_cast<int>(h.engine().time().frame_count);
    auto& t = h.engine().time();
    auto mark = [&t, start](int& out) { out = static_cast<int>(t.frame_count) - start; };
    // The lambda captures nothing and takes what it needs as parameters. Parameters are kept in
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement, before the routine resumes.
    host->StartRoutine([](auto mark, int& out) -> zv::Routine {
      co_await zv::WaitSeconds(0.5f);
      mark(out);
    }(mark, d.scaled));
    host->StartRoutine([](auto mark, int& out) -> zv::Routine {
      co_await zv::WaitRealtime(0.5f);
      mark(out);
    }(mark, d.realtime));
    host->StartRoutine([](auto mark, int& out) -> zv::Routine {
      co_await zv::NextFrame();
      mark(out);
    }(mark, d.next));
    host->StartRoutine([](auto mark, int& out, zv::Time& t, int start) -> zv::Routine {
      co_await zv::WaitUntil([&t, start] { return t.frame_count >= uint64_t(start + 3); });
      mark(out);
    }(mark, d.until, t, start));
    host->StartRoutine([](auto mark, int& out) -> zv::Routine {
      co_await zv::EndOfFrame();
      mark(out);
    }(mark, d.end_of_frame));
    h.Step(frames);
    return d;
  }
};

TEST_F(TimeAndRoutines, EveryWaitKindUnderRunningPausedAndSpedUpTime) {
  struct Case {
    const char* state;
    void (*apply)(TimeManager*);
    int scaled;  // frames; -1 = never within the run
  };
  // At 1/60 s a frame, 0.5 s takes 30 frames. Sped up by 1.5, each frame adds 1/40 s, so 20 are
  // enough; paused frames add nothing and the wait never ends.
  const Case cases[] = {
      {"running", [](TimeManager*) {}, 30},
      {"paused", [](TimeManager* t) { t->Pause(); }, -1},
      {"sped up", [](TimeManager* t) { t->AccelStart(); }, 20},
  };
  for (const Case& c : cases) {
    c.apply(tm);
    // 60 frames is twice the longest wait that can finish, so a -1 means stopped and not merely
    // late.
    Done d = RunWaits(60);
    EXPECT_EQ(d.scaled, c.scaled) << c.state;
    EXPECT_EQ(d.realtime, 30) << c.state;
    EXPECT_EQ(d.next, 1) << c.state;
    EXPECT_EQ(d.until, 3) << c.state;
    EXPECT_EQ(d.end_of_frame, 1) << c.state;  // started between frames: the next frame's end
    while (tm->IsPaused()) tm->Resume();
    tm->AccelEnd();
    // Drops the scaled wait left over from the paused case before the next case steps any frames.
    host->StopAllRoutines();
  }
}

TEST_F(TimeAndRoutines, PausedScaledWaitResumesWhereItStoodAfterResume) {
  int done_at = -1;
  auto& t = h.engine().time();
  host->StartRoutine([](int& out, zv::Time& t) -> zv::Routine {
    co_await zv::WaitSeconds(0.5f);
    out = static_cast<int>(t.frame_count);
  }(done_at, t));
  h.Step(10);
  tm->Pause();
  h.Step(100);
  EXPECT_EQ(done_at, -1);
  tm->Resume();
  h.Step(20);
  // The wait needs 30 running frames: 10 before the pause and 20 after it. The 100 paused frames
  // count only towards the frame number, giving 130.
  EXPECT_EQ(done_at, 130);
}

TEST(TimeManager, PauseCountingAndSpeedUp) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  auto scale = [&] { return h.engine().time().time_scale; };
  TimeManager* tm = TimeManager::Instance();
  EXPECT_EQ(TimeManager::Instance(), tm);

  tm->Pause();
  tm->Pause();
  tm->Resume();
  // Two pauses and one resume leave a count of 1, so time stays stopped.
  EXPECT_TRUE(tm->IsPaused());
  EXPECT_EQ(scale(), 0.0f);
  tm->Resume();
  EXPECT_FALSE(tm->IsPaused());
  EXPECT_EQ(scale(), 1.0f);

  // An unmatched Resume leaves the count at 0, so the next Pause really pauses.
  tm->Resume();
  EXPECT_EQ(tm->GetPauseCount(), 0);
  tm->Pause();
  EXPECT_TRUE(tm->IsPaused());
  EXPECT_EQ(scale(), 0.0f);
  tm->Resume();

  // A speed-up is lost across a pause.
  tm->AccelStart();
  EXPECT_EQ(scale(), 1.5f);
  tm->Pause();
  tm->Resume();
  EXPECT_EQ(scale(), 1.0f);

  // Speed-up requests while paused keep time stopped; the next full Resume gives 1.
  tm->Pause();
  tm->AccelStart();
  EXPECT_EQ(scale(), 0.0f);
  tm->AccelEnd();
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_TRUE(tm->IsPaused());
  tm->Resume();
  EXPECT_EQ(scale(), 1.0f);
  tm->AccelEnd();
  EXPECT_EQ(scale(), 1.0f);

  // The speed-up reaches the player record once there is one.
  Account* account = Account::Instance();
  tm->AccelStart();
  // The record gets a factor of its own, 3, and not the time scale of 1.5.
  EXPECT_EQ(account->_StreamBG_Accel, 3.0f);
  tm->AccelEnd();
  EXPECT_EQ(account->_StreamBG_Accel, 1.0f);
}

TEST(Singleton, MadeOnFirstUseNamedAfterItsTypeAndRemadeAfterDestroy) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  TimeManager* first = TimeManager::Instance();
  EXPECT_EQ(first->node()->name(), "TimeManager");
  // TimeManager keeps its node across scene loads.
  EXPECT_EQ(h.engine().scenes().persistent().Find("TimeManager"), first->node());
  // Destroyed at once, so the next line can already see the instance gone; InstanceOrNull is used
  // there because Instance would make a new one.
  zv::Node::DestroyImmediate(first->node());
  EXPECT_EQ(TimeManager::InstanceOrNull(), nullptr);
  TimeManager* second = TimeManager::Instance();
  // The new pointer is not compared with the old one, since the freed address may be used again.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second->node()->name(), "TimeManager");
}

TEST(FrameSync, AppliesOnCreationFocusAndReturnUnlessTurnedOff) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  auto& settings = h.engine().frame_settings();
  auto* sync =
      h.engine().scenes().active().CreateRoot("sync")->AddComponent<FrameSync60_OptionA_Boot>();
  EXPECT_EQ(settings.target_frame_rate, 60);
  EXPECT_EQ(settings.vsync_count, 0);
  EXPECT_EQ(settings.applied_count, 1);
  h.engine().SendApplicationFocus(true);
  h.engine().SendApplicationPause(false);
  h.engine().SendApplicationFocus(false);
  h.engine().SendApplicationPause(true);
  // One from creation, one from gaining focus and one from returning from pause; losing focus and
  // going into pause add none.
  EXPECT_EQ(settings.applied_count, 3);
  // Turning this off also stops the reapplication on return from pause, not just the one on focus.
  sync->reapplyOnFocus = false;
  h.engine().SendApplicationFocus(true);
  h.engine().SendApplicationPause(false);
  EXPECT_EQ(settings.applied_count, 3);
}

}  // namespace
