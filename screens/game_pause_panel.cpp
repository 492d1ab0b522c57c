/*
 * Runs the pause menu over a play and turns the player's choice into one answer for the callback.
 * Open holds the game's time through TimeManager until Close or OnDestroy gives it back, so the
 * menu's own delays count real time. Resume closes the menu and answers Yes; Restart and Home
 * first raise a confirm box, and only its OK answers StageReStart or StageHome. SetCallback has to
 * be called for an answer to arrive, and each callback is used at most once. The sound and
 * brick-pass switches act at once without leaving the menu.
 */
#include "screens/game_pause_panel.h"

#include "core/account.h"
#include "core/panel_parts.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/localization.h"
#include "platform/ui/toggle.h"
#include "platform/ui/tween.h"
#include "play/game.h"
#include "screens/interstitial_rule.h"
#include "screens/panel_helpers.h"
#include "screens/play_screen_openers.h"

namespace {

using panel_parts::Click;
using panel_parts::PlayEffect;
using panel_parts::Under;

constexpr const char* kSoundSwitch = "Group_Content/Sprite_Background/Button_Sound/bgmObj";
constexpr const char* kBrickPassSwitch = "Group_Content/Sprite_Background/Button_quickmode/bgmObj";
constexpr const char* kQuestion =
    "Panel_exit/Group_Content/Sprite_Background/Sprite_Background/Label";
constexpr const char* kOk = "Panel_exit/Group_Content/Sprite_Background/Button_ok";
constexpr const char* kCancel = "Panel_exit/Group_Content/Sprite_Background/Button_cancel";
constexpr float kMenuStartY = -800.0f;
constexpr float kConfirmAsideX = -720.0f;

void Log(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

// Restarts a position tween from `from` to `to`.
void Slide(zv::TweenPosition* tween, zv::Vec3 from, zv::Vec3 to) {
  if (tween == nullptr) return;
  // Both ends are set before the reset, so the tween starts over from the new `from` and not from
  // the last run's.
  tween->from = from;
  tween->to = to;
  tween->ResetToBeginning();
  tween->PlayForward();
}

void Fade(zv::TweenAlpha* tween, float from, float to) {
  if (tween == nullptr) return;
  tween->from = from;
  tween->to = to;
  tween->ResetToBeginning();
  tween->PlayForward();
}

// A node that is already active still goes through a fresh activation, and an inactive one ends up
// active.
void Reactivate(zv::Node* n) {
  if (n == nullptr) return;
  n->SetActive(false);
  n->SetActive(true);
}

}  // namespace

// Null when the node carries no GamePausePanel.
PauseMenuScreen* PauseMenuOn(zv::Node& node) {
  return node.GetComponent<GamePausePanel>();
}

void GamePausePanel::Awake() {
  // No base hook: the menu has its own slide, not the panel's opening tweens.
  zv::Node* root = node();
  m_pausegroup = root->Find("Group_Content");
  m_MainPopupObj_TP = Under<zv::TweenPosition>(root, "Group_Content");
  m_PopupObj = root->Find("Panel_exit");
  m_PopupObj_TA = Under<zv::TweenAlpha>(root, "Panel_exit");
  m_pauseexitgroup = root->Find("Panel_exit/Group_Content");
  m_PopupObj_TP = Under<zv::TweenPosition>(root, "Panel_exit/Group_Content");
  body_local = Under<zv::Localize>(root, kQuestion);
  m_ok_col = Under<zv::Button>(root, kOk);
  m_cancle_col = Under<zv::Button>(root, kCancel);
  FindSoundSwitch();

  // The handlers hold a Ref, not a bare pointer, and look the menu up at each press, so a press
  // that arrives after the menu is gone does nothing.
  zv::Ref<GamePausePanel> self(this);
  auto bind = [self](void (GamePausePanel::*action)()) {
    return [self, action]() {
      if (GamePausePanel* me = self.get()) (me->*action)();
    };
  };
  Click(root, "Group_Content/Sprite_Background/Button_Resume",
        bind(&GamePausePanel::OnClickResume));
  Click(root, kBrickPassSwitch, bind(&GamePausePanel::OnClickBrickPass));
  Click(root, "Group_Content/Sprite_Background/Button_Help", bind(&GamePausePanel::OnClickHelp));
  Click(root, "Group_Content/Sprite_Background/Button_Restart",
        bind(&GamePausePanel::OnClickRestart));
  Click(root, "Group_Content/Sprite_Background/Button_Home", bind(&GamePausePanel::OnClickHome));
  Click(root, kOk, bind(&GamePausePanel::OnClickHome_Popup));
  Click(root, kCancel, bind(&GamePausePanel::OnClickHomeC_Popup));
  if (sfxToggle != nullptr)
    sfxToggle->on_change.push_back([self](bool on) {
      GamePausePanel* me = self.get();
      if (me == nullptr) return;
      SoundManager* sound = SoundManager::InstanceOrNull();
      if (on) {
        Log("btn_setting_sound_on");
        if (sound != nullptr) {
          // The setting only: the music starts again with the next piece.
          sound->TurnMusicOn(true);
          sound->TurnEffectOn();
        }
      } else {
        Log("btn_setting_sound_off");
        if (sound != nullptr) {
          sound->TurnMusicOff();
          sound->TurnEffectOff();
        }
      }
      me->ShowSwitch(kSoundSwitch, on);
      PlayEffect(SoundManager::EffectType::sound_btn_nomal);
    });
}

// Open looks the toggle up again, but the change handler is added only in Awake, so reopening the
// menu does not stack a second one.
void GamePausePanel::FindSoundSwitch() {
  sfxToggle = Under<zv::Toggle>(node(), kSoundSwitch);
}

// The two images are always set to opposite states; an image the template lacks is skipped.
void GamePausePanel::ShowSwitch(const char* path, bool on) {
  zv::Node* sw = node()->Find(path);
  if (sw == nullptr) return;
  if (zv::Node* img = sw->Find("btn_on")) img->SetActive(on);
  if (zv::Node* img = sw->Find("btn_off")) img->SetActive(!on);
  panel_helpers::ShowRowIcon(sw, on);
}

bool GamePausePanel::Open(int stagenum, int gamemode) {
  if (isOpened) return false;
  // Both refusals come before anything is paused, so a failed Open leaves nothing to undo.
  if (!Panel::Open()) return false;
  node()->set_local_position({0, 0, 0});
  FindSoundSwitch();
  if (m_PopupObj != nullptr) m_PopupObj->SetActive(false);
  m_smallpopup_on = false;
  ishelppanel_on = false;
  const SoundManager* sound = SoundManager::InstanceOrNull();
  // One switch stands for music and effects together: its handler sets both, while the music
  // setting alone decides how it is shown here.
  const bool music = sound == nullptr || sound->IsMusicOn();
  if (sfxToggle != nullptr) sfxToggle->Set(music, false);
  ShowSwitch(kSoundSwitch, music);
  ShowSwitch(kBrickPassSwitch, Account::Instance()->m_state_brickpass_possible);
  Reactivate(node());
  // Kept for the interstitial rule, which needs the stage and the mode when the confirm box is
  // accepted.
  m_stagenum = stagenum;
  _gamemode = gamemode;
  if (Game* game = Game::instance) game->ChangePanelStopMode();
  StartRoutine(StartEnabled());
  TimeManager::Instance()->Pause();
  // Records that this menu owes one Resume; ReleasePause pays it.
  holds_pause_ = true;
  return true;
}

zv::Routine GamePausePanel::StartEnabled() {
  // The menu is put at its start position at once, so it cannot be seen in its old place before
  // the tween moves it.
  if (m_pausegroup != nullptr) m_pausegroup->set_local_position({0, kMenuStartY, 0});
  Slide(m_MainPopupObj_TP, {0, kMenuStartY, 0}, {0, 0, 0});
  // Real time, because Open pauses the game right after starting this routine.
  co_await zv::WaitRealtime{kConfirmDelay};
  Reactivate(m_pausegroup);
}

void GamePausePanel::SetCallback(PanelCallback cb) {
  callback = std::move(cb);
  // Yes is the answer unless the confirm box replaces it, so a plain Close reports Yes.
  result = MessageBox::ResultType::Yes;
}

// The pause is given back before the callback runs, so the callback finds the game's time already
// released. Close2 comes last, as the callback may do away with the menu.
bool GamePausePanel::Close() {
  if (!Panel::Close()) return false;
  ReleasePause();
  Close2();
  return true;
}

void GamePausePanel::Close2() {
  // The callback is moved out and the member cleared before the call, so closing again from inside
  // it, or later, cannot answer twice. A node under destruction gives no answer.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
}

// Close and OnDestroy both come here; the flag lets only the first of them resume, keeping one
// Resume for each Pause.
void GamePausePanel::ReleasePause() {
  if (!holds_pause_) return;
  holds_pause_ = false;
  TimeManager::Instance()->Resume();
}

// Covers a menu destroyed without Close, as can happen after the confirm box, which answers
// without releasing the pause.
void GamePausePanel::OnDestroy() {
  Panel::OnDestroy();
  ReleasePause();
}

void GamePausePanel::OnClickResume() {
  if (!isOpened) return;
  Close();
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
}

// Only turns the toggle; the sound settings are changed in the handler that Awake adds.
void GamePausePanel::OnClickMusic() {
  if (sfxToggle != nullptr) sfxToggle->Set(!sfxToggle->value);
}

void GamePausePanel::OnClickBrickPass() {
  Account& account = *Account::Instance();
  // Read before the flip, so the event names the new state: a setting that is on logs
  // BrickPass_Off.
  Log(account.m_state_brickpass_possible ? "BrickPass_Off" : "BrickPass_On");
  account.m_state_brickpass_possible = !account.m_state_brickpass_possible;
  ShowSwitch(kBrickPassSwitch, account.m_state_brickpass_possible);
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  SaveDataUtility::Save();
}

void GamePausePanel::OnClickHelp() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const auto& open = CurrentPlayScreens().open_help;
  zv::Ref<GamePausePanel> self(this);
  Panel* help = open ? open([self](MessageBox::ResultType) {
    if (GamePausePanel* me = self.get()) me->ishelppanel_on = false;
  })
                     : nullptr;
  // With no help to show the back key must still reach the menu.
  if (help == nullptr) return;
  gameHelpPanel = help;
  if (Game* game = Game::instance) game->gameHelpPanel = help;
  ishelppanel_on = true;
}

