/*
 * Shows the current settings each time the panel opens and carries out the clicks on its controls.
 * Awake finds the nodes and binds the handlers once, while Open refreshes the switches, version,
 * id and buttons from the shared managers and the account. Both switches are drawn through
 * ShowSwitch, whether the value comes from Open or from a click. OpenSettingPanel finds or builds
 * the panel and wraps the caller's callback, so that one particular answer also reloads the lobby.
 */
#include "menus/game_setting_panel.h"

#include "core/account.h"
#include "core/global_define.h"
#include "core/global_variables.h"
#include "core/panel_utility.h"
#include "core/sound_manager.h"
#include "menus/game_language_panel.h"
#include "menus/setting_hooks.h"
#include "online/app_version.h"
#include "online/cs_records.h"
#include "online/email_button.h"
#include "online/firebase_mgr.h"
#include "online/google_play_mgr.h"
#include "online/push_mgr.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_root.h"
#include "screens/panel_helpers.h"

namespace {

using panel_helpers::Log;
using panel_helpers::PlayEffect;
using panel_helpers::Under;

// The lobby is recognised by its scene name, the same "Title" that OpenSettingPanel loads.
bool InLobby() {
  return zv::Engine::current().scenes().active_name() == "Title";
}

}  // namespace

void GameSettingPanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  sfxToggle = Under<zv::Toggle>(root, kSoundSwitch);
  sfxToggle_alarm = Under<zv::Toggle>(root, kAlarmSwitch);
  // The two pictures are looked up below the switch's own node, apart from the toggle component,
  // so either can be absent without the other.
  if (zv::Node* sw = root->Find(kSoundSwitch)) {
    musicimg = sw->Find("btn_on");
    musicimg_off = sw->Find("btn_off");
  }
  if (zv::Node* sw = root->Find(kAlarmSwitch)) {
    alarmimg = sw->Find("btn_on");
    alarmimg_off = sw->Find("btn_off");
  }
  review_btn = root->Find(kReview);
  gdpr_btn = root->Find(kGdpr);
  version = Under<zv::Label>(root, kVersion);
  csname_collider = Under<zv::Button>(root, kReward);
  csname = Under<zv::Label>(root, kRewardId);

  // Handlers keep a Ref and test it on each call, so a click that finds the panel gone does
  // nothing.
  zv::Ref<GameSettingPanel> self(this);
  auto click = [&](const char* path, void (GameSettingPanel::*action)()) {
    if (auto* target = Under<zv::PressTarget>(root, path))
      target->on_click.push_back([self, action] {
        if (GameSettingPanel* me = self.get()) (me->*action)();
      });
  };
  click(kReview, &GameSettingPanel::OnClickReview);
  click(kGdpr, &GameSettingPanel::OnClickGDPR_Popup);
  click(kLanguage, &GameSettingPanel::OnClickLanguage);
  click(kEmail, &GameSettingPanel::OnEmailBtn);
  click(kAchievement, &GameSettingPanel::LinkAchieveMent);
  click(kLeaderboard, &GameSettingPanel::LinkLeaderBoard);
  click(kCloudSave, &GameSettingPanel::SaveData);
  click(kReward, &GameSettingPanel::CheckReward);
  click(kClose, &GameSettingPanel::OnClickResume);
  if (sfxToggle != nullptr)
    sfxToggle->on_change.push_back([self](bool on) {
      if (GameSettingPanel* me = self.get()) me->OnClickMusic(on);
    });
  if (sfxToggle_alarm != nullptr)
    sfxToggle_alarm->on_change.push_back([self](bool on) {
      if (GameSettingPanel* me = self.get()) me->OnClickAlarm(on);
    });
}

// Brings the toggle, its on and off pictures and the row icon to one value; just one of the two
// pictures is active afterwards. The change handlers come through here as well, so Set must not
// report the change back, or they would call themselves again.
void GameSettingPanel::ShowSwitch(zv::Toggle* toggle, zv::Node* on, zv::Node* off, bool value) {
  if (toggle != nullptr) toggle->Set(value, false);
  if (on != nullptr) on->SetActive(value);
  if (off != nullptr) off->SetActive(!value);
  if (toggle != nullptr) panel_helpers::ShowRowIcon(toggle->node(), value);
}

bool GameSettingPanel::Open() {
  if (!Panel::Open()) return false;
  is_CS_StageChange = false;
  const SoundManager* sound = SoundManager::InstanceOrNull();
  // Without a sound manager the switch shows off.
  ShowSwitch(sfxToggle, musicimg, musicimg_off, sound != nullptr && sound->musicOn);
  ShowSwitch(sfxToggle_alarm, alarmimg, alarmimg_off, GlobalVariables::Instance()->alarmOn);
  if (version != nullptr) version->text = "V" + std::string(kAppVersion);
  // A stored id out of form is neither shown nor sent.
  const std::string& id = Account::Instance()->m_userid;
  // One check drives both the button and the text: with an invalid id the reward button is
  // disabled and the label is empty, so no claim can start from a click.
  const bool has_id = cs_records::IsValidCsName(id);
  if (csname_collider != nullptr) csname_collider->SetEnabled(has_id);
  if (csname != nullptr) csname->text = has_id ? "ID: " + id : std::string();
  m_issavecloud = false;
  const auto& required = CurrentSettingHooks().privacy_options_required;
  // An empty hook counts as not required. The review and privacy buttons take turns: one is shown
  // exactly when the other is hidden.
  const bool privacy = required && required();
  if (review_btn != nullptr) review_btn->SetActive(!privacy);
  if (gdpr_btn != nullptr) gdpr_btn->SetActive(privacy);
  check_clickcsreward = false;
  return true;
}

