#pragma once
// Drives the play scene's pause menu through its buttons, as a player would.
#include <string>

#include "tests/harness/harness.h"

namespace pause_menu {

inline const std::string kRoot = "Game/Panel_GamePause/";
inline const std::string kMenu = kRoot + "Group_Content/Sprite_Background/";
inline const std::string kResume = kMenu + "Button_Resume";
inline const std::string kSound = kMenu + "Button_Sound/bgmObj";
inline const std::string kBrickPass = kMenu + "Button_quickmode/bgmObj";
inline const std::string kRestart = kMenu + "Button_Restart";
inline const std::string kHome = kMenu + "Button_Home";
inline const std::string kConfirm = kRoot + "Panel_exit/Group_Content/Sprite_Background/";
inline const std::string kOk = kConfirm + "Button_ok";
inline const std::string kCancel = kConfirm + "Button_cancel";

// Frames of the menu's slide-in (and of the confirm box's delay), with some to spare.
constexpr int kSettleFrames = 40;

// Presses `path` once the menu (or the box) has come to rest.
inline bool PressSettled(Harness& h, const std::string& path) {
  h.Step(kSettleFrames);
  return h.Press(path);
}

inline bool Resume(Harness& h) {
  return PressSettled(h, kResume);
}

// Restart or Home, confirmed with OK.
inline bool Leave(Harness& h, bool home) {
  return PressSettled(h, home ? kHome : kRestart) && PressSettled(h, kOk);
}

}  // namespace pause_menu
