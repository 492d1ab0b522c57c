#pragma once
// The first scene's one component: asks the window to keep clear of the display cutout, then
// loads the version check.
#include "platform/engine/component.h"

class RenderBehindNotchSupport : public zv::Component {
 public:
  static constexpr int LAYOUT_IN_DISPLAY_CUTOUT_MODE_NEVER = 2;
  static constexpr const char* kNextScene = "Start_VersionCheck";

  void Start() override;
  void SetRenderBehindNotch();
  // Writes the held attributes back to the held window (nothing unless both are held).
  void ApplyAttributes();

  // The window's cutout mode as set here; 0 while untouched.
  int cutout_mode() const { return cutout_mode_; }
  bool applied() const { return applied_; }

 private:
  // Stand-ins of the system's window and its layout attributes.
  bool m_Window = false;
  int m_Windowattributes = 0;
  int cutout_mode_ = 0;
  bool applied_ = false;
};
