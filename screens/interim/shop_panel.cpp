// Interim in-play shop: the template "Panel_Shop" as a plain popup on any tab, made once per
// play scene and reopened after.
#include "play/game.h"
#include "screens/interim/interim_popup.h"
#include "screens/play_screen_openers.h"

Panel* OpenPlayShop(int /*tab*/, PanelCallback done) {
  Panel* built = Game::instance != nullptr ? Game::instance->ShopPanel : nullptr;
  return OpenInterimPopup(built, "Panel_Shop", std::move(done));
}
