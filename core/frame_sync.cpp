/*
 * Writes the same two frame settings at boot and again on focus or resume, overwriting whatever
 * was set meanwhile; reapplyOnFocus gates the later writes but not the one in Awake.
 */
#include "core/frame_sync.h"

#include "platform/engine/field_reader.h"

void FrameSync60_OptionA_Boot::Awake() {
  node()->MarkPersistent();
  Apply();
}

void FrameSync60_OptionA_Boot::OnApplicationFocus(bool focused) {
  if (focused && reapplyOnFocus) Apply();
}

void FrameSync60_OptionA_Boot::OnApplicationPause(bool paused) {
  if (!paused && reapplyOnFocus) Apply();
}

void FrameSync60_OptionA_Boot::Deserialize(zv::FieldReader& fields) {
  fields.Read("reapplyOnFocus", reapplyOnFocus);
}

void FrameSync60_OptionA_Boot::Apply() {
  auto& settings = zv::Engine::current().frame_settings();
  settings.vsync_count = 0;
  settings.target_frame_rate = 60;
  settings.applied_count += 1;
}
