#pragma once
// Fixes the frame rate at 60 with vertical sync off, and applies it again when the app
// regains focus or comes back from the background.
#include "platform/engine/engine.h"

class FrameSync60_OptionA_Boot : public zv::Component {
 public:
  bool reapplyOnFocus = true;

  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void Deserialize(zv::FieldReader& fields) override;
  void Apply();
};
