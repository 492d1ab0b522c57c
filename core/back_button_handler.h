#pragma once
// The device back key closes the top panel, unless that panel ignores the key or answers it
// itself; with no panel open the key is left to the scene.
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

class BackButtonHandler : public zv::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  // The handler of the run. A scene with a handler loaded again brings a second one, which
  // would take the same key press and close the next panel too: it stands down.
  static inline zv::Ref<BackButtonHandler> acting_;
};
