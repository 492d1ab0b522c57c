#pragma once
// The level editor's line-copy record: one copied cell with its piece code and size.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/state_in.h"

struct StateIn_Move {
  BrickType bricktype = BrickType::None;
  int32_t hp = 0;
  zv::Vec2 brickpos;
  int32_t multi_x = 1;
  int32_t multi_y = 1;
  std::string objname;    // the cell's column number as text
  int32_t BlockType = 0;  // the editor's piece code
  int32_t width = 0;
  int32_t height = 0;

  StateIn_Move() = default;
  StateIn_Move(std::string_view kind, int32_t hp_, float x, float y, std::string_view objname_,
               int32_t block_type, int32_t width_, int32_t height_, int32_t multi_x_,
               int32_t multi_y_)
      : bricktype(ParseBrickTypeOrThrow(kind)),
        hp(hp_),
        brickpos(x, y),
        multi_x(multi_x_),
        multi_y(multi_y_),
        objname(objname_),
        BlockType(block_type),
        width(width_),
        height(height_) {}
};
