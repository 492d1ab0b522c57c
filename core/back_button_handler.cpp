/*
 * Keeps one handler acting for the run and, on a back key press, lets the top panel's action
 * decide what happens.
 */
#include "core/back_button_handler.h"

#include "core/panel.h"
#include "core/panel_manager.h"
#include "platform/engine/engine.h"

void BackButtonHandler::Awake() {
  if (acting_ && acting_.get() != this) {
    set_enabled(false);  // not kept: it goes with its scene
    return;
  }
  acting_ = this;
  // Keeps the node across scene changes, so later handlers find this one acting.
  node()->MarkPersistent();
}

void BackButtonHandler::Update() {
  if (!zv::Engine::current().input().back_pressed()) return;
  Panel* top = PanelManager::Instance()->Peek();
  if (top == nullptr) return;
  switch (top->back_key_action()) {
    case BackKeyAction::Ignore:
      return;
    case BackKeyAction::Custom:
      top->OnBackKey();
      return;
    case BackKeyAction::Close:
      top->Close();
      return;
  }
}
