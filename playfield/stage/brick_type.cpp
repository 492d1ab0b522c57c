/*
 * Turns the text of a map cell into a brick kind and a kind back into its name. Both directions
 * search one table, so a name that is written is also one that can be read. A number takes its own
 * path and is not checked against the table; whether a kind may stand in a map is left to
 * IsMapCellKind.
 */
#include "playfield/stage/brick_type.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

// The first match wins in both directions, so names and values must each stay unique. A new kind
// needs a row here and a larger array size; with a size above the row count, the spare rows would
// pair an empty name with None.
constexpr std::array<std::pair<std::string_view, BrickType>, 33> kNames = {{
    {"None", BrickType::None},
    {"Normal", BrickType::Normal},
    {"Triangle_RB", BrickType::Triangle_RB},
    {"Triangle_LB", BrickType::Triangle_LB},
    {"Triangle_LT", BrickType::Triangle_LT},
    {"Triangle_RT", BrickType::Triangle_RT},
    {"HorizontalBomb", BrickType::HorizontalBomb},
    {"VerticalBomb", BrickType::VerticalBomb},
    {"SurroundBomb", BrickType::SurroundBomb},
    {"HoriVerticalBomb", BrickType::HoriVerticalBomb},
    {"TurnChange", BrickType::TurnChange},
    {"NMNormal", BrickType::NMNormal},
    {"NMTriangle_RB", BrickType::NMTriangle_RB},
    {"NMTriangle_LB", BrickType::NMTriangle_LB},
    {"NMTriangle_LT", BrickType::NMTriangle_LT},
    {"NMTriangle_RT", BrickType::NMTriangle_RT},
    {"NMNormal_ND", BrickType::NMNormal_ND},
    {"NMTriangle_RB_ND", BrickType::NMTriangle_RB_ND},
    {"NMTriangle_LB_ND", BrickType::NMTriangle_LB_ND},
    {"NMTriangle_LT_ND", BrickType::NMTriangle_LT_ND},
    {"NMTriangle_RT_ND", BrickType::NMTriangle_RT_ND},
    {"TurnChange_NM", BrickType::TurnChange_NM},
    {"TurnChange_Close", BrickType::TurnChange_Close},
    {"TurnChange_NM_Close", BrickType::TurnChange_NM_Close},
    {"NormalHp2", BrickType::NormalHp2},
    {"NormalBonus", BrickType::NormalBonus},
    {"BrickWall", BrickType::BrickWall},
    {"Count", BrickType::Count},
    {"ItemPlus1", BrickType::ItemPlus1},
    {"HorizontalDamage", BrickType::HorizontalDamage},
    {"VerticalDamage", BrickType::VerticalDamage},
    {"HoriVerticalDamage", BrickType::HoriVerticalDamage},
    {"Spread", BrickType::Spread},
}};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<BrickType> ParseBrickType(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (s.empty()) return std::nullopt;
  const char first = s.front();
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    std::string_view digits = s;
    // std::from_chars takes a minus sign but no plus, so the plus is dropped first: "+7" is read
    // as 7.
    if (first == '+') digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: "12a" stops at the a and gives none, as do a lone sign and a
    // number beyond int32_t.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      return std::nullopt;
    }
    return static_cast<BrickType>(value);
  }
  for (const auto& [name, type] : kNames) {
    if (name == s) return type;
  }
  return std::nullopt;
}

std::string_view BrickTypeName(BrickType type) {
  for (const auto& [name, value] : kNames) {
    if (value == type) return name;
  }
  return {};
}
