/*
 * Asks for a store review and reports how the panel was left. Open presets the answer No, the two
 * buttons change it to Yes before they call Close, and Close passes whatever `result` holds to the
 * callback. A close that goes through neither button therefore answers No.
 */
#include "menus/game_review_panel.h"

#include "core/account.h"
#include "core/global_define.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "menus/lobby_calls.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"
#include "platform/ui/button.h"

void GameReviewPanel::Awake() {
  Panel::Awake();
  zv::Ref<GameReviewPanel> self(this);
  auto bind = [&](const char* path, void (GameReviewPanel::*action)()) {
    zv::Node* n = node()->Find(path);
    auto* target = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
    if (target == nullptr) return;
    target->on_click.push_back([self, action] {
      if (GameReviewPanel* me = self.get()) (me->*action)();
    });
  };
  bind(kStorePath, &GameReviewPanel::OnClickStore);
  bind(kExitPath, &GameReviewPanel::OnClickExit);
}

bool GameReviewPanel::Open() {
  Panel::Open();
  result = MessageBox::ResultType::No;
  Account::Instance()->_ReviewOn = false;
  return true;
}

bool GameReviewPanel::Close() {
  if (!Panel::Close()) return false;
  // Emptying the field first keeps the answer to one call, even if the callback closes or reuses
  // the panel. Nothing is answered while the node is being destroyed.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void GameReviewPanel::OnClickStore() {
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  LogLobbyEvent("btn_setting_review");
  // The mark is saved before the store opens, so it is kept even if the player never returns to
  // the app.
  Account::Instance()->m_seereview = true;
  SaveDataUtility::Save();
  zv::OsServices::Current().OpenUrl(GlobalDefine::APP_STORE_URL);
  // Close reads `result`, so it has to be set first.
  result = MessageBox::ResultType::Yes;
  Close();
}

void GameReviewPanel::OnClickExit() {
  if (!isOpened) return;
  PlayLobbySound(SoundManager::EffectType::sound_btn_cancel);
  result = MessageBox::ResultType::Yes;
  Close();
}

Panel* OpenGameReview(PanelCallback done) {
  auto* review = PanelUtility::CreatePanel<GameReviewPanel>(GameReviewPanel::kTemplate);
  if (review != nullptr) review->SetCallback(std::move(done));
  return review;
}
