#pragma once
// The cover shown while the game waits for the network (template "loading"). It never opens
// itself, and the back key cannot dismiss it; while it is open the player record says so.
#include "core/panel.h"

class LoadingPanel : public Panel {
 public:
  void Start() override {}
  bool Open() override;
  bool Close() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }
};
