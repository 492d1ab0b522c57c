#pragma once
// The menus' screens that screens/ opens (the end-of-play screen opens the missions panel).
// menus/ defines the openers and app/ fills the registry; an empty opener opens nothing, and
// the caller then goes on as if the player had closed the screen at once.
#include <functional>

#include "play/play_screens.h"

struct MenuScreens {
  // Opens the missions panel on the tab of what is claimable: reopens `kept` when it is a
  // missions panel, else builds one from its template. `done` gets Yes once when it closes.
  // Null when nothing opened; the caller keeps what it gets and passes it next time.
  std::function<Panel*(Panel* kept, PanelCallback done)> open_missions;
  // Builds and opens the store review request (taking the pending request); `done` gets its
  // answer once. Null when it could not be built.
  std::function<Panel*(PanelCallback done)> open_review;
};

MenuScreens& CurrentMenuScreens();
