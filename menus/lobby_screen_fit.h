#pragma once
// How the 720 by 1280 reference screen fits the lobby's screen: the widths match (fX), and fY
// says how much taller (above 1) or wider (below 1) than 9:16 the screen is; fY_Reverse is its
// inverse. A fit within 0.0005 of exact snaps to 1, so a nearly 9:16 screen counts as one.
// Newer systems with a cut-off safe area fit the safe area instead and shift by movepos.
struct LobbyScreenFit {
  float fX = 1.0f;
  float fTemp = 1.0f;
  float fY = 1.0f;
  float fY_Reverse = 1.0f;
  float movepos = 0.0f;
};

// `width` and `height` are the UI's screen size, `safe_height` the safe area's height in the
// same units, `ingame_move` the record's safe-area shift.
LobbyScreenFit FitLobbyScreen(float width, float height, int api_level, float safe_height,
                              float ingame_move);
