// Leaving the play scene: which scene each routine loads, what it does to the unfinished
// stage and to the stage number, and what it logs; the in-play screens' openers.
#include <gtest/gtest.h>

#include <functional>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "play/game.h"
#include "tests/play/stage_end_fixture.h"

namespace {

class Leaving : public StageEndTest {
 protected:
  // A stored unfinished stage, as a running stage keeps it.
  void KeepUnfinishedStage() {
    Save_Stage r;
    r.stagenum = account().select_stagenum;
    r.before_ballcount = 1;
    ASSERT_TRUE(SaveDataUtility::Save_Stage(SaveDataUtility::kStageKey, &r));
  }
  bool UnfinishedStageKept() const {
    return SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value();
  }
};

struct LeaveCase {
  const char* name;
  std::function<zv::Routine(Game&)> leave;
  bool to_lobby;  // else a fresh play scene
  bool record_kept;
  int stage_after;
  const char* event;  // logged by the routine ("" none)
};

const LeaveCase kLeaveCases[] = {
    {"pause_home", [](Game& g) { return g.PauseClick_Home(3); }, true, false, 3,
     "stage_cancel_stop"},
    {"pause_restart", [](Game& g) { return g.PauseClick_Restart(3); }, false, false, 3,
     "stage_start_stop"},
    {"clear_home", [](Game& g) { return g.ClearClick_Home(true, 3); }, true, true, 3,
     "stage_cancel_clear"},
    {"fail_home", [](Game& g) { return g.ClearClick_Home(false, 3); }, true, true, 3,
     "stage_cancel_fail"},
    {"clear_next", [](Game& g) { return g.ClearClick_Next(true); }, false, true, 4,
     "stage_start_next"},
    {"fail_next", [](Game& g) { return g.ClearClick_Next(false); }, false, true, 3, ""},
    {"clear_replay", [](Game& g) { return g.ClearClick_Replay(true, 3); }, false, true, 3,
     "stage_start_next"},
    {"fail_replay", [](Game& g) { return g.ClearClick_Replay(false, 3); }, false, true, 3,
     "stage_start_fail"},
};

class LeaveRoutine : public Leaving, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveRoutine, LoadsItsSceneAndKeepsOrErasesTheRecord) {
  const LeaveCase& c = GetParam();
  Start(3);
  KeepUnfinishedStage();
  Game* old = &game();
  old->StartLeaving(c.leave(*old));
  const std::string scene = WaitForSceneChange(old);
  EXPECT_EQ(scene, c.to_lobby ? Game::LobbyScene() : "Game");
  EXPECT_EQ(UnfinishedStageKept(), c.record_kept);
  EXPECT_EQ(account().select_stagenum, c.stage_after);
  if (*c.event != '\0') {
    EXPECT_TRUE(Logged(c.event));
    EXPECT_TRUE(Logged(c.stage_after == 4 ? "\"0004\"" : "\"0003\""));
  }
}

INSTANTIATE_TEST_SUITE_P(Routines, LeaveRoutine, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Leaving, NextOutsideTheStageModeGoesToTheLobby) {
  Start(1, 2);
  const int stage = account().select_stagenum;
  Game* old = &game();
  old->OnClearScreenAnswer(MessageBox::ResultType::ClearNext, true, true, false);
  EXPECT_EQ(WaitForSceneChange(old), Game::LobbyScene());
  EXPECT_EQ(account().select_stagenum, stage);
}

TEST_F(Leaving, TheLeavingRoutineIsTheOnlyOneAndWaitsInRealTime) {
  Start(2);
  Game* old = &game();
  account().m_myjewel = 300;
  old->BallBuy();
  const zv::RoutineId item = old->m_item_routine;
  ASSERT_TRUE(h_.engine().routines().IsRunning(item));
  // A pause holds time still; the cover's wait goes on.
  TimeManager::Instance()->Pause();
  old->StartLeaving(old->PauseClick_Restart(2));
  EXPECT_FALSE(h_.engine().routines().IsRunning(item));
  EXPECT_TRUE(h_.engine().routines().IsRunning(old->m_leaving_routine));
  // A second choice while leaving is ignored.
  old->OnPauseMenuAnswer(MessageBox::ResultType::StageHome);
  EXPECT_EQ(WaitForSceneChange(old, 300), "Game");
  TimeManager::Instance()->Resume();
  // The ball plus was pending: booked once by the leaving routine.
  EXPECT_EQ(account().m_myjewel, 200);
}

