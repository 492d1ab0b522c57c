#pragma once
// The help and the shop as the play scene opens them. The screens layer registers its own;
// until it does, each is built from its UI template when there is one, and a missing template
// shows the coming-soon message and opens nothing.
#include <functional>

#include "play/interim_screens.h"

class Panel;

struct PlayScreens {
  // Opens the help on page 1; `done` gets Yes once when it closes. Null when nothing opened.
  std::function<Panel*(PanelCallback done)> open_help;
  // Opens the shop on `tab` (1 carat, 3 ball skins); `done` gets Yes once when it closes.
  std::function<Panel*(int tab, PanelCallback done)> open_shop;
};

PlayScreens& CurrentPlayScreens();
