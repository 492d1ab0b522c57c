/*
 * Gives popups a shared way to answer and close. A button sets the result through Answer, which
 * plays the sound and calls Close; Close takes the popup off the manager and then calls the
 * callback.
 */
#include "screens/popup_panel.h"

#include "core/panel_manager.h"
#include "core/panel_parts.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"

// Yes is what the opener gets when the popup closes without a button.
void PopupPanel::SetCallback(PanelCallback callback_) {
  callback = std::move(callback_);
  result = MessageBox::ResultType::Yes;
}

bool PopupPanel::Close() {
  if (!isOpened) return false;
  // The manager lets go of the popup and isOpened turns false before the callback runs, so the
  // callback may open it again.
  PanelManager::Instance()->Pop(this);
  StopAllRoutines();
  InternalClose();
  isOpened = false;
  // Cleared before the call, so an opener reopening from its callback keeps its new one. A
  // popup going down with its scene answers nobody: the opener may be gone already.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void PopupPanel::OnClickOk() {
  Answer(MessageBox::ResultType::Ok, SoundManager::EffectType::sound_btn_nomal);
}

void PopupPanel::OnClickExit() {
  Answer(MessageBox::ResultType::Cancel, SoundManager::EffectType::sound_btn_cancel);
}

void PopupPanel::Answer(MessageBox::ResultType answer, SoundManager::EffectType sound) {
  if (!isOpened) return;
  // Set before Close, because Close passes this value to the callback.
  result = answer;
  panel_parts::PlayEffect(sound);
  Close();
}

// A null path leaves that button unbound. The handlers test the handle before use, so a press does
// nothing once it is empty.
void PopupPanel::BindButtons(const char* ok_path, const char* exit_path) {
  zv::Ref<PopupPanel> self(this);
  if (ok_path != nullptr)
    panel_parts::Click(node(), ok_path, [self]() {
      if (self) self->OnClickOk();
    });
  if (exit_path != nullptr)
    panel_parts::Click(node(), exit_path, [self]() {
      if (self) self->OnClickExit();
    });
}

zv::Label* PopupPanel::FindLabel(const char* path) const {
  zv::Node* n = node()->Find(path);
  return n != nullptr ? n->GetComponent<zv::Label>() : nullptr;
}

zv::Localize* PopupPanel::FindLocalize(const char* path) const {
  zv::Node* n = node()->Find(path);
  return n != nullptr ? n->GetComponent<zv::Localize>() : nullptr;
}

void PopupPanel::Refresh(zv::Localize* local) {
  if (local != nullptr) local->ReflashLocalize();
}

// Stores the key without refreshing the text; Refresh is the separate step for that.
void PopupPanel::SetKey(zv::Localize* local, const char* key) {
  if (local != nullptr) local->key = key;
}