// Returns true only when there was a help panel to close, so the caller can tell whether the
// request was used up. The flag is cleared first, and the help's own callback merely clears it
// again.
bool GamePausePanel::HelpClose() {
  if (!ishelppanel_on) return false;
  ishelppanel_on = false;
  if (gameHelpPanel != nullptr) gameHelpPanel->Close();
  return true;
}

void GamePausePanel::OnClickRestart() {
  if (isOpened) AskConfirm(ClickType::Restart, "failtoretry");
}

void GamePausePanel::OnClickHome() {
  if (isOpened) AskConfirm(ClickType::Home, "failtomain");
}

// Shared by Restart and Home, which differ only in the text key and in the type kept for
// OnClickHome_Popup. OK and Cancel stay disabled until StartEnabled2 has waited, so a quick second
// tap cannot answer a box that is still sliding in.
void GamePausePanel::AskConfirm(ClickType type, const char* key) {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  m_smallpopup_on = true;
  if (m_PopupObj != nullptr) m_PopupObj->SetActive(true);
  if (body_local != nullptr) {
    body_local->key = key;
    body_local->ReflashLocalize();
  }
  Fade(m_PopupObj_TA, 0.0f, 1.0f);
  Slide(m_PopupObj_TP, {kConfirmAsideX, 0, 0}, {0, 0, 0});
  if (m_ok_col != nullptr) m_ok_col->SetEnabled(false);
  if (m_cancle_col != nullptr) m_cancle_col->SetEnabled(false);
  StartRoutine(StartEnabled2());
  clicktype = type;
}

