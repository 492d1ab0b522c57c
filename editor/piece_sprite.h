#pragma once
// The sprites a grid cell's piece can show; the sprite (with the turn for triangles) decides
// what the cell records in a snapshot and a map text.
#include <cstdint>
#include <optional>
#include <string_view>

enum class PieceSprite : uint8_t {
  brick_1,          // square
  brick_1_1,        // triangle
  brick_8,          // doubled square
  brick_8_1,        // doubled triangle
  brick_5,          // bonus square
  Bluishgreen_A01,  // bluish-green square
  brick_lock_6,     // NM square
  brick_lock_6_1,   // NM triangle
  brick_lock_0,     // ND square
  brick_lock_0_1,   // ND triangle
  brick_item_A_1,   // vertical bomb
  brick_item_A_2,   // horizontal bomb
  brick_item_A_3,   // cross bomb
  brick_item_A_4,   // surround bomb
  brick_Y_1,        // closed turn-change brick
  brick_Y_2,        // turn-change brick
  brick_Y_3,        // NM closed turn-change brick
  brick_Y_4,        // NM turn-change brick
  item_plus1,       // +1 ball item
  item_1,           // vertical line item
  item_2,           // horizontal line item
  item_3,           // cross line item
  item_4,           // spread item
  Huddle,           // wall
  GageStar,         // star
  LengthAttack,     // column attack
  BreadthAttack,    // row attack
};

std::string_view PieceSpriteName(PieceSprite sprite);
std::optional<PieceSprite> PieceSpriteFromName(std::string_view name);
