#pragma once
// One scale between the play scene's UI units and its world units.
//
// The play scene's camera shows the 1280-unit reference height as 2 world units (y from -1 to
// 1), so the scene's UI root is scaled by 2 / 1280: one world unit is 640 UI units and a board
// cell of 64 UI units is 0.1 world units. Everything the board does in world units is given
// in these units as is: the ball step BALL_SPEED (0.038), the ball radii (BALL_RADIUS_18 0.01875
// and the rest), the launch spacing BALL_FIRE_CYCLE, and the distances of the "+1" icon's
// flight home. Widget sizes, node positions under the UI root and collider shapes in templates
// are UI units; the root's scale turns them into world units.
#include "platform/engine/math.h"
#include "playfield/stage/board_geometry.h"

constexpr float kReferenceScreenHeight = 1280.0f;                                    // UI units
constexpr float kWorldScreenHeight = 2.0f;                                           // world units
constexpr float kUiUnitsPerWorldUnit = kReferenceScreenHeight / kWorldScreenHeight;  // 640
// Scale of the play scene's UI root node.
constexpr float kWorldUnitsPerUiUnit = kWorldScreenHeight / kReferenceScreenHeight;  // 1/640
// A board cell in world units.
constexpr float kCellWorldSize = BRICK_WIDTH * kWorldUnitsPerUiUnit;  // 0.1

constexpr float UiToWorld(float ui_units) {
  return ui_units * kWorldUnitsPerUiUnit;
}
constexpr float WorldToUi(float world_units) {
  return world_units * kUiUnitsPerWorldUnit;
}
