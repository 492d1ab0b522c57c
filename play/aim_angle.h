#pragma once
// The aim as an angle in degrees about the axis out of the screen, counter-clockwise from
// straight up, in [0, 360): 0 is up, 90 left, 270 right. The launcher never aims more than
// 83 degrees either side of up.
#include "platform/engine/math.h"
#include "playfield/board/aim_direction.h"

inline constexpr float kAimLimitDegrees = 83.0f;

// The angle of a drag vector (from the launcher to the pointer).
float AimAngleOfDrag(zv::Vec2 d);
// The angle from the aiming bar: the knob's x against the bar's half-width g. The bar gives
// 85 degrees at its ends, so its outer part saturates at the limit.
float AimAngleOfBar(float x, float g);
// The angle kept within the limit either side of up.
float ClampAimAngle(float a);
