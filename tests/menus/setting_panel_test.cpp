#include "core/current_prefs.h"
#include "core/global_define.h"
#include "core/message_box_panel.h"
#include "core/player_notices.h"
#include "menus/setting_hooks.h"
#include "online/push_mgr.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "tests/menus/setting_fixture.h"

namespace {

using RT = MessageBox::ResultType;

constexpr const char* kSound = "Group_Content/Sprite_Background/Button_Sound/bgmObj";
constexpr const char* kAlarm = "Group_Content/Sprite_Background/Button_Notice/bgmObj";

class SettingPanel : public SettingTest {
 protected:
  // The switch, and for the sound its row's speaker, crossed out while off.
  bool Looks(const char* sw, bool on) {
    const std::string base = std::string(kRoot) + sw;
    if (Shown(base + "/btn_on") != on || Shown(base + "/btn_off") != !on) return false;
    if (sw != std::string(kSound)) return true;
    const std::string icon =
        std::string(kRoot) + "Group_Content/Sprite_Background/Button_Sound/Icon";
    return Shown(icon) == on && Shown(icon + "_Off") == !on;
  }
  int Pref(const char* key) { return CurrentPrefs()->GetInt(key, -1); }
};

// What opening shows, for each state of the switches and of the customer-service id.
TEST_F(SettingPanel, OpeningShowsTheSwitchesTheVersionAndTheId) {
  const struct {
    bool music, alarm;
    const char* id;
    const char* shown;
  } cases[] = {
      {true, true, "A1", "ID: A1"},
      {false, false, "", ""},
      {true, false, "a b", ""},  // an id out of form is neither shown nor usable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    SoundManager& sound = *SoundManager::Instance();
    c.music ? sound.TurnMusicOn(true) : sound.TurnMusicOff();
    c.alarm ? GlobalVariables::Instance()->AlarmOn() : GlobalVariables::Instance()->AlarmOff();
    account().m_userid = c.id;
    GameSettingPanel& panel = Open();
    EXPECT_EQ(panel.sfxToggle->value, c.music);
    EXPECT_TRUE(Looks(kSound, c.music));
    EXPECT_EQ(panel.sfxToggle_alarm->value, c.alarm);
    EXPECT_TRUE(Looks(kAlarm, c.alarm));
    EXPECT_EQ(h.LabelText(std::string(kRoot) + GameSettingPanel::kVersion), "V1.0.0");
    EXPECT_EQ(h.LabelText(std::string(kRoot) + GameSettingPanel::kRewardId), c.shown);
    EXPECT_EQ(panel.csname_collider->is_enabled(), *c.shown != '\0');
    EXPECT_FALSE(panel.Open());  // already open: nothing changes
    panel.OnClickResume();
    h.Step(30);
  }
  // Without an id the reward button takes no press: nothing is asked, nothing opens.
  account().m_userid.clear();
  Open();
  Press("Group_Content/Sprite_Background/Button_reward");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Top(), panel_.get());
}

TEST_F(SettingPanel, PrivacyOptionsTakeThePlaceOfTheStorePageWhereRequired) {
  int opened_options = 0;
  CurrentSettingHooks().privacy_options_required = [] { return true; };
  CurrentSettingHooks().open_privacy_options = [&] { ++opened_options; };
  Open();
  EXPECT_FALSE(Shown(std::string(kRoot) + GameSettingPanel::kReview));
  EXPECT_TRUE(Press("Group_Content/Sprite_Background/Button_gdpr"));
  EXPECT_EQ(opened_options, 1);
  CurrentSettingHooks() = {};
  panel_->OnClickResume();
  h.Step(30);
  Open();
  EXPECT_FALSE(Shown(std::string(kRoot) + GameSettingPanel::kGdpr));
  EXPECT_TRUE(Press("Group_Content/Sprite_Background/Button_Review"));
  EXPECT_EQ(opened(), std::vector<std::string>{GlobalDefine::APP_STORE_URL});
}

