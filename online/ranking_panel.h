#pragma once
// Base of the ranking screens: each answers its opener's callback once with `result` when it
// closes (its close button, the back key or its opener), and never while its scene takes it
// down, since the opener may be gone by then.
#include "core/panel.h"
#include "online/ranking_screen_parts.h"

class RankingPanel : public Panel {
 public:
  RankingScreenCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;

  // Stores the callback and presets the answer Yes.
  void SetCallback(RankingScreenCallback callback_);
  bool Close() override;
  // The close button: an open screen closes, with the cancel sound.
  void OnClickResume();

 protected:
  // Runs when the screen did close, before the callback.
  virtual void OnClosed() {}
};
