#pragma once
// Shared base of the small modal popups: they close at once (no closing tweens), answer their
// callback exactly once with `result`, and take the OK or cancel click only while open.
#include "core/panel.h"
#include "core/sound_manager.h"
#include "play/play_screens.h"

namespace zv {
class Label;
class Localize;
}  // namespace zv

class PopupPanel : public Panel {
 public:
  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;

  // Stores the callback and presets the answer the back key gives.
  void SetCallback(PanelCallback callback_);
  bool Close() override;
  virtual void OnClickOk();
  virtual void OnClickExit();

 protected:
  // Binds the two buttons (either path may be empty).
  void BindButtons(const char* ok_path, const char* exit_path);
  zv::Label* FindLabel(const char* path) const;
  zv::Localize* FindLocalize(const char* path) const;
  static void Refresh(zv::Localize* local);
  static void SetKey(zv::Localize* local, const char* key);

 private:
  void Answer(MessageBox::ResultType answer, SoundManager::EffectType sound);
};
