// A stage left unfinished is offered by the lobby at the next start of the game, and paying
// for it plays the very board that was left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/account.h"
#include "menus/title_panel.h"
#include "play/interim_launcher.h"
#include "screens/game_popup_continue_panel.h"
#include "tests/play/play_driver.h"

namespace {

// Starts the game at the lobby, as a plain start does, and waits for its offer to take up the
// stage that was left.
[[nodiscard]] bool StartAtTheLobbysOffer(Harness& h) {
  InterimLaunch plain;
  plain.enter_lobby = true;
  SetInterimLaunch(plain);
  if (!h.Start("Boot")) return false;
  return h.WaitFor(
      [] {
        TitlePanel* lobby = TitlePanel::instance.get();
        return lobby != nullptr && lobby->m_PopupContinuePanel &&
               lobby->m_PopupContinuePanel->isOpened;
      },
      600);
}

TEST(LobbyResume, TheOfferResumesTheBoardThatWasLeft) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-lobby-resume-" + std::to_string(::getpid()));
  const std::optional<uint64_t> board = LeaveStageAfterOneTurn(dir, 2, 0, 5);
  ASSERT_TRUE(board);
  HarnessOptions o;
  o.draw = false;
  o.data_dir = dir;
  {
    Harness h(o);
    PlayDriver d(h);
    ASSERT_TRUE(StartAtTheLobbysOffer(h));
    Account::Instance()->m_myjewel = 100;
    h.Step(20);
    ASSERT_TRUE(
        h.Press("UI Root/Panel_popup_Continue/" + std::string(GamePopupContinuePanel::kCaratPath)));
    ASSERT_TRUE(d.WaitUntilCanAim());
    EXPECT_EQ(Account::Instance()->select_stagenum, 2);
    EXPECT_EQ(d.BoardHash(), *board);
  }
  std::filesystem::remove_all(dir);
}

// With too little carat the offer's carat button opens the shop, which must come up over the
// offer and take the presses until it closes.
TEST(LobbyResume, TooLittleCaratOpensTheShopOverTheOffer) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-lobby-shop-" + std::to_string(::getpid()));
  ASSERT_TRUE(LeaveStageAfterOneTurn(dir, 2, 0, 5));
  HarnessOptions o;
  o.data_dir = dir;
  {
    Harness h(o);
    ASSERT_TRUE(StartAtTheLobbysOffer(h));
    Account::Instance()->m_myjewel = 30;
    h.Step(20);
    const std::string offer = "UI Root/Panel_popup_Continue/";
    ASSERT_TRUE(h.Press(offer + GamePopupContinuePanel::kCaratPath));
    h.Step(30);
    EXPECT_EQ(Account::Instance()->m_myjewel, 30);
    // The shop's skins and its close button are the top targets at their places, not the offer
    // beneath.
    const std::string shop = "UI Root/Panel_Shop/Group_Content/";
    EXPECT_TRUE(h.Press(shop + "Grid_Item3/Drag contents/Group_Item1/Button_1"));
    EXPECT_EQ(Account::Instance()->m_myjewel, 30);
    EXPECT_TRUE(h.Press(shop + "Button_Exit"));
    h.Step(30);
    EXPECT_TRUE(TitlePanel::instance->m_PopupContinuePanel->isOpened);
    EXPECT_TRUE(h.Press(offer + GamePopupContinuePanel::kDeclinePath));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
