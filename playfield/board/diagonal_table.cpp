/*
 * Lists the cases in which two bricks meeting only at a corner may count as one combined hit. A
 * lookup by brick 1's corner and both shapes yields a rule, which tells CheckDistance_New which
 * distance test to run, which quadrant calls the combination off and whether to mark a line group.
 * The table is constant, so the pointers and spans handed out stay valid and need no release.
 */
#include "playfield/board/diagonal_table.h"

namespace {

using enum BoxCorner;
using enum Quadrant;
using enum DiagonalTest;

// Names for the linegroup flag of a rule, which ends up in the record's diagonal_linegroup.
constexpr bool kWeighted = true;
constexpr bool kPlain = false;

// A row reads: corner, shape of brick 1, shape of brick 2, test, linegroup flag, skipped quadrant.
// For TopLeft with shapes 1 and 0 the near test runs and a success marks a line group, unless both
// centroids are down and left of the corner. Shapes 0 and 0 have no row at any corner, so such a
// pair never combines diagonally.
constexpr DiagonalRule kRules[] = {
    // Brick 2 up and to the left of brick 1's top-left corner.
    {TopLeft, 0, 1, Near, kPlain, DownLeft},
    {TopLeft, 2, 1, Near, kPlain, DownLeft},
    {TopLeft, 0, 3, Near, kPlain, UpRight},
    {TopLeft, 2, 3, Near, kPlain, UpRight},
    {TopLeft, 1, 0, Near, kWeighted, DownLeft},
    {TopLeft, 1, 1, Near, kWeighted, DownLeft},
    {TopLeft, 1, 4, Near, kWeighted, DownLeft},
    {TopLeft, 1, 3, Far, kPlain, None},
    {TopLeft, 3, 1, Far, kPlain, None},
    {TopLeft, 3, 0, Far, kPlain, UpRight},
    {TopLeft, 3, 4, Far, kPlain, UpRight},
    {TopLeft, 3, 3, Near, kWeighted, UpRight},
    // Down and to the left of the bottom-left corner.
    {BottomLeft, 0, 2, Near, kPlain, UpLeft},
    {BottomLeft, 1, 0, Near, kPlain, UpLeft},
    {BottomLeft, 1, 2, Near, kPlain, UpLeft},
    {BottomLeft, 0, 4, Near, kPlain, DownRight},
    {BottomLeft, 1, 4, Near, kPlain, DownRight},
    {BottomLeft, 2, 0, Far, kPlain, UpLeft},
    {BottomLeft, 2, 3, Far, kPlain, UpLeft},
    {BottomLeft, 2, 2, Near, kWeighted, UpLeft},
    {BottomLeft, 2, 4, Far, kPlain, DownRight},
    {BottomLeft, 4, 0, Far, kPlain, DownRight},
    {BottomLeft, 4, 3, Far, kPlain, DownRight},
    {BottomLeft, 4, 2, Far, kPlain, None},
    {BottomLeft, 4, 4, Near, kWeighted, DownRight},
    // Up and to the right of the top-right corner.
    {TopRight, 0, 2, Near, kPlain, UpLeft},
    {TopRight, 3, 2, Near, kPlain, UpLeft},
    {TopRight, 0, 4, Near, kPlain, DownRight},
    {TopRight, 3, 4, Near, kPlain, DownRight},
    {TopRight, 2, 0, Far, kPlain, UpLeft},
    {TopRight, 2, 1, Far, kPlain, UpLeft},
    {TopRight, 2, 2, Near, kWeighted, UpLeft},
    {TopRight, 2, 4, Far, kPlain, DownRight},
    {TopRight, 4, 0, Far, kPlain, DownRight},
    {TopRight, 4, 1, Far, kPlain, DownRight},
    {TopRight, 4, 2, Far, kPlain, None},
    {TopRight, 4, 4, Near, kWeighted, DownRight},
    // Down and to the right of the bottom-right corner.
    {BottomRight, 0, 1, Near, kPlain, DownLeft},
    {BottomRight, 4, 0, Near, kPlain, DownLeft},
    {BottomRight, 4, 1, Near, kPlain, DownLeft},
    {BottomRight, 0, 3, Near, kPlain, UpRight},
    {BottomRight, 4, 3, Near, kPlain, UpRight},
    {BottomRight, 1, 0, Far, kPlain, DownLeft},
    {BottomRight, 1, 2, Far, kPlain, DownLeft},
    {BottomRight, 1, 1, Near, kWeighted, DownLeft},
    {BottomRight, 1, 3, Far, kPlain, None},
    {BottomRight, 3, 1, Far, kPlain, None},
    {BottomRight, 3, 0, Far, kPlain, UpRight},
    {BottomRight, 3, 2, Far, kPlain, UpRight},
    {BottomRight, 3, 3, Near, kWeighted, UpRight},
};

}  // namespace

std::span<const DiagonalRule> DiagonalRules() {
  return kRules;
}

// The order of the shapes matters: TopLeft with 0 and 3 uses the near test, with 3 and 0 the far
// one. Each key occurs once, so the order of rows does not matter; a second row with the same key
// would never be reached.
const DiagonalRule* FindDiagonalRule(BoxCorner corner, int shape1, int shape2) {
  for (const DiagonalRule& rule : kRules) {
    if (rule.corner == corner && rule.shape1 == shape1 && rule.shape2 == shape2) return &rule;
  }
  return nullptr;
}
