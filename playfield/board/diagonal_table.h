#pragma once
// When two bricks that touch only at a corner are hit at once, whether the contact is one
// combined hit depends on the corner and the two bricks' shapes. This is that decision as data:
// one row per corner and shape pair, with the pair test to run, whether the rebound weights
// the two reflections, and the quadrant of the corner that rules the combination out without
// a test when both contact centroids lie strictly inside it.
#include <cstdint>
#include <span>

// The corners of brick 1's box, numbered as the nearest-corner search numbers them.
enum class BoxCorner : uint8_t { TopLeft = 1, BottomLeft = 2, TopRight = 3, BottomRight = 4 };

// Quadrants around a point, numbered as CheckIsBallBackGround numbers them; None: never skip.
enum class Quadrant : uint8_t { None = 0, UpLeft = 1, UpRight = 2, DownRight = 3, DownLeft = 4 };

enum class DiagonalTest : uint8_t {
  Near,  // CheckGroup_Point_XY2
  Far,   // CheckGroup_Point_XY3
};

struct DiagonalRule {
  BoxCorner corner;
  uint8_t shape1;  // brick 1's shape digit (0 square, 1 to 4 the triangles)
  uint8_t shape2;  // brick 2's
  DiagonalTest test;
  bool linegroup;  // sets diagonal_linegroup beside diagonal_group
  Quadrant skip;
};

// Every row of the table; a corner and shape pair not listed is never combined.
std::span<const DiagonalRule> DiagonalRules();
// The row for a corner and pair, or null.
const DiagonalRule* FindDiagonalRule(BoxCorner corner, int shape1, int shape2);

// The corner of a brick's box that its triangle leaves out: shape 1 top-right, 2 bottom-right,
// 3 bottom-left, 4 top-left. A square (0) or any other digit has none (0).
constexpr int ExcludedCorner(int shape) {
  switch (shape) {
    case 1:
      return static_cast<int>(BoxCorner::TopRight);
    case 2:
      return static_cast<int>(BoxCorner::BottomRight);
    case 3:
      return static_cast<int>(BoxCorner::BottomLeft);
    case 4:
      return static_cast<int>(BoxCorner::TopLeft);
    default:
      return 0;
  }
}