// Without a program to open the store page the player is told, each time, in the current
// language, and the settings stay as they were.
TEST_F(SettingPanel, AStorePageThatCannotOpenIsToldEachTime) {
  static_cast<zv::RecordingUrlOpener&>(os_.opener()).fail = true;
  ASSERT_TRUE(zv::Localization::SetLanguage("AR"));
  Open();
  const std::string told = zv::Localization::Get(std::string(notice_keys::kLinkUnopenable), "AR");
  auto box = [this]() { return dynamic_cast<MessageBoxPanel*>(Top()); };
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    EXPECT_TRUE(Press("Group_Content/Sprite_Background/Button_Review"));
    ASSERT_TRUE(h.WaitFor([&] { return box() != nullptr; }, 180));
    EXPECT_EQ(box()->messageLabel->text, told);
    box()->SetResult(RT::Ok);
    EXPECT_TRUE(h.WaitFor([&] { return Top() == panel_.get(); }, 120));
    h.Step(30);  // the box fades out
  }
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(answers.empty());
  zv::Localization::SetLanguage("US");
}

// The toggle has flipped when it reports: one press turns both off, the next both on.
TEST_F(SettingPanel, TheSoundSwitchTurnsMusicAndEffectsTogetherAndIsStored) {
  SoundManager& sound = *SoundManager::Instance();
  sound.TurnMusicOn(true);
  sound.TurnEffectOn();
  Open();
  ASSERT_TRUE(Press(kSound));
  EXPECT_FALSE(sound.IsMusicOn());
  EXPECT_FALSE(sound.IsEffectOn());
  EXPECT_TRUE(Looks(kSound, false));
  EXPECT_FALSE(panel_->sfxToggle->value);
  ASSERT_TRUE(Press(kSound));
  EXPECT_TRUE(sound.IsMusicOn());
  EXPECT_TRUE(sound.IsEffectOn());
  EXPECT_TRUE(Looks(kSound, true));
  ASSERT_TRUE(Press(kSound));
  // The stored settings follow what the switch shows.
  EXPECT_EQ(Pref("MusicOn"), 0);
  EXPECT_EQ(Pref("EffectOn"), 0);
}

// Switching the reminders on asks for the permission; the switch follows the answer.
TEST_F(SettingPanel, TheRemindersSwitchFollowsThePermissionAnswer) {
  const struct {
    const char* permission;
    bool at_once;
    bool after_answer;
  } cases[] = {
      {"granted", true, true},
      {"refused", false, false},
      {"ask_grant", false, true},
      {"ask_refuse", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.permission);
    GlobalVariables::Instance()->AlarmOff();
    PushMgr::Instance()->service()->SetPermission(c.permission);
    Open();
    ASSERT_TRUE(Press(kAlarm));
    EXPECT_EQ(GlobalVariables::Instance()->alarmOn, c.at_once);
    EXPECT_TRUE(Looks(kAlarm, c.at_once));
    EXPECT_EQ(panel_->sfxToggle_alarm->value, c.at_once);
    h.Step(90);  // the player answers the system's question
    EXPECT_EQ(GlobalVariables::Instance()->alarmOn, c.after_answer);
    EXPECT_TRUE(Looks(kAlarm, c.after_answer));
    EXPECT_EQ(Pref("AlarmOn"), c.after_answer ? 1 : 0);
    if (c.after_answer) {
      ASSERT_TRUE(Press(kAlarm));  // and off again without asking
      EXPECT_FALSE(GlobalVariables::Instance()->alarmOn);
      EXPECT_TRUE(Looks(kAlarm, false));
    }
    panel_->OnClickResume();
    h.Step(30);
  }
}

TEST_F(SettingPanel, ClosingAnswersYesOnceByButtonOrBackKey) {
  Open();
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_Close"));
  h.Step(30);
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  EXPECT_FALSE(panel_->isOpened);
  EXPECT_FALSE(panel_->Close());
  panel_->OnClickResume();
  EXPECT_EQ(answers.size(), 1u);

  GameSettingPanel* first = panel_.get();
  Open();
  EXPECT_EQ(panel_.get(), first);  // the same panel, kept for the scene
  BackKey();
  h.Step(30);
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Yes}));
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(SettingPanel, TheSupportMailOpensTheEscapedMailLink) {
  Open();
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_Email"));
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0],
            "mailto:support@zentrovalle.example"
            "?subject=%5BAOS%5D%20Zentrovalle%20-%20Bug%20Report%20%2F%20Other%20Inquiries"
            "&body=Please%20describe%20the%20problem%20or%20your%20question%20here.%0ADevice%3A%"
            "0AStage%3A%0A");
}

}  // namespace