TEST_F(Leaving, HomeMidVolleyOrMidTurnStartLeavesNoRecordBehind) {
  // The record is written at the turn start after the volley: a turn start stopped by the
  // leaving routine must not write it after Home erased it.
  for (const bool at_turn_start : {false, true}) {
    SCOPED_TRACE(at_turn_start ? "during the turn start" : "during the volley");
    Start(3);
    ASSERT_EQ(d_.PlayTurn(d_.BotAngle(0)), PlayOutcome::Aim);
    ASSERT_TRUE(d_.FireAt(d_.BotAngle(1)));
    Game* old = &game();
    if (at_turn_start) {
      ASSERT_TRUE(WaitFor([&] { return old->state == Game::State::Ready; }, 60 * 60));
    } else {
      Step(10);
      ASSERT_FALSE(old->firedBalls.empty());
    }
    old->StartLeaving(old->PauseClick_Home(3));
    EXPECT_EQ(WaitForSceneChange(old), Game::LobbyScene());
    EXPECT_FALSE(UnfinishedStageKept());
    h_.Step(30);
    EXPECT_FALSE(UnfinishedStageKept());
  }
}

TEST_F(Leaving, PauseShopAndHelpOpenersRefuseWhatTheyMust) {
  Start(1);
  Game& g = game();
  // The shop: never while a brick sits on the last line.
  zv::Node* lowest = g.GetBlockChildFirst2(false);
  ASSERT_NE(lowest, nullptr);
  const float keep = g.m_LastLine->local_position().y;
  g.m_LastLine->set_position({g.m_LastLine->position().x, lowest->position().y + 0.01f, 0.0f});
  g.OnClickShop(true);
  EXPECT_EQ(shop_opens_, 0);
  g.m_LastLine->mutable_local_position().y = keep;
  g.OnClickShop(true);
  EXPECT_EQ(shop_opens_, 1);
  EXPECT_EQ(shop_tab_, 3);
  EXPECT_TRUE(g.shopopen);
  shop_done_(MessageBox::ResultType::Yes);
  EXPECT_FALSE(g.shopopen);
  g.OnClickShop2(true);
  EXPECT_EQ(shop_tab_, 1);
  shop_done_(MessageBox::ResultType::Yes);

  // The pause button does nothing with no brick left outside the classic mode.
  const int bricks = g.blockcount;
  g.blockcount = 0;
  g.OnClickPause();
  EXPECT_FALSE(g.gamePausePanel->IsOpen());
  g.blockcount = bricks;
  g.OnClickPause();
  EXPECT_TRUE(g.gamePausePanel->IsOpen());
  EXPECT_TRUE(TimeManager::Instance()->IsPaused());
  ASSERT_TRUE(pause_menu::Resume(h_));
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());

  // The help: no template yet, so nothing opens and the flag stays clear.
  g.OnClickHelp();
  EXPECT_FALSE(g.isgamehelpPanelOn);
}

}  // namespace

namespace {

// Whether it is a milestone, and whether it was sent already, is the analytics manager's rule.
TEST_F(Leaving, NextHandsTheNewStageToTheMilestoneRule) {
  Start(9);
  account().select_stagenum = 9;
  Game* old = &game();
  old->StartLeaving(old->ClearClick_Next(true));
  ASSERT_EQ(WaitForSceneChange(old), "Game");
  EXPECT_EQ(account().select_stagenum, 10);
  EXPECT_EQ(milestones_, std::vector<std::string>{"stage_a_0010_start"});
  EXPECT_FALSE(Logged("stage_a_0010_start"));  // never past the rule
}

}  // namespace
