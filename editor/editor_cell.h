#pragma once
// One cell of the editor's grid as plain data: the piece code, the piece sprite with its turn
// and size, and the hit-point label.
#include <cstdint>

#include "editor/piece_sprite.h"

// Piece codes (the cell's BlockType), as the tools and the generator set and read them.
namespace piece {
constexpr int kNew = 0;
constexpr int kEmpty = 1;
constexpr int kSquare = 2;
constexpr int kDoubleSquare = 3;
constexpr int kTriangle = 4;
constexpr int kItem = 5;  // line and spread items
constexpr int kBomb = 6;
constexpr int kTurnChange = 7;
constexpr int kTurnChangeClose = 8;
constexpr int kTurnChangeNM = 9;
constexpr int kTurnChangeNMClose = 10;
constexpr int kNMSquare = 15;
constexpr int kNMTriangle = 16;
constexpr int kNDSquare = 17;
constexpr int kNDTriangle = 18;
constexpr int kPlusItem = 19;
constexpr int kBonusSquare = 20;
}  // namespace piece

enum class LabelColor : uint8_t { White, Green, Black };

constexpr int kBlockSize = 60;  // piece size of bricks
constexpr int kItemSize = 44;   // piece size of items

struct EditorCell {
  int BlockType = piece::kNew;
  bool piece_shown = false;  // a cell is empty when its piece is hidden
  PieceSprite sprite = PieceSprite::brick_1;
  int turn = 0;  // degrees counter-clockwise in the plane of the screen
  int width = kBlockSize;
  int height = kBlockSize;
  int raise = 0;  // units above the cell's centre (a wall taller than one row)
  bool label_shown = false;
  int label = 1;  // the hit-point label's number
  LabelColor label_color = LabelColor::White;

  bool operator==(const EditorCell&) const = default;
};