bool GameSettingPanel::Close() {
  if (!Panel::Close()) return false;
  result = MessageBox::ResultType::Yes;
  // The callback is moved to a local and the field emptied before the call, so a callback that
  // opens the settings again can set a new one without losing it.
  if (PanelCallback done = std::move(callback)) {
    callback = nullptr;
    done(MessageBox::ResultType::Yes);
  }
  return true;
}

// The sound setting changes first, so the click effect below is requested under the new setting.
void GameSettingPanel::OnClickMusic(bool state) {
  panel_helpers::SwitchSound(state, true);
  ShowSwitch(sfxToggle, musicimg, musicimg_off, state);
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  // The hook belongs to the lobby; in other scenes the switch changes the sound and nothing more.
  if (InLobby()) {
    if (const auto& finger = CurrentSettingHooks().change_sound_finger) finger();
  }
}

// Final step for the reminders switch, once the answer is known: it draws the switch and turns the
// reminders on or off to match. `log_on_event` is true just for a permission granted at once,
// since a later grant logs "Alarm_On" instead.
void GameSettingPanel::SwitchAlarm(bool on, bool log_on_event) {
  if (on && log_on_event) Log("btn_setting_alarm_on");
  ShowSwitch(sfxToggle_alarm, alarmimg, alarmimg_off, on);
  if (on) {
    GlobalVariables::Instance()->AlarmOn();
  } else {
    GlobalVariables::Instance()->AlarmOff();
  }
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameSettingPanel::OnClickAlarm(bool state) {
  // Turning reminders off needs no permission, so it is done straight away.
  if (!state) {
    Log("btn_setting_alarm_off");
    SwitchAlarm(false, false);
    return;
  }
  zv::Ref<GameSettingPanel> self(this);
  // The two functions carry a later answer, the first for a grant and the second for a refusal.
  // The returned value covers what is known now, so a player who already gave permission gets the
  // reminders in this same click.
  const zv::PermissionAnswer answer = PushMgr::Instance()->RequestPermission(
      [self] {
        Log("Alarm_On");
        if (GameSettingPanel* me = self.get()) me->SwitchAlarm(true, false);
      },
      [self] {
        if (GameSettingPanel* me = self.get()) me->SwitchAlarm(false, false);
      });
  switch (answer) {
    case zv::PermissionAnswer::Granted:
      SwitchAlarm(true, true);
      break;
    case zv::PermissionAnswer::Refused:
      SwitchAlarm(false, false);
      break;
    // Just the picture goes back to off here; neither AlarmOn nor AlarmOff runs until an answer
    // arrives.
    case zv::PermissionAnswer::Asking:
      // The switch shows off until the player has answered the system's question.
      ShowSwitch(sfxToggle_alarm, alarmimg, alarmimg_off, false);
      break;
  }
}

// Opens the same page as the review request, but leaves Account.m_seereview as it is.
void GameSettingPanel::OnClickReview() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  Log("btn_setting_review");
  zv::OsServices::Current().OpenUrl(GlobalDefine::APP_STORE_URL);
}

void GameSettingPanel::OnClickGDPR_Popup() {
  if (const auto& open = CurrentSettingHooks().open_privacy_options) open();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameSettingPanel::OnClickLanguage() {
  // CreatePanel opens what it builds, so Open is called just for a chooser kept from an earlier
  // click.
  if (!languagePanel) {
    languagePanel = zv::Ref<GameLanguagePanel>(
        PanelUtility::CreatePanel<GameLanguagePanel>(GameLanguagePanel::kTemplate));
  } else {
    languagePanel->Open();
  }
  // Null when the chooser could not be built. The callback is set at each opening because the
  // chooser empties it when it closes; the settings need no answer, so it does nothing.
  if (GameLanguagePanel* chooser = languagePanel.get()) {
    chooser->SetCallback([](MessageBox::ResultType) {});
    chooser->result = MessageBox::ResultType::Yes;
  }
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameSettingPanel::OnEmailBtn() {
  Log("btn_setting_email");
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  EmailButton().OnClickEvent();
}

void GameSettingPanel::LinkAchieveMent() {
  GooglePlayMgr::Instance()->ShowAchievementUI();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameSettingPanel::LinkLeaderBoard() {
  GooglePlayMgr::Instance()->ShowLeaderboardUI();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameSettingPanel::OnClickResume() {
  // A second click on a panel that has already closed gives neither a sound nor another answer.
  if (!isOpened) return;
  Close();
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
}

GameSettingPanel* OpenSettingPanel(PanelCallback done) {
  GameSettingPanel* panel = nullptr;
  if (zv::UiRoot* root = PanelUtility::FindUiRoot()) {
    // The kept panel is found by its node name, which is why the name is set below after building.
    // Without that name each opening would build another panel.
    if (zv::Node* kept = root->node()->Find(GameSettingPanel::kTemplate))
      panel = kept->GetComponent<GameSettingPanel>();
  }
  if (panel != nullptr) {
    panel->Open();
  } else {
    panel = PanelUtility::CreatePanel<GameSettingPanel>(GameSettingPanel::kTemplate);
    if (panel == nullptr) return nullptr;
    panel->node()->set_name(GameSettingPanel::kTemplate);
  }
  // The wrapper is set even when `done` is empty, so the reload works without a caller's callback.
  // The Yes from Close passes through and reloads nothing.
  panel->SetCallback([done = std::move(done)](MessageBox::ResultType answer) {
    if (done) done(answer);
    // The reload is requested after `done` has run, so the opener hears the answer before its
    // scene is replaced.
    if (answer == MessageBox::ResultType::ReturnLobbyScene)
      zv::Engine::current().scenes().Load("Title");
  });
  return panel;
}
