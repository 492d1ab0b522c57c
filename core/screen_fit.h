#pragma once
// How the reference screen (720 by 1280) fits the window, as the scene that is up measured it.
// The play scene and the lobby each publish theirs when they start; screens opened from
// either (the shop) read the one of the scene they are in, never a screen class.
#include <string_view>

struct ScreenFit {
  float fX = 1.0f;          // window width over 720
  float fY = 1.0f;          // window height over the reference height scaled by fX
  float fY_Reverse = 1.0f;  // 1 / fY: above 1 on windows relatively shorter than 9:16
  float movepos = 0.0f;     // vertical safe-area shift; 0 when none applies
};

struct ScreenFits {
  ScreenFit play;   // filled by the "Game" scene
  ScreenFit lobby;  // filled by the "Title" scene

  // The play scene's fit in "Game", the lobby's in every other scene.
  const ScreenFit& ForScene(std::string_view scene) const { return scene == "Game" ? play : lobby; }
};

ScreenFits& CurrentScreenFits();
// The fit of the active scene (the lobby's when no engine runs).
const ScreenFit& ActiveScreenFit();
