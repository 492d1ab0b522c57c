/*
 * Builds board cell records from a brick kind and its data. The longer constructor delegates to
 * the shorter one, and the text forms reach both through the throwing parser.
 */
#include "playfield/stage/state_in.h"

#include <string>

BrickTypeParseError::BrickTypeParseError(std::string_view text)
    : std::invalid_argument("not a brick kind: \"" + std::string(text) + "\"") {}

BrickType ParseBrickTypeOrThrow(std::string_view text) {
  const auto type = ParseBrickType(text);
  // A text that does not parse ends construction here, so no record with a made-up kind comes into
  // being.
  if (!type) throw BrickTypeParseError(text);
  return *type;
}

// The position is stored twice, in brickpos and in brickpos_x and brickpos_y; code that moves a
// cell has to update both. The line and colour keep their defaults.
StateIn::StateIn(BrickType kind, int32_t hp_, float x, float y, bool reverse, int32_t sprite_num,
                 bool wall, float global_y, zv::Ref<Brick> brick, zv::Ref<Item> item, int32_t width,
                 int32_t height)
    : bricktype(kind),
      hp(hp_),
      brickpos(x, y),
      multi_x(width),
      multi_y(height),
      reverse_onoff(reverse),
      bricksprite_num(sprite_num),
      belongwall(wall),
      brickpos_x(x),
      brickpos_y(y),
      brickglobalpos_y(global_y),
      brickdata(std::move(brick)),
      itemdata(std::move(item)) {}

StateIn::StateIn(BrickType kind, int32_t hp_, float x, float y, int16_t line, bool reverse,
                 int32_t sprite_num, bool wall, zv::Color color, float global_y,
                 zv::Ref<Brick> brick, zv::Ref<Item> item, int32_t width, int32_t height)
    : StateIn(kind, hp_, x, y, reverse, sprite_num, wall, global_y, std::move(brick),
              std::move(item), width, height) {
  currentline = line;
  before_color = color;
}
