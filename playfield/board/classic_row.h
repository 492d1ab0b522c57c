#pragma once
// One random row of the classic mode, drawn before it is built: the draws are made in a fixed
// order from the play scene's random source, so a seed gives the same rows everywhere.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/engine/random.h"
#include "playfield/stage/board_geometry.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/item_type.h"

struct ClassicCell {
  BrickType brick = BrickType::None;
  ItemType item = ItemType::None;
};

struct ClassicRow {
  std::array<ClassicCell, BOARD_COLUMN_COUNT> cells{};
  int ball_column = -1;
  int damage_column = -1;  // -1 unless this level gets a line-damage item
};

// Draws, in order: the extra-ball column, the line-damage column, the brick count, the brick
// columns, then column by column the line-damage kind and each brick's triangle draws. `rng`
// is the play scene's source (zv::Random) or anything with the same Range(int, int).
template <class Rng>
ClassicRow DrawClassicRow(Rng& rng, int level, bool item_level) {
  ClassicRow row;
  const int a = rng.Range(0, 11);
  int b = rng.Range(0, 11);
  if (b == a) b = (a <= 2 || (a >= 6 && a <= 8)) ? a + 2 : a - 2;
  row.ball_column = a;
  row.damage_column = item_level ? b : -1;

  const int n = rng.Range(4, 7);
  std::vector<int> chosen;
  while (static_cast<int>(chosen.size()) < n) {
    const int c = rng.Range(0, 11);
    if (c == a || std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
    if (c == b && item_level) continue;
    chosen.push_back(c);
  }
  const float triangle_chance = std::min(0.5f * static_cast<float>(level), 70.0f);
  for (int i = 0; i < BOARD_COLUMN_COUNT; ++i) {
    ClassicCell& cell = row.cells[static_cast<size_t>(i)];
    if (i == b && item_level) {
      static constexpr ItemType kDamage[3] = {ItemType::HorizontalDamage, ItemType::VerticalDamage,
                                              ItemType::HoriVerticalDamage};
      cell.item = kDamage[rng.Range(0, 3)];
    } else if (i == a) {
      cell.item = ItemType::Ball;
    } else if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) {
      const int t = rng.Range(0, 100);
      cell.brick = triangle_chance > static_cast<float>(t) ? static_cast<BrickType>(rng.Range(2, 6))
                                                           : BrickType::Normal;
    }
  }
  return row;
}
