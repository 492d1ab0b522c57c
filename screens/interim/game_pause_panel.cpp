/*
 * Stops play while the menu is up and reports how the player leaves it. Open takes one pause from
 * TimeManager and Close gives it back before the callback runs, so the receiver starts with that
 * pause released. Restart and Home also pass the interstitial rule; Resume goes straight to Close.
 */
#include "screens/interim/game_pause_panel.h"

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "online/ad_mgr.h"
#include "platform/engine/node.h"
#include "play/game.h"
#include "screens/interim/interim_ui.h"
#include "screens/interstitial_rule.h"
#include "screens/play_screen_openers.h"

using interim_ui::OnClick;
using interim_ui::SetText;

PauseMenuScreen* PauseMenuOn(zv::Node& node) {
  return node.GetComponent<GamePausePanel>();
}

void GamePausePanel::Awake() {
  Panel::Awake();
  zv::Ref<GamePausePanel> self(this);
  OnClick(node(), "Group_Content/Button_Resume", [self]() {
    if (self) self->Answer(MessageBox::ResultType::Yes);
  });
  OnClick(node(), "Group_Content/Button_Restart", [self]() {
    if (!self) return;
    // The cover must be up before Answer, since Answer closes the menu and runs the callback.
    interim_ui::LastLook();
    self->Answer(MessageBox::ResultType::StageReStart);
  });
  OnClick(node(), "Group_Content/Button_Home", [self]() {
    if (!self) return;
    interim_ui::LastLook();
    self->Answer(MessageBox::ResultType::StageHome);
  });
  OnClick(node(), "Group_Content/Button_BrickPass", [self]() {
    if (self) self->OnClickBrickPass();
  });
}

bool GamePausePanel::Open(int stagenum, int gamemode) {
  // Returns before the pause below, so a menu that is already open does not take a second one.
  if (isOpened) return false;
  stagenum_ = stagenum;
  gamemode_ = gamemode;
  if (!Panel::Open()) return false;
  SetText(node(), "Group_Content/Button_BrickPass/Label",
          Account::Instance()->m_state_brickpass_possible ? "Brick pass: on" : "Brick pass: off");
  if (Game* game = Game::instance) game->ChangePanelStopMode();
  TimeManager::Instance()->Pause();
  holds_pause_ = true;
  return true;
}

// Resets the answer to Yes, so a close without a button press reads as Resume and not as the
// answer of an earlier showing.
void GamePausePanel::SetCallback(PanelCallback callback) {
  callback_ = std::move(callback);
  result_ = MessageBox::ResultType::Yes;
}

void GamePausePanel::OnClickBrickPass() {
  Account& account = *Account::Instance();
  account.m_state_brickpass_possible = !account.m_state_brickpass_possible;
  SaveDataUtility::Save();
  SetText(node(), "Group_Content/Button_BrickPass/Label",
          account.m_state_brickpass_possible ? "Brick pass: on" : "Brick pass: off");
}

void GamePausePanel::Answer(MessageBox::ResultType result) {
  if (!isOpened) return;
  result_ = result;
  const bool home = result == MessageBox::ResultType::StageHome;
  if (home || result == MessageBox::ResultType::StageReStart) {
    AdMgr& ads = *AdMgr::Instance();
    ads.Destroy_Squarebanner();
    Account& account = *Account::Instance();
    // With m_adfreebuy set the rule is not called, so no count moves.
    if (!account.m_adfreebuy &&
        CountTowardInterstitial(account, home ? ClearLeave::PauseHome : ClearLeave::PauseRestart,
                                gamemode_, stagenum_))
      ads.ShowInterstitial_Ad(nullptr);
  }
  Close();
}

bool GamePausePanel::Close() {
  if (!Panel::Close()) return false;
  // holds_pause_ pairs one Resume with one Pause. The pause is released even when the node is
  // being destroyed and the callback is skipped.
  if (holds_pause_) {
    holds_pause_ = false;
    TimeManager::Instance()->Resume();
  }
  PanelCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback && !node()->is_destroying()) callback(result_);
  return true;
}