zv::Routine GamePausePanel::StartEnabled2() {
  co_await zv::WaitRealtime{kConfirmDelay};
  Reactivate(m_pauseexitgroup);
  if (m_ok_col != nullptr) m_ok_col->SetEnabled(true);
  if (m_cancle_col != nullptr) m_cancle_col->SetEnabled(true);
}

void GamePausePanel::OnClickHomeC_Popup() {
  // Cancel is ignored while the box is still coming in.
  if (m_cancle_col != nullptr && !m_cancle_col->is_enabled()) return;
  Fade(m_PopupObj_TA, 1.0f, 0.0f);
  Slide(m_PopupObj_TP, {0, 0, 0}, {kConfirmAsideX, 0, 0});
  m_smallpopup_on = false;
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  StartRoutine(HideConfirmAfterFade());
}

zv::Routine GamePausePanel::HideConfirmAfterFade() {
  // Waits as long as the fade lasts, or not at all without a tween. The flag is read after the
  // wait, so a box raised again in the meantime is not hidden.
  co_await zv::WaitRealtime{m_PopupObj_TA != nullptr ? m_PopupObj_TA->duration : 0.0f};
  // A faded-out box would still take the presses meant for the menu below it.
  if (!m_smallpopup_on && m_PopupObj != nullptr) m_PopupObj->SetActive(false);
}

// Returns true even if Cancel is still disabled: the request is used up, but the box stays until
// it is asked again.
bool GamePausePanel::SmallPopupClose() {
  if (!m_smallpopup_on) return false;
  OnClickHomeC_Popup();
  return true;
}

void GamePausePanel::OnClickHome_Popup() {
  // The flag also turns away an OK pressed while a cancelled box fades out, and clearing it below
  // makes a second press do nothing.
  if (!m_smallpopup_on || (m_ok_col != nullptr && !m_ok_col->is_enabled())) return;
  m_smallpopup_on = false;
  AdMgr& ads = *AdMgr::Instance();
  ads.Destroy_Squarebanner();
  if (Game* game = Game::instance) game->m_LastFaceStart();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const bool home = clicktype == ClickType::Home;
  Account& account = *Account::Instance();
  // With m_adfreebuy set the rule is not even consulted. Otherwise the kind of leave goes in: a
  // confirmed Restart passes PauseRestart and later answers StageReStart.
  if (!account.m_adfreebuy &&
      CountTowardInterstitial(account, home ? ClearLeave::PauseHome : ClearLeave::PauseRestart,
                              _gamemode, m_stagenum))
    ads.ShowInterstitial_Ad(nullptr);
  result = home ? MessageBox::ResultType::StageHome : MessageBox::ResultType::StageReStart;
  // Close2 and not Close: the answer goes out while the menu is still open and holding the pause,
  // which ends with a later Close or with OnDestroy.
  Close2();
}
