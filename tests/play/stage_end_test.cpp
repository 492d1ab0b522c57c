// Stage clear, game over and continue in a real play scene: stars, gauges and their carat,
// continue prices and the flows' screens.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/account.h"
#include "core/back_button_handler.h"
#include "core/save_data_utility.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/stage_rules.h"
#include "screens/game_clear_panel.h"
#include "screens/game_result_panel.h"
#include "tests/play/end_screens_press.h"
#include "tests/play/stage_end_fixture.h"

namespace {

// Puts the play straight into GameClear or GameOver, waits for the screen that follows, answers it
// by a button press or by hand, and checks the account, the saved record and the analytics. The
// tests set account and game fields after Start and before ChangeState, so the expected numbers
// follow from known starting values.
class StageEnd : public StageEndTest {
 protected:
  // The wait's own result is dropped: with no panel, or one of another class, the cast gives null,
  // so callers must assert the pointer before using it.
  GameClearPanel* WaitForClearScreen() {
    WaitFor([&] { return game().isgameClearPanelOn && game().gameClearPanel != nullptr; });
    return dynamic_cast<GameClearPanel*>(game().gameClearPanel);
  }
  // The flag is checked along with the pointer because a continue turns the flag off again; a test
  // that loses several times then waits for the new offer. Null comes back as for the clear
  // screen.
  GameResultPanel* WaitForContinueOffer() {
    WaitFor([&] { return game().isgameResultPanelOn && game().gameResultPanel != nullptr; });
    return dynamic_cast<GameResultPanel*>(game().gameResultPanel);
  }
  // Continue for carat and give up through the offer's buttons; a video's continue, and a
  // carat continue past the offer's own balance check, as the offer answers them.
  bool PressOffer(const std::string& button) {
    return end_screens::PressOnOffer(h_, game(), button);
  }
  // The result is stored first because Close is the only call made here, so the answer must
  // already be in place when the panel closes.
  static void AnswerAsTheOffer(GameResultPanel* offer, MessageBox::ResultType r) {
    offer->result = r;
    offer->Close();
  }
};

// The gauge starts at 14 and the stage has no earlier stars, so all 3 count: 14 + 3 = 17, one fill
// of 15 pays 20 carat and 2 stars stay in the gauge.
TEST_F(StageEnd, FirstThreeStarClearFillsTheGaugeAndPaysOnce) {
  Start(7);
  account().mapstars.reset();
  account().m_currentstarcount = 14;
  account().m_allstarcount = 0;
  account().m_myjewel = 0;
  game().starcount = 3;
  game().ChangeState(Game::State::GameClear);
  GameClearPanel* screen = WaitForClearScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(account().m_currentstarcount, 2);
  EXPECT_EQ(account().m_myjewel, 20);
  EXPECT_EQ(game().clear_pluscarat_modename_0, 1);
  EXPECT_EQ(game().clear_addstart, 3);
  EXPECT_EQ(screen->shown_carat(), 0);  // the screen presents the 20 itself
  ASSERT_NE(account().GetMapStarData(7), nullptr);
  EXPECT_EQ(account().GetMapStarData(7)->clearstar, 3);
  EXPECT_GE(account().lastclearstage, 7);
  EXPECT_TRUE(Logged("\"stage_clear\""));
  EXPECT_TRUE(Logged("0007"));
}

// Each case replays stage 10 with other starting values. Achievements and the star total are
// reported on a replay too, while the review request needs new progress and an unset m_seereview.
TEST_F(StageEnd, ClearReportsAchievementsTheLeaderboardAndTheReviewRequest) {
  struct Case {
    const char* what;
    int cleared_before, stars_before, allstars, starcount;
    bool seereview;
    int last_clear_after, allstars_after;
    bool review;
    std::vector<int> achievements;
  };
  // In the first two cases 33 + 2 new stars make 35 and the last cleared stage moves from 9 to 10.
  // In the third, the 3 stars were already held, so the total stays 33 and the last cleared stage
  // stays 12.
  const Case cases[] = {
      {"first clear, 35 stars in all", 9, 0, 33, 2, false, 10, 35, true, {1, 11}},
      {"the same with the review seen", 9, 0, 33, 2, true, 10, 35, false, {1, 11}},
      {"a replay of a cleared stage", 12, 3, 33, 3, false, 12, 33, false, {1, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> achievements;
    std::vector<std::pair<int, int>> scores;
    CurrentPlayHooks().unlock_achievement = [&](int type) { achievements.push_back(type); };
    CurrentPlayHooks().report_score = [&](int score, int type) {
      scores.emplace_back(score, type);
    };
    // A fresh scene per case, so that the panels and flags of the previous clear cannot satisfy
    // the wait below.
    Start(10);
    account().mapstars.reset();
    if (c.stars_before > 0) account().SetMapStarData(StageStar{10, c.stars_before}, false);
    account().lastclearstage = c.cleared_before;
    account().m_allstarcount = c.allstars;
    account().m_seereview = c.seereview;
    account().m_reviewcount = 0;
    account()._ReviewOn = false;
    game().starcount = c.starcount;
    game().ChangeState(Game::State::GameClear);
    ASSERT_NE(WaitForClearScreen(), nullptr);
    EXPECT_EQ(account().Last_ClearStageNum(), c.last_clear_after);
    EXPECT_EQ(account().m_allstarcount, c.allstars_after);
    EXPECT_EQ(account()._ReviewOn, c.review);
    EXPECT_EQ(account().m_reviewcount, c.review ? 1 : 0);
    EXPECT_EQ(achievements, c.achievements);
    EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{c.allstars_after, 3}}));
  }
  // Both hooks capture vectors that lived only inside the loop body, so they are dropped before
  // teardown can reach them.
  CurrentPlayHooks() = {};
}

