/*
 * Resolves a message to text, takes the single pooled panel copy, places it under the scene's UI
 * root and hands it the text, button set and callback. The final line is reached only when no
 * panel was obtained.
 */
#include "core/message_box.h"

#include "core/message_box_panel.h"
#include "core/object_pool_manager.h"
#include "core/panel_utility.h"
#include "core/string_manager.h"
#include "platform/ui/ui_root.h"

void MessageBox::Awake() {
  node()->MarkPersistent();
  ObjectPoolManager::Instance()->CreatePool(kFolder, kTemplate, 1);
}

void MessageBox::Show(StringIndex message, ButtonType buttonType, Callback callback) {
  Show(StringManager::Instance()->GetString(message), buttonType, std::move(callback));
}

void MessageBox::Show(const std::string& message, ButtonType buttonType, Callback callback) {
  MessageBox::Instance();  // its pool exists from here on
  auto* pools = ObjectPoolManager::Instance();
  // A copy lost with an unloaded scene is made again, so the box keeps working.
  if (pools->LiveCount(kFolder, kTemplate) == 0) pools->CreatePool(kFolder, kTemplate, 1);
  if (zv::UiRoot* root = PanelUtility::FindUiRoot()) {
    // The pool hands out inactive copies only, so a request made while a box is showing gets null
    // and leaves that box alone.
    zv::Node* copy = pools->GetObject(kFolder, kTemplate, {0, 0, 0}, false, root->node());
    if (copy != nullptr) {
      if (auto* panel = copy->GetComponent<MessageBoxPanel>()) {
        panel->Open(message, buttonType, std::move(callback));
        return;
      }
      // Without the panel component the copy cannot show anything.
      pools->ReleaseObject(copy);
    }
  }
  if (callback) callback(ResultType::None);
}
