/*
 * Converts piece sprites to their text names and back through one table indexed by the enum's
 * value.
 */
#include "editor/piece_sprite.h"

#include <array>

namespace {

// Entries must stay in PieceSprite order: brick_8 has value 2 and reads the third name.
constexpr std::array<std::string_view, 27> kNames = {
    "brick_1",         "brick_1_1",      "brick_8",        "brick_8_1",      "brick_5",
    "Bluishgreen_A01", "brick_lock_6",   "brick_lock_6_1", "brick_lock_0",   "brick_lock_0_1",
    "brick_item_A_1",  "brick_item_A_2", "brick_item_A_3", "brick_item_A_4", "brick_Y_1",
    "brick_Y_2",       "brick_Y_3",      "brick_Y_4",      "item_plus1",     "item_1",
    "item_2",          "item_3",         "item_4",         "Huddle",         "GageStar",
    "LengthAttack",    "BreadthAttack"};

}  // namespace

std::string_view PieceSpriteName(PieceSprite sprite) {
  const auto index = static_cast<size_t>(sprite);
  // A value past the table gives an empty view.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<PieceSprite> PieceSpriteFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The whole name must match, case included.
    if (kNames[i] == name) return static_cast<PieceSprite>(i);
  }
  return std::nullopt;
}
