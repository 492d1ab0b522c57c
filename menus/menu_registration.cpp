/*
 * Ties text names to menu and boot component classes in the table that the caller passes in. One
 * function makes a fixed run of calls and keeps nothing afterwards, so the caller owns the table
 * and decides when it is filled. Each string is a lookup key on its own, apart from the class
 * name, so a renamed class still needs the string that its users ask for.
 */
#include "menus/menu_registration.h"

#include "menus/achieve_ment_panel.h"
#include "menus/c_scroll_bar_stage.h"
#include "menus/game_exit_panel.h"
#include "menus/game_help_panel.h"
#include "menus/game_language_panel.h"
#include "menus/game_review_panel.h"
#include "menus/game_setting_panel.h"
#include "menus/stage_wrap_list.h"
#include "menus/title_panel.h"
#include "platform/engine/component_types.h"

// The boot road.
#include "menus/boot/render_behind_notch_support.h"
#include "menus/boot/start_manager.h"
#include "online/admgr_ump.h"
#include "online/gdpr_manager.h"
#include "online/version_check_manager.h"

void RegisterMenuComponents(zv::ComponentTypes& types) {
  types.Register<GameSettingPanel>("GameSettingPanel");
  types.Register<GameLanguagePanel>("GameLanguagePanel");
  types.Register<AchieveMentPanel>("AchieveMentPanel");
  types.Register<TitlePanel>("TitlePanel");
  types.Register<CScrollBar_Stage>("CScrollBar_Stage");
  types.Register<StageWrapList>("StageWrapList");
  types.Register<GameExitPanel>("GameExitPanel");
  types.Register<GameHelpPanel>("GameHelpPanel");
  types.Register<GameReviewPanel>("GameReviewPanel");
  // The boot road: first scene, version check, consent and boot scene.
  types.Register<RenderBehindNotchSupport>("RenderBehindNotchSupport");
  types.Register<VersionCheckManager>("VersionCheckManager");
  types.Register<GDPRManager>("GDPRManager");
  types.Register<StartManager>("StartManager");
}
