#pragma once
// The brick pass: when the board's lowest unit is still high, a turn start moves the board two
// to seven cells at once, and the next volley gets more balls for it.

// The ball multiplier of a pass of `rows` rows (2 to 7); 0 for any other length.
float BrickPassBallMultiplier(int rows);

// Locked bricks that must be destroyed (kinds 11 to 15) ride down with the board while they
// are out of sight and join the wall, which does not move, when they come into view.
#include "playfield/stage/brick_type.h"
constexpr bool RidesDownUntilInView(BrickType kind) {
  return IsLockedKind(kind) && HoldsBackClear(kind);
}
