/*
 * Start sets the window's cutout mode and then loads the next scene; at API level 27 or below the
 * mode is left untouched, but the scene change still happens.
 */
#include "menus/boot/render_behind_notch_support.h"

#include "platform/engine/engine.h"
#include "platform/os/os_services.h"

void RenderBehindNotchSupport::Start() {
  SetRenderBehindNotch();
  zv::Engine::current().scenes().Load(kNextScene);
}

void RenderBehindNotchSupport::SetRenderBehindNotch() {
  // Older systems have no cutout modes.
  if (zv::OsServices::Current().ApiLevel() <= 27) return;
  m_Window = true;
  m_Windowattributes = LAYOUT_IN_DISPLAY_CUTOUT_MODE_NEVER;
  ApplyAttributes();
}

void RenderBehindNotchSupport::ApplyAttributes() {
  if (!m_Window || m_Windowattributes == 0) return;
  cutout_mode_ = m_Windowattributes;
  applied_ = true;
}
