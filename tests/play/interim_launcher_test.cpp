// The boot scene's interim launcher: a fresh launch enters play at its stage and mode; coming
// back from play leaves the title up with a play button that enters the last chosen stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/account.h"
#include "platform/engine/engine.h"
#include "play/game.h"
#include "play/interim_launcher.h"
#include "tests/play/play_driver.h"

namespace {

// StartPlay uses up the fresh launch: it sets stage 3, boots and waits for the Game scene. The
// second Boot in the same harness then stands for coming back from play.
TEST(InterimLauncher, FreshLaunchEntersPlayAndAReturnWaitsForThePlayButton) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  PlayDriver d(h);
  ASSERT_TRUE(d.StartPlay(3, 0, 11));
  EXPECT_EQ(Account::Instance()->select_stagenum, 3);

  ASSERT_TRUE(h.Start("Boot"));
  // Thirty frames give an unwanted automatic entry time to happen; the title must still be the
  // active scene after them.
  h.Step(30);
  EXPECT_EQ(h.engine().scenes().active_name(), "Boot");
  zv::Node* button = h.Find(InterimLauncher::kPlayButtonPath);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->active_self());

  ASSERT_TRUE(h.Press(InterimLauncher::kPlayButtonPath));
  ASSERT_TRUE(h.WaitFor(
      [&] { return h.engine().scenes().active_name() == "Game" && Game::instance != nullptr; },
      120));
  EXPECT_EQ(Account::Instance()->select_stagenum, 3);
}

TEST(InterimLauncher, AFreshStartTakesUpTheStageLeftUnfinished) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-launcher-" + std::to_string(::getpid()));
  // The helper's own harness is gone when it returns, so what carries over is the folder's content
  // and the hash of the board after one turn.
  const std::optional<uint64_t> board = LeaveStageAfterOneTurn(dir, 2, 0, 5);
  ASSERT_TRUE(board);
  HarnessOptions o;
  o.draw = false;
  o.data_dir = dir;
  // Both passes share the folder. The resuming pass goes first, while the folder holds just what
  // that one turn left.
  for (const bool resume : {true, false}) {
    SCOPED_TRACE(resume ? "plain start" : "a stage asked for");
    Harness h(o);
    PlayDriver d(h);
    InterimLaunch launch;  // stage 1 unless the record says otherwise
    launch.resume_unfinished = resume;
    SetInterimLaunch(launch);
    ASSERT_TRUE(h.Start("Boot"));
    ASSERT_TRUE(d.WaitUntilCanAim());
    EXPECT_EQ(Account::Instance()->select_stagenum, resume ? 2 : 1);
    if (resume) {
      EXPECT_EQ(d.BoardHash(), *board);
    }
  }
  std::filesystem::remove_all(dir);
}

// A mode may be given by name or by number; an unknown word gives nullopt instead of falling back
// to mode 0.
TEST(InterimLauncher, PlayModeNames) {
  EXPECT_EQ(ParsePlayMode("stage"), 0);
  EXPECT_EQ(ParsePlayMode("hundred"), 1);
  EXPECT_EQ(ParsePlayMode("classic"), 2);
  EXPECT_EQ(ParsePlayMode("2"), 2);
  EXPECT_EQ(ParsePlayMode("arcade"), std::nullopt);
}

}  // namespace
