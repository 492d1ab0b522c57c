/*
 * Builds the introduction from its template and reports its confirmation. The button leads to
 * OnClickOk, which closes the panel first and then calls the callback with Ok.
 */
#include "screens/interim/game_popup_pass_navi_panel.h"

#include "core/panel_utility.h"
#include "platform/engine/node.h"
#include "screens/interim/interim_ui.h"
#include "screens/play_screen_openers.h"

BrickPassIntroScreen* OpenBrickPassIntro() {
  return PanelUtility::CreatePanel<GamePopupPassNaviPanel>("Panel_Message_brickpass");
}

void GamePopupPassNaviPanel::Awake() {
  Panel::Awake();
  zv::Ref<GamePopupPassNaviPanel> self(this);
  interim_ui::OnClick(node(), "Group_Content/Button_Ok", [self]() {
    if (self) self->OnClickOk();
  });
}

void GamePopupPassNaviPanel::SetCallback(PanelCallback callback) {
  callback_ = std::move(callback);
  result_ = MessageBox::ResultType::Yes;
}

void GamePopupPassNaviPanel::OnClickOk() {
  if (!isOpened || answered_) return;
  answered_ = true;
  result_ = MessageBox::ResultType::Ok;
  Close();
  PanelCallback cb = std::move(callback_);
  // Cleared before the call, so a callback that sets a new one keeps it.
  callback_ = nullptr;
  if (cb) cb(result_);
}
