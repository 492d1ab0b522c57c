#pragma once
// Drives the end-of-play screen, the continue offer and the brick-pass introduction through
// their buttons, as a player would: node paths below each screen's root.
#include <optional>
#include <string>

#include "core/panel.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "play/game.h"
#include "play/play_screens.h"
#include "tests/harness/harness.h"

namespace end_screens {

inline const std::string kNext = "GameClear/btn/Button_Next";
inline const std::string kReplay = "GameClear/btn/Button_RePlay";
inline const std::string kHomeWin = "GameClear/bg_win/icon";
inline const std::string kHomeLose = "GameClear/bg_lose/icon";
inline const std::string kVideo = "GameClear/btn/Button_AD";
inline const std::string kCarat = "GameClear/carat";
inline const std::string kRanking = "GameClear/mode_top2/mode_normal/ranking";
inline const std::string kMissions = "GameClear/btn/dailymission";

inline const std::string kOfferCarat = "Group_Fail/Button/Button_carat";
inline const std::string kOfferVideo = "Group_Fail/Button/Button_ads";
inline const std::string kOfferGiveUp = "Group_Fail/Button/Button_close";

inline const std::string kBrickPassOk = "Group_Content/Button_Ok";

inline std::string PathOf(const zv::Node* n) {
  std::string path = n->name();
  for (const zv::Node* p = n->parent(); p != nullptr; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// The path of `below` under the screen `screen` (one of play's screen interfaces).
template <class Screen>
std::string Below(Screen* screen, const std::string& below) {
  auto* panel = dynamic_cast<Panel*>(screen);
  return panel != nullptr ? PathOf(panel->node()) + "/" + below : std::string();
}

// Steps until the target at `path` takes presses and has come to rest (a screen sliding in
// moves it between the press and the release), at most `frames`, then presses it.
inline bool PressWhenOn(Harness& h, const std::string& path, int frames = 300) {
  std::optional<zv::Vec2> last;
  const bool on = h.WaitFor(
      [&] {
        zv::Node* n = h.Find(path);
        auto* t = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
        const std::optional<zv::Vec2> at = h.ReferenceCenter(path);
        const bool still = at && last && at->x == last->x && at->y == last->y;
        last = at;
        return t != nullptr && !t->disabled && n->active_in_hierarchy() && still;
      },
      frames);
  return on && h.Press(path);
}

// A button of the end-of-play screen of `g`, pressed once its buttons are on.
inline bool PressOnClearScreen(Harness& h, Game& g, const std::string& below) {
  return g.gameClearPanel != nullptr && PressWhenOn(h, Below(g.gameClearPanel, below));
}

inline bool PressOnOffer(Harness& h, Game& g, const std::string& below) {
  return g.gameResultPanel != nullptr && PressWhenOn(h, Below(g.gameResultPanel, below));
}

}  // namespace end_screens
