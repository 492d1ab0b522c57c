#pragma once
// The 11-column board: cell size, visible rows and where a map cell sits inside the board.
#include "platform/engine/math.h"

constexpr int BOARD_COLUMN_COUNT = 11;
constexpr int BOARD_ROW_COUNT = 13;
constexpr float BRICK_WIDTH = 64.0f;
constexpr float BRICK_HEIGHT = 64.0f;
// Rows 0 to 6 (local y at or below this) are shown when a stage starts.
constexpr float kStartVisibleTopY = -86.0f;

// Local position in the board of the cell in column c (0 to 10) and map row r (0 at the bottom).
constexpr zv::Vec2 CellLocalPosition(int column, int row) {
  return {BRICK_WIDTH * static_cast<float>(column) + 14.0f,
          BRICK_HEIGHT * static_cast<float>(row) - 470.0f};
}

constexpr bool IsRowVisibleAtStart(int row) {
  return CellLocalPosition(0, row).y <= kStartVisibleTopY;
}
