// A whole scripted game through the screens, drawn: stage 1 played to its clear, Next into
// stage 2, a loss there, a continue for carat, then the pause menu's Home. Once on the bare
// offscreen surface and once in a window, where every press and aim is an SDL mouse event at
// its window pixel (under Xvfb with SDL_VIDEODRIVER=x11 the window is a real one). The pictures
// along the way go to $ZV_SHOTS_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/account.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "tests/play/end_screens_press.h"
#include "tests/play/pause_menu_press.h"
#include "tests/play/play_driver.h"
#include "tests/play/stage_end_play.h"

namespace {

HarnessOptions Surface(bool window) {
  HarnessOptions o;
  if (window) {
    o.window_width = 720;
    o.window_height = 1280;
  }
  return o;
}

class ScriptedGame : public ::testing::TestWithParam<bool> {};

TEST_P(ScriptedGame, ClearNextLossContinueAndHome) {
  Harness h(Surface(GetParam()));
  ASSERT_EQ(h.windowed(), GetParam());
  PlayDriver d(h);
  const std::filesystem::path shots = h.ShotsDir();
  // Frames are drawn only for the pictures.
  h.engine().set_render_this_frame(false);

  EnterPlayScene(h, 1, 0, 7);
  ASSERT_TRUE(d.WaitUntilCanAim());
  PlayOutcome outcome = PlayOutcome::Aim;
  for (int turn = 0; turn < 80 && outcome == PlayOutcome::Aim; ++turn)
    outcome = d.PlayTurn(d.BotAngle(turn));
  ASSERT_EQ(outcome, PlayOutcome::Clear);
  ASSERT_TRUE(h.WaitFor([&] { return d.game()->isgameClearPanelOn; }));
  ASSERT_NE(d.game()->gameClearPanel, nullptr);
  h.Step(110);  // the stars and the gauge
  EXPECT_TRUE(h.Screenshot(shots / "stage_clear.png"));

  Game* first = d.game();
  zv::Ref<Game> first_alive(first);
  ASSERT_TRUE(end_screens::PressOnClearScreen(h, *first, end_screens::kNext));
  ASSERT_TRUE(h.WaitFor([&] { return !first_alive && d.game() != nullptr; }, 300));
  EXPECT_EQ(Account::Instance()->select_stagenum, 2);
  ASSERT_TRUE(d.WaitUntilCanAim());
  EXPECT_TRUE(h.Screenshot(shots / "next_stage.png"));

  // Bring the lowest bricks one row above the last line: the next turn start loses.
  Game& g = *d.game();
  Account::Instance()->m_myjewel = 500;
  g.ShowCaratLabel();
  zv::Node* lowest = g.GetBlockChildFirst();
  ASSERT_NE(lowest, nullptr);
  const float cell = g.Get_Y_Value(0) - g.Get_Y_Value(1);
  const int cells = static_cast<int>((lowest->position().y - g.lastline_tf->position().y) / cell);
  g.brickBoard->mutable_local_position().y -= 64.0f * static_cast<float>(cells);
  ASSERT_TRUE(d.FireAt(70.0f));
  ASSERT_EQ(d.StepUntilNextAim(), PlayOutcome::Loss);
  ASSERT_TRUE(h.WaitFor([&] { return g.isgameResultPanelOn && g.gameResultPanel != nullptr; }));
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(shots / "continue.png"));
  ASSERT_TRUE(end_screens::PressOnOffer(h, g, end_screens::kOfferCarat));
  ASSERT_TRUE(h.WaitFor([&] { return g.state == Game::State::Control; }, 300));
  EXPECT_EQ(g.continue_count, 1);
  EXPECT_EQ(Account::Instance()->m_myjewel, 400);
  EXPECT_EQ(g.m_my_carat->text, "400");
  ASSERT_TRUE(d.WaitUntilCanAim());
  // The play goes on after the continue.
  const PlayOutcome after = d.PlayTurn(d.BotAngle(0));
  EXPECT_TRUE(after == PlayOutcome::Aim || after == PlayOutcome::Loss) << ToString(after);
  if (after == PlayOutcome::Loss) {
    ASSERT_TRUE(h.WaitFor([&] { return g.isgameResultPanelOn; }));
    ASSERT_TRUE(end_screens::PressOnOffer(h, g, end_screens::kOfferCarat));
    ASSERT_TRUE(h.WaitFor([&] { return g.state == Game::State::Control; }, 300));
  }
  ASSERT_TRUE(d.WaitUntilCanAim());

  zv::Ref<Game> second_alive(&g);
  ASSERT_TRUE(end_screens::PressWhenOn(h, end_screens::PathOf(g.m_GamePause)));
  ASSERT_TRUE(g.gamePausePanel->IsOpen());
  h.Step(pause_menu::kSettleFrames);
  EXPECT_TRUE(h.Screenshot(shots / "pause.png"));
  ASSERT_TRUE(pause_menu::PressSettled(h, pause_menu::kHome));
  h.Step(pause_menu::kSettleFrames);
  EXPECT_TRUE(h.Screenshot(shots / "pause_confirm.png"));
  ASSERT_TRUE(h.Press(pause_menu::kOk));
  ASSERT_TRUE(h.WaitFor([&] { return !second_alive; }, 300));
  EXPECT_EQ(h.engine().scenes().active_name(), Game::LobbyScene());
  h.Step(60);
  EXPECT_TRUE(h.Screenshot(shots / "home_lobby.png"));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ScriptedGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Window" : "Offscreen"; });

}  // namespace
