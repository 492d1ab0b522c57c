/*
 * Ties each component class to the text name that templates use for it. The strings are the
 * contract: a class can be renamed freely in C++, but changing a string here means changing the
 * templates that use it.
 */
#include "core/core_ui.h"

#include "core/back_button_handler.h"
#include "core/i_scroll_bar.h"
#include "core/loading_panel.h"
#include "core/message_box_panel.h"
#include "core/object_pool_manager.h"
#include "core/panel.h"
#include "core/replace_arabic.h"
#include "core/warning_panel.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component_types.h"
#include "platform/ui/localization.h"

void RegisterCoreUi(zv::ComponentTypes& types) {
  types.Register<Panel>("Panel");
  types.Register<LoadingPanel>("LoadingPanel");
  types.Register<WarningPanel>("WarningPanel");
  types.Register<MessageBoxPanel>("MessageBoxPanel");
  types.Register<MessageBoxButton>("MessageBoxButton");
  types.Register<ReplaceArabic>("ReplaceArabic");
  types.Register<IScrollBar>("IScrollBar");
  types.Register<PooledObject>("PooledObject");
  types.Register<BackButtonHandler>("BackButtonHandler");
  types.Register<zv::AudioSource>("AudioSource");
  // The accessor returns a reference, so this assignment replaces whatever rule was held before.
  zv::Localize::apply_override() = &ReplaceArabic::ApplyLocalizedKey;
}
