/*
 * Holds the editor's cell data, with constructors that all funnel into the one taking a BrickType.
 * The text forms parse the kind first and throw BrickTypeParseError when it is not one, so a bad
 * map cell yields no record.
 */
#pragma once
// The level editor's grid record: one cell of a grid snapshot or of a loaded map.
#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/state_in.h"

struct StateIn_Map {
  BrickType bricktype = BrickType::None;
  int32_t hp = 0;
  zv::Vec2 brickpos;
  int32_t multi_x = 1;
  int32_t multi_y = 1;
  int16_t currentline = 0;
  int32_t temphp2 = 0;  // 2 marks a doubled piece
  float brickpos_x = 0.0f;
  float brickpos_y = 0.0f;

  StateIn_Map() = default;
  // Writes x and y to both brickpos and the separate floats, which must stay equal; currentline
  // stays 0.
  StateIn_Map(BrickType kind, int32_t hp_, float x, float y, int32_t temphp2_, int32_t multi_x_,
              int32_t multi_y_)
      : bricktype(kind),
        hp(hp_),
        brickpos(x, y),
        multi_x(multi_x_),
        multi_y(multi_y_),
        temphp2(temphp2_),
        brickpos_x(x),
        brickpos_y(y) {}
  StateIn_Map(std::string_view kind, int32_t hp_, float x, float y, int32_t temphp2_,
              int32_t multi_x_, int32_t multi_y_)
      : StateIn_Map(ParseBrickTypeOrThrow(kind), hp_, x, y, temphp2_, multi_x_, multi_y_) {}
  StateIn_Map(std::string_view kind, int32_t hp_, float x, float y, int16_t line, int32_t temphp2_,
              int32_t multi_x_, int32_t multi_y_)
      : StateIn_Map(ParseBrickTypeOrThrow(kind), hp_, x, y, temphp2_, multi_x_, multi_y_) {
    // Set in the body because a delegating constructor cannot initialize members of its own.
    currentline = line;
  }
};
