/*
 * Prepares an engine for this game: layer names, component types and the registrations of play,
 * editor and notices go in through RegisterGame, while DefaultResourceRoots picks the folders the
 * engine is built with. RunApplication asks for the roots first, to construct the engine, then
 * registers everything before it loads the first scene.
 */
#include "app/game_setup.h"

#include <cstdlib>

#include "core/core_ui.h"
#include "core/frame_sync.h"
#include "core/player_notices.h"
#include "editor/new_map_tool.h"
#include "menus/menu_registration.h"
#include "online/ranking_screens.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_system.h"
#include "play/play_registration.h"
#include "playfield/units/playfield_components.h"
#include "screens/screen_registration.h"

void RegisterGame(zv::Engine& engine) {
  // Layers the templates and the collision masks name.
  engine.layers().Define(8, "Brick");
  engine.layers().Define(9, "Wall");

  // A reference to the engine's own registry, so the calls below that take only `types` still
  // register with this engine.
  auto& types = engine.component_types();
  zv::RegisterUiComponents(types);
  zv::RegisterPhysicsComponents(types);
  RegisterCoreUi(types);
  RegisterPlayfieldComponents(types);  // after the core UI: it needs the pooled-object marker
  types.Register<FrameSync60_OptionA_Boot>("FrameSync60_OptionA_Boot");
  RegisterPlay(engine);
  RegisterEditor(engine);
  RegisterPlayerNotices(engine);
  RegisterRankingScreens(types);
  RegisterScreenComponents(types);
  RegisterMenuComponents(types);
}

std::vector<std::filesystem::path> DefaultResourceRoots() {
  // A non-empty variable replaces both folders below instead of adding to them; one that is set
  // but empty counts as unset.
  if (const char* dir = std::getenv("ZENTROVALLE_RESOURCES"); dir != nullptr && dir[0] != '\0') {
    return {std::filesystem::path(dir)};
  }
  return {std::filesystem::path(ZV_BINARY_DIR) / "resources",
          std::filesystem::path(ZV_SOURCE_DIR) / "resources"};
}
