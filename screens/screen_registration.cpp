/*
 * Ties the screen classes to the type names that templates use, so this has to run before a
 * template naming one of them is built.
 */
#include "screens/screen_registration.h"

#include "platform/engine/component_types.h"
#include "screens/game_clear_panel.h"
#include "screens/game_pause_panel.h"
#include "screens/game_popup_cloud_panel.h"
#include "screens/game_popup_continue_panel.h"
#include "screens/game_popup_panel.h"
#include "screens/game_popup_pass_navi_panel.h"
#include "screens/game_popup_purchase_panel.h"
#include "screens/game_result_panel.h"
#include "screens/reward_obj.h"
#include "screens/shop_panel.h"

void RegisterScreenComponents(zv::ComponentTypes& types) {
  // The string is the key a template's component name is matched against, so renaming a class must
  // not change it; a new screen needs its own line here.
  types.Register<GamePausePanel>("GamePausePanel");
  types.Register<GameClearPanel>("GameClearPanel");
  types.Register<GameResultPanel>("GameResultPanel");
  types.Register<GamePopupPassNaviPanel>("GamePopupPassNaviPanel");
  types.Register<GamePopupPanel>("GamePopupPanel");
  types.Register<GamePopupCloudPanel>("GamePopupCloudPanel");
  types.Register<GamePopupPurchasePanel>("GamePopupPurchasePanel");
  types.Register<RewardObj>("RewardObj");
  types.Register<ShopPanel>("ShopPanel");
  types.Register<GamePopupContinuePanel>("GamePopupContinuePanel");
}
