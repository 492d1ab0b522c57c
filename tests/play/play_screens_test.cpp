// The screens play opens go through the registry of play/play_screens.h: a screen registered
// there is asked to open at the end of play and its answer leads play on; the help and the shop
// clear their open flags however they were opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/account.h"
#include "core/panel.h"
#include "core/time_manager.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "play/play_screens.h"
#include "screens/game_result_panel.h"
#include "tests/play/play_driver.h"
#include "tests/play/stage_end_play.h"

namespace {

// An end-of-play screen that records how it was opened and closes when the test says.
class RecordingEndScreen : public Panel, public EndOfPlayScreen {
 public:
  using Panel::Open;
  void Open(int clearstar, int /*addstar*/, bool isclear, int gamemode, int clearscore,
            int current_stage, int /*beforecount*/, int /*addstart_before*/,
            int /*pluscarat*/) override {
    ++opens;
    stars = clearstar;
    cleared = isclear;
    mode = gamemode;
    score = clearscore;
    stage = current_stage;
    score_on_board = Game::instance != nullptr ? Game::instance->currentscore : -1;
    Panel::Open();
  }
  void SetCallback(PanelCallback callback) override { callback_ = std::move(callback); }
  void CheckAchievement() override {}
  bool IsShopClose() override { return false; }
  bool IsRankCreateClose() override { return false; }
  bool IsRankListClose() override { return false; }
  bool ClearClose() override { return false; }
  void Open_CreateNickname() override {}
  void Open_RankList() override {}
  void Answer(MessageBox::ResultType r) {
    Close();
    if (auto cb = std::move(callback_)) cb(r);
  }

  int opens = 0, stars = -1, mode = -1, score = -1, stage = -1, score_on_board = -1;
  bool cleared = false;

 private:
  PanelCallback callback_;
};

HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  o.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/play/fixtures/screens"};
  return o;
}

class PlayScreensSeam : public ::testing::Test {
 protected:
  PlayScreensSeam() : h_(LogicOnly()), d_(h_) {}
  ~PlayScreensSeam() override { CurrentPlayScreens() = {}; }
  Harness h_;
  PlayDriver d_;
};

TEST_F(PlayScreensSeam, ARegisteredEndScreenSeesTheClearAndItsAnswerLeavesTheStage) {
  zv::Ref<RecordingEndScreen> screen;
  CurrentPlayScreens().make_end_of_play = [&]() -> EndOfPlayScreen* {
    zv::Node* n = h_.engine().scenes().active().CreateRoot("RecordingEndScreen");
    screen = zv::Ref<RecordingEndScreen>(n->AddComponent<RecordingEndScreen>());
    return screen.get();
  };
  EnterPlayScene(h_, 1, 0, 7);
  ASSERT_TRUE(d_.WaitUntilCanAim());
  PlayOutcome outcome = PlayOutcome::Aim;
  for (int turn = 0; turn < 80 && outcome == PlayOutcome::Aim; ++turn)
    outcome = d_.PlayTurn(d_.BotAngle(turn));
  ASSERT_EQ(outcome, PlayOutcome::Clear);
  ASSERT_TRUE(h_.WaitFor([&] { return screen && screen->opens > 0; }));

  EXPECT_EQ(screen->opens, 1);
  EXPECT_TRUE(screen->cleared);
  EXPECT_EQ(screen->mode, 0);
  EXPECT_EQ(screen->stage, 1);
  // The stage mode passes no score; the board's is the one the stage ended with.
  EXPECT_EQ(screen->score, 0);
  EXPECT_GT(screen->score_on_board, 0);
  ASSERT_NE(Account::Instance()->GetMapStarData(1), nullptr);
  EXPECT_EQ(screen->stars, Account::Instance()->GetMapStarData(1)->clearstar);
  EXPECT_GE(screen->stars, 1);

  Game* game = d_.game();
  screen->Answer(MessageBox::ResultType::ClearHome);
  EXPECT_TRUE(game->m_leaving);
  const zv::Ref<Game> alive(game);
  EXPECT_TRUE(h_.WaitFor([&] { return !alive; }, 300));
  EXPECT_EQ(h_.engine().scenes().active_name(), Game::LobbyScene());
}

// Built from its template the first time and reopened after: every close clears the flag that
// otherwise keeps the pause and the back key shut.
TEST_F(PlayScreensSeam, HelpAndShopClearTheirFlagsOnTheFirstOpenAndOnReopen) {
  EnterPlayScene(h_, 1, 0, 7);
  ASSERT_TRUE(d_.WaitUntilCanAim());
  Game& g = *d_.game();
  Panel* first_help = nullptr;
  Panel* first_shop = nullptr;
  for (const char* round : {"built", "reopened"}) {
    SCOPED_TRACE(round);
    g.OnClickHelp();
    ASSERT_TRUE(g.isgamehelpPanelOn);
    ASSERT_NE(g.gameHelpPanel, nullptr);
    if (first_help == nullptr) first_help = g.gameHelpPanel;
    EXPECT_EQ(g.gameHelpPanel, first_help);
    g.gameHelpPanel->Close();
    EXPECT_FALSE(g.isgamehelpPanelOn);

    g.OnClickShop(true);
    ASSERT_TRUE(g.shopopen);
    if (first_shop == nullptr) first_shop = g.ShopPanel;
    EXPECT_EQ(g.ShopPanel, first_shop);
    g.ShopPanel->Close();
    EXPECT_FALSE(g.shopopen);
    h_.Step(30);  // the closing tweens
  }
  // With both closed the back key reaches the pause menu again.
  h_.engine().input().QueueBackKey();
  h_.Step();
  EXPECT_TRUE(g.gamePausePanel->IsOpen());
  EXPECT_TRUE(TimeManager::Instance()->IsPaused());
}

// A screen that changes the balance tells the play scene at once: its carat label follows and
// the screen's flag is cleared, without waiting for a frame.
TEST_F(PlayScreensSeam, TheCaratLabelFollowsABalanceChangedByAScreenAtOnce) {
  EnterPlayScene(h_, 1, 0, 7);
  ASSERT_TRUE(d_.WaitUntilCanAim());
  Game& g = *d_.game();
  Account& account = *Account::Instance();
  account.m_myjewel = 100;

  g.OnClickShop(true);
  ASSERT_TRUE(g.shopopen);
  account.IncreaseCoin(500);
  EXPECT_EQ(g.m_my_carat->text, "600");
  EXPECT_FALSE(account.m_shopbuyjewel);
  g.ShopPanel->Close();

  // The continue offer after two continues pays 30 carat for a video.
  g.continue_count = 2;
  g.ChangeState(Game::State::GameOver);
  ASSERT_TRUE(h_.WaitFor([&] { return g.isgameResultPanelOn && g.gameResultPanel != nullptr; }));
  // As when a video from the third offer has closed with its reward.
  auto* offer = static_cast<GameResultPanel*>(g.gameResultPanel);
  account.m_videoview_result = true;
  offer->m_viewvideo_end = true;
  h_.Step(2);
  EXPECT_EQ(g.m_my_carat->text, "630");
  EXPECT_FALSE(account.m_resultviewad_30);
}

}  // namespace
