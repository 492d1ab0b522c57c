#include "online/ranking_panel.h"

#include "core/sound_manager.h"

void RankingPanel::SetCallback(RankingScreenCallback callback_) {
  callback = std::move(callback_);
  result = MessageBox::ResultType::Yes;
}

bool RankingPanel::Close() {
  if (!Panel::Close()) return false;
  OnClosed();
  // Cleared before the call, so an opener that reopens from its callback keeps its new one.
  RankingScreenCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void RankingPanel::OnClickResume() {
  if (!isOpened) return;
  Close();
  ranking_parts::PlayEffect(SoundManager::EffectType::sound_btn_cancel);
}
