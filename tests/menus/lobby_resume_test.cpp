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
    InterimLaunch plain;
    plain.enter_lobby = true;
    SetInterimLaunch(plain);
    ASSERT_TRUE(h.Start("Boot"));
    ASSERT_TRUE(h.WaitFor(
        [&] {
          TitlePanel* lobby = TitlePanel::instance.get();
          return lobby != nullptr && lobby->m_PopupContinuePanel &&
                 lobby->m_PopupContinuePanel->isOpened;
        },
        600));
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

}  // namespace
