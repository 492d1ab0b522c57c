// The help's paging and the store review request, on the lobby scene's UI.
#include <gtest/gtest.h>

#include "core/global_define.h"
#include "core/save_data_utility.h"
#include "menus/game_help_panel.h"
#include "menus/game_review_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "tests/menus/lobby_fixture.h"

namespace {

using RT = MessageBox::ResultType;

class Dialogs : public LobbyTest {
 protected:
  void SetUp() override { OpenLobby(); }
  // The callback appends to the fixture's list, so answers from several openings pile up in order;
  // a test compares the whole list to prove nothing extra came, or back() for the latest. It
  // captures this, so it must not be called after the fixture is gone.
  PanelCallback Record() {
    return [this](RT r) { answers.push_back(r); };
  }
  std::vector<RT> answers;
};

// Gives the 1-based number of the single active page, 0 when none is active and -1 when several
// are. With pages 2 and 5 active, shown goes 0, 2, -1, and a further active page keeps it at -1.
int ShownPage(const GameHelpPanel& help) {
  int shown = 0;
  for (int i = 0; i < GameHelpPanel::kPages; ++i)
    if (help._page[i]->active_self()) shown = shown == 0 ? i + 1 : -1;
  return shown;
}

TEST_F(Dialogs, HelpPagesThroughItsEightPagesAndDimsTheArrowsAtTheEnds) {
  auto* help = static_cast<GameHelpPanel*>(OpenGameHelp(Record()));
  ASSERT_NE(help, nullptr);
  h().Step(40);
  const std::string base = "UI Root/Panel_Help/";
  auto left = base + GameHelpPanel::kLeftPath, right = base + GameHelpPanel::kRightPath;
  // Reads page, label and both arrow alphas anew on each call, so one comparison catches a label
  // or arrow that lags behind the page.
  auto state = [&] {
    return std::tuple{ShownPage(*help), help->_pagelabel->text, help->_leftbtn->color.a,
                      help->_rightbtn->color.a};
  };
  const float dim = GameHelpPanel::kDimmed;
  EXPECT_EQ(state(), (std::tuple{1, std::string("1 / 8"), dim, 1.0f}));
  ASSERT_TRUE(h().Press(left));  // nothing before page 1
  EXPECT_EQ(state(), (std::tuple{1, std::string("1 / 8"), dim, 1.0f}));
  ASSERT_TRUE(h().Press(right));
  EXPECT_EQ(state(), (std::tuple{2, std::string("2 / 8"), 1.0f, 1.0f}));
  // Page 2 plus six presses lands exactly on 8, the last page.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(h().Press(right));
  EXPECT_EQ(state(), (std::tuple{8, std::string("8 / 8"), 1.0f, dim}));
  ASSERT_TRUE(h().Press(right));  // nothing after page 8
  EXPECT_EQ(state(), (std::tuple{8, std::string("8 / 8"), 1.0f, dim}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(h().Press(left));
  EXPECT_EQ(state(), (std::tuple{5, std::string("5 / 8"), 1.0f, 1.0f}));

  // A refused Open must also keep the page: a reset would show 1 here instead of 5.
  EXPECT_FALSE(help->Open());  // already open: nothing changes
  EXPECT_EQ(ShownPage(*help), 5);
  ASSERT_TRUE(h().Press(base + GameHelpPanel::kClosePath));
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  h().Step(30);
  ASSERT_TRUE(help->Open());  // opened again: page 1
  EXPECT_EQ(state(), (std::tuple{1, std::string("1 / 8"), dim, 1.0f}));
  // Force closing reports no answer, so the list still holds just the Yes from the close button.
  help->OnForceClose();
  help->OnForceClose();  // closed already: finds nothing to close
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  // Page 9 is past the last one: every page ends up hidden.
  help->ChangePage(9);
  EXPECT_EQ(ShownPage(*help), 0);
}

TEST_F(Dialogs, TheReviewStoreButtonStopsLaterRequestsAndItsCloseDoesNot) {
  GlobalDefine::APP_STORE_URL = "https://store.example.org/store/apps/details?id=zv";
  auto& opener = static_cast<zv::RecordingUrlOpener&>(os_.opener());
  // Set beforehand so the check below proves that opening the panel clears it.
  account()._ReviewOn = true;
  auto* review = static_cast<GameReviewPanel*>(OpenGameReview(Record()));
  ASSERT_NE(review, nullptr);
  EXPECT_FALSE(account()._ReviewOn);
  h().Step(20);
  ASSERT_TRUE(h().Press("UI Root/Panel_review/" + std::string(GameReviewPanel::kExitPath)));
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  // Close and store both answer Yes; only the flag and the opened link tell them apart.
  EXPECT_FALSE(account().m_seereview);
  EXPECT_TRUE(opener.opened.empty());

  OpenGameReview(Record());
  BackKey();  // the shared handler answers the preset No
  EXPECT_EQ(answers.back(), RT::No);

  review = static_cast<GameReviewPanel*>(OpenGameReview(Record()));
  h().Step(20);
  review->OnClickStore();
  EXPECT_EQ(answers.back(), RT::Yes);
  EXPECT_TRUE(account().m_seereview);
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"https://store.example.org/store/apps/details?id=zv"});
  // Reads the stored record rather than the account, which shows that the click itself saved the
  // flag.
  auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->seereview);
  EXPECT_FALSE(review->isOpened);
  // The URL is static and outlives this test, so the default goes back for later ones.
  GlobalDefine::APP_STORE_URL = std::string(config_keys::kAppStoreUrlDefault);
}

}  // namespace
