#pragma once
// Base of every screen and popup. Open runs the panel's play-once tweens forward and puts it
// on the panel stack; Close runs them backward, takes it off the stack and hides it once they
// are over (measured in real time, so a panel closed during a pause still hides).
// Lifecycle hooks: Awake gathers the tweens (creation), Start opens (first frame), OnDestroy
// closes an open panel unless the app is quitting.
#include <vector>

#include "core/message_box.h"
#include "platform/engine/engine.h"
#include "platform/ui/tween.h"

// What the device back key does while a panel is on top.
enum class BackKeyAction { Close, Ignore, Custom };

class Panel : public zv::Component {
 public:
  std::vector<zv::Ref<zv::Tweener>> oncePlayTweeners;
  float tweenDuration = 0.0f;
  bool isOpened = false;
  bool isApplicationQuitting = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void ApplyLanguage() {}
  virtual bool Open();
  virtual bool Close();
  virtual void OnSetFocus(bool /*value*/) {}
  virtual void InternalClose();
  virtual void GatherOncePlayTweeners();

  float GetTweenDuration() const { return tweenDuration; }
  zv::Routine CloseAfterDelay(float delay);

  // The lobby, the play-scene menus and the loading cover ignore the back key here; a few
  // screens answer it themselves (OnBackKey); every other panel closes.
  virtual BackKeyAction back_key_action() const { return BackKeyAction::Close; }
  virtual void OnBackKey() {}

 private:
  bool opened_or_closed_ = false;  // the first-frame open is for panels nobody opened yet
};