// The difference to the best result is 1 - 3 = -2. A negative difference must not be taken out of
// the gauge, which stays at 5, nor overwrite the stored 3 stars.
TEST_F(StageEnd, AReplayWithFewerStarsPaysNothingAndKeepsTheBest) {
  Start(7);
  account().mapstars.reset();
  account().SetMapStarData(StageStar{7, 3}, false);
  account().m_currentstarcount = 5;
  account().m_myjewel = 0;
  game().starcount = 1;
  game().ChangeState(Game::State::GameClear);
  ASSERT_NE(WaitForClearScreen(), nullptr);
  EXPECT_EQ(game().clear_addstart, -2);
  EXPECT_EQ(game().clear_pluscarat_modename_0, 0);
  EXPECT_EQ(account().m_currentstarcount, 5);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(account().GetMapStarData(7)->clearstar, 3);
}

// One fill and its 20 carat per end of play, as the screen shows it; the stars beyond a fill
// wait for the next end of play.
TEST_F(StageEnd, HundredBallGaugePaysOneFillAndCarriesTheRest) {
  Start(1, 1);
  account().m_currentstarcount_mode = 0;
  account().m_myjewel = 0;
  game().currentscore = 65 * 4500;  // 65 stars
  game().ChangeState(Game::State::GameClear);
  GameClearPanel* screen = WaitForClearScreen();
  ASSERT_NE(screen, nullptr);
  // A fill is 30 stars here: 65 - 30 = 35. The rest is itself more than a fill, yet only one
  // payment of 20 is made.
  EXPECT_EQ(account().m_currentstarcount_mode, 35);
  EXPECT_EQ(account().m_myjewel, 20);
  EXPECT_EQ(screen->shown_carat(), 0);
}

TEST_F(StageEnd, ContinueForCaratClearsTheBottomAndGoesBackToAiming) {
  Start(5);
  account().m_myjewel = 150;
  // The lowest row of bricks onto the bottom line marker, as after a loss.
  Game& g = game();
  zv::Node* lowest = g.GetBlockChildFirst();
  ASSERT_NE(lowest, nullptr);
  const float dy = lowest->position().y - g.m_LastLine->position().y;
  // The distance is measured in world units but the board moves in its parent's local units, hence
  // the division by the parent's scale.
  g.brickBoard->mutable_local_position().y -= dy / g.brickBoard->parent()->lossy_scale().y;
  // Counts active bricks within 0.01 of one of the three bottom line markers; the tolerance
  // absorbs float rounding from the move above.
  auto bricks_on_bottom_lines = [&] {
    int n = 0;
    for (const auto& child : g.brickContainer->children())
      for (zv::Node* line : {g.m_LastLine, g.m_LastLine1, g.m_LastLine2})
        if (child->active_self() && std::fabs(child->position().y - line->position().y) < 0.01f)
          ++n;
    return n;
  };
  // Without a brick on the lines beforehand, the zero expected after the continue would prove
  // nothing.
  ASSERT_GT(bricks_on_bottom_lines(), 0);
  game().ChangeState(Game::State::GameOver);
  GameResultPanel* offer = WaitForContinueOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->_continue_jewel, 100);
  // The offer drops the unfinished stage; the continue writes it again.
  EXPECT_FALSE(SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value());
  // Read before the button is pressed, because the continue may change the count that the later
  // sum starts from.
  const int before = game().before_ballcount;
  ASSERT_TRUE(PressOffer(end_screens::kOfferCarat));
  ASSERT_TRUE(WaitFor([&] { return game().state == Game::State::Control; }, 300));
  EXPECT_EQ(account().m_myjewel, 50);
  EXPECT_EQ(bricks_on_bottom_lines(), 0);
  EXPECT_EQ(game().continue_count, 1);
  EXPECT_FALSE(game().isgameResultPanelOn);
  // The count of the continue as the play has it (see the report's question).
  EXPECT_EQ(game().basicBallCount, before + game().m_addlastplusballcount);
  // The record was gone while the offer was up, so finding one with a continue count of 1 shows
  // that it was written by the continue.
  const auto record = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->continue_count, 1);
  EXPECT_TRUE(Logged("item_continue_100"));
  EXPECT_TRUE(Logged("0005_1"));
}

