/*
 * Posts notices for the player and checks how they reach the screen, one message box at a time. A
 * posted key waits in the queue held by the app context, and stepping the engine's frames brings
 * up its box once a UI root is there and no other box is open. The tests read the box from the top
 * of the panel stack and answer it with SetResult, which lets the next notice follow.
 */
#include "core/player_notices.h"

#include <gtest/gtest.h>

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/message_box_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/core/core_ui_fixture.h"

namespace {

using RT = MessageBox::ResultType;

class PlayerNoticesTest : public CoreUiTest {
 protected:
  MessageBoxPanel* Box() { return dynamic_cast<MessageBoxPanel*>(panels().Peek()); }
  // Gives an empty string while no box is on top, so the waits below can poll it on frames before
  // the box exists.
  std::string BoxText() { return Box() != nullptr ? Box()->messageLabel->text : ""; }
  PlayerNotices& notices() { return AppContext::current()->notices(); }
};

TEST_F(PlayerNoticesTest, EachKeyShowsOnceInTheCurrentLanguageOneBoxAtATime) {
  const std::string store(notice_keys::kStoreMovedAside), fonts(notice_keys::kFontsMissing);
  ASSERT_TRUE(zv::Localization::SetLanguage("AR"));
  PostPlayerNotice(store);
  PostPlayerNotice(fonts);
  PostPlayerNotice(store);  // again: no second box
  EXPECT_TRUE(h.WaitFor([&] { return Box() != nullptr; }, 120));
  EXPECT_EQ(BoxText(), zv::Localization::Get(store, "AR"));
  EXPECT_NE(BoxText(), zv::Localization::Get(store, "US"));
  const auto ok = static_cast<size_t>(RT::Ok);
  EXPECT_EQ(Box()->buttons[ok]->label->text, zv::Localization::Get("ok", "AR"));
  h.Step(5);
  EXPECT_EQ(BoxText(), zv::Localization::Get(store, "AR"));  // the next waits for the answer

  // The answered box still fades out and blocks another, so the second notice needs some frames to
  // appear.
  Box()->SetResult(RT::Ok);
  EXPECT_TRUE(h.WaitFor([&] { return BoxText() == zv::Localization::Get(fonts, "AR"); }, 120));
  Box()->SetResult(RT::Ok);
  // Long enough for a wrongly queued third box to show itself.
  h.Step(60);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(notices().pending_count(), 0u);
  EXPECT_TRUE(notices().WasPosted(store));
  zv::Localization::SetLanguage("US");
}

// The game's own box is not pushed aside; a notice lost with its scene comes back.
TEST_F(PlayerNoticesTest, WaitsForABusyBoxAndOutlivesASceneChange) {
  std::vector<RT> answers;
  MessageBox::Show("Sure?", MessageBox::ButtonType::YesNo, [&](RT r) { answers.push_back(r); });
  PostPlayerNotice(notice_keys::kSaveFailed);
  // Show answers None at once while another box is open; that refusal must not use up the notice.
  h.Step(90);
  EXPECT_EQ(BoxText(), "Sure?");
  Box()->SetResult(RT::No);
  EXPECT_EQ(answers, std::vector<RT>{RT::No});
  const std::string text = zv::Localization::Get(std::string(notice_keys::kSaveFailed));
  EXPECT_TRUE(h.WaitFor([&] { return BoxText() == text; }, 120));

  h.engine().scenes().Load("PanelTestNext");
  EXPECT_TRUE(h.WaitFor([&] { return BoxText() == text; }, 120));
  Box()->SetResult(RT::Ok);
  h.Step(60);
  EXPECT_EQ(Box(), nullptr);
}

// A scene without a UI root keeps the notice until one with a root comes up.
TEST_F(PlayerNoticesTest, WaitsForAScreenThatCanShowIt) {
  h.engine().scenes().Load("NoUi");
  h.Step(2);
  PostPlayerNotice(notice_keys::kRecordKeptAside);
  h.Step(3);
  // Without a UI root nobody has seen the notice, so it still counts as pending.
  EXPECT_EQ(notices().pending_count(), 1u);
  h.engine().scenes().Load("PanelTest");
  const std::string text = zv::Localization::Get(std::string(notice_keys::kRecordKeptAside));
  EXPECT_TRUE(h.WaitFor([&] { return BoxText() == text; }, 120));
}

}  // namespace

namespace {

TEST_F(PlayerNoticesTest, AFatalNoticeFailsTheRunAndEndsItOnceAnswered) {
  PostFatalPlayerNotice(notice_keys::kGameDataDamaged);
  // The failure status is set by posting, before any box is up.
  EXPECT_EQ(notices().exit_status(), 1);
  ASSERT_TRUE(h.WaitFor([&] { return Box() != nullptr; }, 120));
  EXPECT_FALSE(h.engine().quit_requested());
  Box()->SetResult(RT::Ok);
  // No frame is stepped after the answer: SetResult itself leads to the quit request.
  EXPECT_TRUE(h.engine().quit_requested());
}

}  // namespace
