#pragma once
// The kinds of a board item and how map item codes turn into them.
#include <cstdint>

#include "playfield/stage/brick_type.h"

enum class ItemType : int32_t {
  None = 0,
  Ball = 1,
  Spread = 2,
  HorizontalDamage = 3,
  VerticalDamage = 4,
  HoriVerticalDamage = 5,
  Count = 6,
};

// 101 Ball, 102 HorizontalDamage, 103 VerticalDamage, 104 HoriVerticalDamage, 105 Spread;
// None for every other kind.
constexpr ItemType ItemTypeFromMapCode(BrickType code) {
  switch (code) {
    case BrickType::ItemPlus1:
      return ItemType::Ball;
    case BrickType::HorizontalDamage:
      return ItemType::HorizontalDamage;
    case BrickType::VerticalDamage:
      return ItemType::VerticalDamage;
    case BrickType::HoriVerticalDamage:
      return ItemType::HoriVerticalDamage;
    case BrickType::Spread:
      return ItemType::Spread;
    default:
      return ItemType::None;
  }
}
