#pragma once
// The lobby's settings ("Panel_Setting"): one switch for music and effects together, the
// reminders switch, the language chooser, the store page or the advertising privacy options,
// the support mail, the games-service screens, the cloud save, the customer-service reward
// claim and close. It shows the version and the customer-service id. It answers its opener
// with Yes when it closes, or with ReturnLobbyScene when a reward unlocked stages.
#include <string>

#include "core/loading_panel.h"
#include "core/panel.h"
#include "play/play_screens.h"
#include "screens/child_popup.h"
#include "screens/game_popup_cloud_panel.h"
#include "screens/game_popup_panel.h"
#include "screens/game_popup_purchase_panel.h"

namespace zv {
class Button;
class Label;
class Node;
class Toggle;
enum class ServiceStatus;
}  // namespace zv
class GameLanguagePanel;
struct TypeValueObj;

class GameSettingPanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_Setting";
  // How long the cloud read and the cloud save may take before the player is told.
  static constexpr float kCloudWaitSeconds = 30.0f;

  // Node paths below the panel.
  static constexpr const char* kSoundSwitch = "Group_Content/Sprite_Background/Button_Sound/bgmObj";
  static constexpr const char* kAlarmSwitch =
      "Group_Content/Sprite_Background/Button_Notice/bgmObj";
  static constexpr const char* kReview = "Group_Content/Sprite_Background/Button_Review";
  static constexpr const char* kGdpr = "Group_Content/Sprite_Background/Button_gdpr";
  static constexpr const char* kVersion = "Group_Content/Sprite_Background/Label_v";
  static constexpr const char* kReward = "Group_Content/Sprite_Background/Button_reward";
  static constexpr const char* kRewardId =
      "Group_Content/Sprite_Background/Button_reward/bgmObj/label_id";
  static constexpr const char* kLanguage = "Group_Content/Sprite_Background/Button_Language";
  static constexpr const char* kEmail = "Group_Content/Sprite_Background/Button_Email";
  static constexpr const char* kAchievement = "Group_Content/Sprite_Background/Button_Achievement";
  static constexpr const char* kLeaderboard = "Group_Content/Sprite_Background/Button_Leaderboard";
  static constexpr const char* kCloudSave = "Group_Content/Sprite_Background/Button_CloudSave";
  static constexpr const char* kClose = "Group_Content/Sprite_Background/Button_Close";

  void Awake() override;
  // The panel never opens itself: the lobby opens it.
  void Start() override {}
  bool Open() override;
  bool Close() override;
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }

  // Controls. The switches are called with what they show after the click (the toggle flips
  // before it reports), so each handler acts on the value it is given.
  void OnClickMusic(bool state);
  void OnClickAlarm(bool state);
  void OnClickReview();
  void OnClickGDPR_Popup();
  void OnClickLanguage();
  void OnEmailBtn();
  void LinkAchieveMent();
  void LinkLeaderBoard();
  void SaveData();
  void CheckReward();
  void OnClickResume();

  // Cloud save (setting_cloud_save.cpp).
  void GoogleLoginCallBack(zv::ServiceStatus signInStatus);
  void open_loadpopup();
  void close_loadpopup();
  void openpopup_savefail();
  void openpopup_saveend();

  // Stages 1 to `changestage` cleared with three stars (setting_reward_claim.cpp). A stage
  // outside 1..12000 changes nothing and gives false; progress is never lowered.
  static bool CS_StageChange(int changestage);
  // The notice text of a claim, and its grants applied; sets is_CS_StageChange.
  std::string ApplyRewards(const std::vector<TypeValueObj>& rewards);

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;

  zv::Node* musicimg = nullptr;
  zv::Node* musicimg_off = nullptr;
  zv::Node* alarmimg = nullptr;
  zv::Node* alarmimg_off = nullptr;
  zv::Toggle* sfxToggle = nullptr;
  zv::Toggle* sfxToggle_alarm = nullptr;
  zv::Ref<GameLanguagePanel> languagePanel;  // set by the scene, else built on first use
  zv::Node* review_btn = nullptr;
  zv::Node* gdpr_btn = nullptr;
  zv::Label* version = nullptr;
  zv::Button* csname_collider = nullptr;
  zv::Label* csname = nullptr;

  // Cloud save.
  bool m_issavecloud = false;
  bool googlesendload = false;
  bool googlesendsave_checkstart = false;
  float m_loadcloudtime = 0.0f;
  ChildPopup<GamePopupPanel> m_PopupPanel_inner{GamePopupPanel::kTemplate};
  ChildPopup<GamePopupCloudPanel> m_PopupPanel_SaveQuestion{GamePopupCloudPanel::kTemplate};
  zv::Ref<LoadingPanel> LoadingObj;

  // Reward claim.
  bool check_clickcsreward = false;
  ChildPopup<GamePopupPanel> m_PopupPanel{GamePopupPanel::kTemplate};
  ChildPopup<GamePopupPurchasePanel> m_PopupPurchasePanel{GamePopupPurchasePanel::kTemplate};
  bool is_CS_StageChange = false;

 private:
  void ShowSwitch(zv::Toggle* toggle, zv::Node* on, zv::Node* off, bool value);
  void SwitchAlarm(bool on, bool log_on_event);
  zv::Routine Process_LoadCloud_Save();
  zv::Routine CheckCloudSaveEnd();
  void OnCloudAnswer(MessageBox::ResultType answer);
  void OnRewardNoticeClosed();
};

// The settings the lobby's settings button opens: built from "Panel_Setting" under the
// scene's UI root on first use and kept for the scene, opened, and given `done` as its
// callback. On ReturnLobbyScene the lobby scene "Title" is loaded again after `done` runs.
// Null when the template cannot be built.
GameSettingPanel* OpenSettingPanel(PanelCallback done);
