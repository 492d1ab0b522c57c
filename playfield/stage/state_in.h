#pragma once
// One board cell as read from a stage map, kept in a board snapshot or restored on resume.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "playfield/stage/brick_type.h"

class Brick;
class Item;

// Raised by the record constructors when a kind text is neither a member name nor a number.
class BrickTypeParseError : public std::invalid_argument {
 public:
  explicit BrickTypeParseError(std::string_view text);
};

// The kind text parsed as a BrickType, or BrickTypeParseError.
BrickType ParseBrickTypeOrThrow(std::string_view text);

struct StateIn {
  BrickType bricktype = BrickType::None;
  int32_t hp = 0;
  zv::Vec2 brickpos;
  int32_t multi_x = 1;
  int32_t multi_y = 1;
  int16_t currentline = 0;
  bool reverse_onoff = false;
  int32_t bricksprite_num = 0;
  bool belongwall = false;
  float brickpos_x = 0.0f;
  float brickpos_y = 0.0f;
  zv::Color before_color{0.0f, 0.0f, 0.0f, 0.0f};
  float brickglobalpos_y = 0.0f;
  zv::Ref<Brick> brickdata;
  zv::Ref<Item> itemdata;

  // Empty form: every field zero or none, the cell 1 by 1.
  StateIn() = default;

  // Map and item form.
  StateIn(BrickType kind, int32_t hp, float x, float y, bool reverse_onoff, int32_t sprite_num,
          bool belongwall, float global_y, zv::Ref<Brick> brick, zv::Ref<Item> item, int32_t width,
          int32_t height);
  StateIn(std::string_view kind, int32_t hp, float x, float y, bool reverse_onoff,
          int32_t sprite_num, bool belongwall, float global_y, zv::Ref<Brick> brick,
          zv::Ref<Item> item, int32_t width, int32_t height)
      : StateIn(ParseBrickTypeOrThrow(kind), hp, x, y, reverse_onoff, sprite_num, belongwall,
                global_y, std::move(brick), std::move(item), width, height) {}

  // Snapshot form: as the map form, plus the line number and the body colour.
  StateIn(BrickType kind, int32_t hp, float x, float y, int16_t line, bool reverse_onoff,
          int32_t sprite_num, bool belongwall, zv::Color color, float global_y,
          zv::Ref<Brick> brick, zv::Ref<Item> item, int32_t width, int32_t height);
  StateIn(std::string_view kind, int32_t hp, float x, float y, int16_t line, bool reverse_onoff,
          int32_t sprite_num, bool belongwall, zv::Color color, float global_y,
          zv::Ref<Brick> brick, zv::Ref<Item> item, int32_t width, int32_t height)
      : StateIn(ParseBrickTypeOrThrow(kind), hp, x, y, line, reverse_onoff, sprite_num, belongwall,
                color, global_y, std::move(brick), std::move(item), width, height) {}
};
