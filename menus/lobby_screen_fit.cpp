/*
 * Works out the scale factors and shift that fit the reference layout to a screen.
 */
#include "menus/lobby_screen_fit.h"

// For example, 1080 by 2400 gives fX 1.5, fTemp 1920 and fY 1.25.
LobbyScreenFit FitLobbyScreen(float W, float H, int api_level, float S, float ingame_move) {
  LobbyScreenFit fit;
  fit.fX = W / 720.0f;
  fit.fTemp = fit.fX * 1280.0f;
  fit.fY = H / fit.fTemp;
  fit.fY_Reverse = fit.fTemp / H;
  if (fit.fY_Reverse > 1.0f && fit.fY_Reverse < 1.0005f) {
    fit.fY = 1.0f;
    fit.fY_Reverse = 1.0f;
  }
  if (api_level >= 35 && S != H && S > 0.0f) {
    fit.fY = S / fit.fTemp;
    fit.fY_Reverse = fit.fTemp / S;
    fit.movepos = ingame_move / fit.fX / fit.fY;
  }
  return fit;
}
