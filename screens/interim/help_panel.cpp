// Interim in-play help: the template "Panel_Help" as a plain popup, made once per play scene
// and reopened after.
#include "play/game.h"
#include "screens/interim/interim_popup.h"
#include "screens/play_screen_openers.h"

Panel* OpenPlayHelp(PanelCallback done) {
  Panel* built = Game::instance != nullptr ? Game::instance->gameHelpPanel : nullptr;
  return OpenInterimPopup(built, "Panel_Help", std::move(done));
}
