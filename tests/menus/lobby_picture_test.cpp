// Pictures of the lobby for the README: a new player's lobby, one with progress, the help and
// the continue offer (ZV_SHOTS_DIR=docs menus_tests --gtest_filter='LobbyPicture.*').
#include <gtest/gtest.h>

#include <vector>

#include "core/account.h"
#include "core/global_variables.h"
#include "menus/game_help_panel.h"
#include "play/interim_launcher.h"
#include "tests/harness/harness.h"

namespace {

// Brings the lobby into several account states and writes a screenshot of each. Account values
// have to be in place before OpenLobby, which loads the scene and steps 40 frames before the
// picture is taken. The tests check that the image could be written, not what it shows.
class LobbyPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareInterimRun(InterimLaunch{});
    GlobalVariables::Instance()->Initialize();
  }
  Account& account() { return *Account::Instance(); }
  void OpenLobby() {
    h.engine().scenes().LoadNow("Title");
    h.Step(40);
  }
  void Shot(const char* name) { EXPECT_TRUE(h.Screenshot(h.ShotsDir() / name)); }
  void Progress() {
    account().lastclearstage = 137;
    std::vector<StageStar> stars;
    // Every seventh stage gets 2 stars and the others 3, so 19 of the 137 stages have 2.
    for (int s = 1; s <= 137; ++s) stars.push_back({s, s % 7 == 0 ? 2 : 3});
    account().MergeMapStars(stars);
    account().m_myjewel = 1240;
    account().m_currentstarcount = 7;
  }
  Harness h;
};

TEST_F(LobbyPicture, ANewPlayersLobby) {
  OpenLobby();
  Shot("lobby_fresh.png");
}

TEST_F(LobbyPicture, TheLobbyWithProgressAndTheBonusBoxWaiting) {
  Progress();
  // 754 seconds are 12 minutes 34 seconds, so the box has 5:12:34 to wait.
  GlobalVariables::Instance()->nextBonusItemDate = DateTime::Now().AddSeconds(5 * 3600 + 754);
  OpenLobby();
  Shot("lobby_progress.png");
}

TEST_F(LobbyPicture, TheHelpOnItsSecondPage) {
  OpenLobby();
  auto* help = static_cast<GameHelpPanel*>(OpenGameHelp(nullptr));
  ASSERT_NE(help, nullptr);
  h.Step(40);
  help->OnClickNextPage();
  h.Step(10);
  Shot("help.png");
}

TEST_F(LobbyPicture, TheContinueOffer) {
  Progress();
  Save_Stage record;
  // The stage right after the 137 that Progress marks as cleared.
  record.stagenum = 138;
  account().m_loadstage_data = record;
  account().m_loadstage_success = true;
  OpenLobby();
  Shot("lobby_continue.png");
}

}  // namespace
