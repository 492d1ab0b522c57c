#include "menus/menu_registration.h"

#include "menus/achieve_ment_panel.h"
#include "menus/game_language_panel.h"
#include "menus/game_setting_panel.h"
#include "platform/engine/component_types.h"

void RegisterMenuComponents(zv::ComponentTypes& types) {
  types.Register<GameSettingPanel>("GameSettingPanel");
  types.Register<GameLanguagePanel>("GameLanguagePanel");
  types.Register<AchieveMentPanel>("AchieveMentPanel");
}