// The price starts at 100, rises by 100 with each continue and stops at 500. A video continue
// raises the next price as well, though it takes no carat: the offer after it shows 300, not 200.
TEST_F(StageEnd, ContinuePricesRiseAndAVideoContinueIsFree) {
  Start(5);
  struct Step {
    MessageBox::ResultType answer;
    int price_shown, carat_after;
  };
  account().m_myjewel = 2000;
  // The balance runs 2000, 1900, 1900, 1600, 1200, 700, 200. The last two rows both cost 500 and
  // show the cap.
  const Step steps[] = {{MessageBox::ResultType::Yes, 100, 1900},
                        {MessageBox::ResultType::ADOk, 200, 1900},  // a video costs nothing
                        {MessageBox::ResultType::Yes, 300, 1600},
                        {MessageBox::ResultType::Yes, 400, 1200},
                        {MessageBox::ResultType::Yes, 500, 700},
                        {MessageBox::ResultType::Yes, 500, 200}};
  for (const Step& s : steps) {
    game().ChangeState(Game::State::GameOver);
    GameResultPanel* offer = WaitForContinueOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_continue_jewel, s.price_shown);
    if (s.answer == MessageBox::ResultType::Yes) {
      ASSERT_TRUE(PressOffer(end_screens::kOfferCarat));
    } else {
      // No video is played here; the offer is closed with the answer a finished one would give.
      AnswerAsTheOffer(offer, s.answer);
    }
    ASSERT_TRUE(WaitFor([&] { return game().state == Game::State::Control; }, 300));
    EXPECT_EQ(account().m_myjewel, s.carat_after);
  }
  // All six answers count, the free one included.
  EXPECT_EQ(game().continue_count, 6);
}

// The play must check the balance itself when it charges: 50 does not cover the 100 asked, so the
// Yes ends in the failed screen, with no carat taken and no continue counted.
TEST_F(StageEnd, ACaratContinueTheBalanceNoLongerCoversEndsThePlay) {
  Start(5);
  account().m_myjewel = 50;
  game().ChangeState(Game::State::GameOver);
  GameResultPanel* offer = WaitForContinueOffer();
  ASSERT_NE(offer, nullptr);
  AnswerAsTheOffer(offer, MessageBox::ResultType::Yes);  // past the offer's own check
  GameClearPanel* screen = WaitForClearScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->iscleared);
  EXPECT_EQ(account().m_myjewel, 50);
  EXPECT_EQ(game().continue_count, 0);
}

// The back key on the offer gives up, as the give-up button does.
TEST_F(StageEnd, TheBackKeyOnTheContinueOfferGivesUp) {
  // The play scene is entered without the boot scene, so the key handler has to be added by hand
  // or the queued key would have no receiver.
  Start(5);
  // The back-key handler the boot scene leaves for the whole run.
  h_.engine().scenes().active().CreateRoot("Keys")->AddComponent<BackButtonHandler>();
  game().ChangeState(Game::State::GameOver);
  ASSERT_NE(WaitForContinueOffer(), nullptr);
  Step(30);
  h_.engine().input().QueueBackKey();
  GameClearPanel* screen = WaitForClearScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->iscleared);
  EXPECT_EQ(game().continue_count, 0);
}

// A failed stage uses the same panel class as a clear, told apart by iscleared. The 2 stars stored
// earlier must survive the failure.
TEST_F(StageEnd, GivingUpShowsTheFailedStage) {
  Start(5);
  account().mapstars.reset();
  account().SetMapStarData(StageStar{5, 2}, false);
  game().ChangeState(Game::State::GameOver);
  GameResultPanel* offer = WaitForContinueOffer();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(PressOffer(end_screens::kOfferGiveUp));
  GameClearPanel* screen = WaitForClearScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->iscleared);
  EXPECT_TRUE(Logged("\"stage_fail\""));
  EXPECT_EQ(account().GetMapStarData(5)->clearstar, 2);
}

// Classic play has no clear, so its stars are paid when the offer is given up. The levels listed
// fit level / 5 - 1 in whole numbers: 14 gives 1, 15 gives 2 and 155 gives 30.
TEST_F(StageEnd, ClassicStarsByLevelAndItsGauge) {
  struct Case {
    int level, gauge, stars_added, gauge_after, carat;
  };
  // The gauge fills at 30: 20 + 10 reaches it exactly, leaving 0 and paying 20 carat, while 10 + 8
  // = 18 pays nothing.
  const Case cases[] = {{14, 0, 1, 1, 0},    {15, 0, 2, 2, 0},    {150, 0, 29, 29, 0},
                        {155, 0, 30, 0, 20}, {55, 20, 10, 0, 20}, {45, 10, 8, 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    Start(1, 2);
    account().m_currentstarcount_mode = c.gauge;
    account().m_myjewel = 0;
    game().level = c.level;
    game().ChangeState(Game::State::GameOver);
    GameResultPanel* offer = WaitForContinueOffer();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(PressOffer(end_screens::kOfferGiveUp));
    ASSERT_NE(WaitForClearScreen(), nullptr);
    EXPECT_EQ(account().m_currentstarcount_mode, c.gauge_after);
    EXPECT_EQ(account().m_myjewel, c.carat);
    // Checks the star rule apart from the gauge, so a failure shows which of the two went wrong.
    EXPECT_EQ(stage_rules::ClassicStars(c.level), c.stars_added);
  }
}

}  // namespace
