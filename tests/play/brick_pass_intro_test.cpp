// The one-time brick-pass introduction in a real play scene: the first turn start with a brick
// pass opens it and waits; OK or the back key sends its icon flying to the pause button, and
// the answer comes once, after the flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/back_button_handler.h"
#include "core/panel_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/localization.h"
#include "playfield/units/pass_navi_effect.h"
#include "screens/game_popup_pass_navi_panel.h"
#include "tests/play/end_screens_press.h"
#include "tests/play/stage_end_fixture.h"

namespace {

using RT = MessageBox::ResultType;

// After the first volley its lowest bricks are still far up: the next turn start is a pass.
constexpr int kPassStage = 3;
const std::string kIntroPath = "Game/Panel_Game/Panel_Message_brickpass";

class BrickPassIntro : public StageEndTest {
 protected:
  // A run whose record has the brick pass switched on and its introduction not yet seen.
  void EnterPassStage() {
    InterimLaunch launch;
    launch.stage = kPassStage;
    PrepareInterimRun(launch);
    account().m_state_brickpass_possible = true;
    account().m_showBrickPass = false;
    zv::AudioDevice::Get().ClearPlayed();
    EnterPlay(kPassStage);
    // The back-key handler the boot scene leaves for the whole run.
    h_.engine().scenes().active().CreateRoot("Keys")->AddComponent<BackButtonHandler>();
    ASSERT_TRUE(d_.WaitUntilCanAim());
    ASSERT_TRUE(d_.FireAt(d_.BotAngle(0)));
  }
  // The popup once the turn start has opened it; its answers are recorded on the way to play.
  GamePopupPassNaviPanel* WaitForIntro() {
    GamePopupPassNaviPanel* popup = nullptr;
    WaitFor(
        [&] {
          popup = dynamic_cast<GamePopupPassNaviPanel*>(PanelManager::Instance()->Peek());
          return popup != nullptr;
        },
        60 * 90);
    if (popup == nullptr) return nullptr;
    PanelCallback to_play = std::move(popup->callback);
    popup->callback = [this, popup, to_play](RT r) {
      answers.push_back(r);
      flight_over_at_answer.push_back(popup->flight() == nullptr ||
                                      !popup->flight()->active_self());
      if (to_play) to_play(r);
    };
    return popup;
  }
  int ClickSounds() const {
    const auto& played = zv::AudioDevice::Get().played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& p) {
      return p.clip.find("sound_btn_nomal") != std::string::npos;
    }));
  }
  std::vector<RT> answers;
  std::vector<bool> flight_over_at_answer;
};

TEST_F(BrickPassIntro, OkOrTheBackKeyFliesTheIconAndAnswersOnceAfterTheFlight) {
  for (const bool back_key : {false, true}) {
    SCOPED_TRACE(back_key ? "back key" : "OK");
    answers.clear();
    flight_over_at_answer.clear();
    ASSERT_NO_FATAL_FAILURE(EnterPassStage());
    GamePopupPassNaviPanel* popup = WaitForIntro();
    ASSERT_NE(popup, nullptr);
    // The first UI root of the scene, as for every popup it builds.
    EXPECT_EQ(end_screens::PathOf(popup->node()), kIntroPath);
    EXPECT_TRUE(account().m_showBrickPass);
    EXPECT_FALSE(d_.CanAim());  // the turn waits for the answer
    Step(20);
    EXPECT_EQ(ClickSounds(), 1);  // the opening plays the click itself

    if (back_key) {
      h_.engine().input().QueueBackKey();
      Step();
    } else {
      ASSERT_TRUE(
          end_screens::PressWhenOn(h_, end_screens::Below(popup, GamePopupPassNaviPanel::kOkPath)));
    }
    ASSERT_TRUE(popup->startclick);
    ASSERT_NE(popup->flight(), nullptr);
    EXPECT_EQ(popup->flight()->parent(), game().Panel_passnavi);
    EXPECT_TRUE(popup->flight()->GetComponent<PassNaviEffect>()->isStart);
    EXPECT_FALSE(h_.Find(end_screens::Below(popup, "Group_Content"))->active_self());
    EXPECT_TRUE(answers.empty());  // never at the press

    // A second OK, the back key and a press on the pause button during the flight change
    // nothing.
    popup->OnClickOk();
    h_.engine().input().QueueBackKey();
    Step();
    EXPECT_FALSE(h_.Press(end_screens::PathOf(game().m_GamePause)));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(popup->isOpened);

    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }, 300));
    EXPECT_EQ(answers, std::vector<RT>{RT::Ok});
    EXPECT_EQ(flight_over_at_answer, std::vector<bool>{true});
    EXPECT_FALSE(popup->isOpened);
    EXPECT_FALSE(popup->flight()->active_self());  // kept, hidden, until the scene ends
    EXPECT_TRUE(d_.WaitUntilCanAim());
    Step(30);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(popup->Close());
    EXPECT_EQ(answers.size(), 1u);
  }
}

// Drawn: the message over the dimmed board, then the icon on its way to the pause button.
TEST(BrickPassIntroPicture, TheMessageAndTheFlightAreDrawn) {
  Harness h;
  PlayDriver d(h);
  ASSERT_TRUE(d.StartPlay(kPassStage, 0, 7));
  ASSERT_TRUE(d.WaitUntilCanAim());
  Account::Instance()->m_state_brickpass_possible = true;
  Account::Instance()->m_showBrickPass = false;
  ASSERT_TRUE(d.FireAt(d.BotAngle(0)));
  ASSERT_TRUE(h.WaitFor([&] { return h.Find(kIntroPath) != nullptr; }, 60 * 90));
  h.Step(30);  // the opening tweens are over
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "brick_pass_intro.png"));
  EXPECT_TRUE(h.ui().sprites()->missing().empty()) << *h.ui().sprites()->missing().begin();
  EXPECT_EQ(h.LabelText(kIntroPath + "/Group_Content/Title"),
            zv::Localization::Get("pause_brickpass"));

  ASSERT_TRUE(end_screens::PressWhenOn(h, kIntroPath + "/" + GamePopupPassNaviPanel::kOkPath));
  h.Step(12);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "brick_pass_flight.png"));
}

}  // namespace
