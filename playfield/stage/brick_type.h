#pragma once
// The kinds of a stage map cell, with the item codes and the kind groups the board relies on.
#include <cstdint>
#include <optional>
#include <string_view>

enum class BrickType : int32_t {
  None = 0,
  Normal = 1,
  Triangle_RB = 2,
  Triangle_LB = 3,
  Triangle_LT = 4,
  Triangle_RT = 5,
  HorizontalBomb = 6,
  VerticalBomb = 7,
  SurroundBomb = 8,
  HoriVerticalBomb = 9,
  TurnChange = 10,
  NMNormal = 11,
  NMTriangle_RB = 12,
  NMTriangle_LB = 13,
  NMTriangle_LT = 14,
  NMTriangle_RT = 15,
  NMNormal_ND = 16,
  NMTriangle_RB_ND = 17,
  NMTriangle_LB_ND = 18,
  NMTriangle_LT_ND = 19,
  NMTriangle_RT_ND = 20,
  TurnChange_NM = 21,
  TurnChange_Close = 22,
  TurnChange_NM_Close = 23,
  NormalHp2 = 24,
  NormalBonus = 25,
  BrickWall = 41,
  Count = 42,
  ItemPlus1 = 101,
  HorizontalDamage = 102,
  VerticalDamage = 103,
  HoriVerticalDamage = 104,
  Spread = 105,
};

// A member name exactly as spelled above, or a decimal integer (surrounding blanks and a sign
// allowed). A number that names no member still parses; anything else gives none.
std::optional<BrickType> ParseBrickType(std::string_view text);

// The member name, or an empty view for a value that is not a member.
std::string_view BrickTypeName(BrickType type);

constexpr int32_t ToInt(BrickType type) {
  return static_cast<int32_t>(type);
}

// Kinds a stage map may hold: 0 to 25 and the item codes 101 to 105.
constexpr bool IsMapCellKind(BrickType type) {
  const int32_t v = ToInt(type);
  return (v >= 0 && v <= 25) || (v >= 101 && v <= 105);
}
// Built in the wall container and left out of the loss test: 11 to 21 and 23.
constexpr bool IsLockedKind(BrickType type) {
  const int32_t v = ToInt(type);
  return (v >= 11 && v <= 21) || v == 23;
}
// Locked kinds without hit points, left out of the brick count and hit-point sum: 16 to 20.
constexpr bool IsNoDamageLockedKind(BrickType type) {
  const int32_t v = ToInt(type);
  return v >= 16 && v <= 20;
}
constexpr bool IsTurnChangeKind(BrickType type) {
  const int32_t v = ToInt(type);
  return v == 10 || v == 21 || v == 22 || v == 23;
}
constexpr bool IsItemCode(BrickType type) {
  const int32_t v = ToInt(type);
  return v >= 101 && v <= 105;
}
constexpr bool IsBombKind(BrickType type) {
  const int32_t v = ToInt(type);
  return v >= 6 && v <= 9;
}
// Kinds whose brick takes its hit points from the map: 1 to 15 and 21 to 25.
constexpr bool IsDamageableKind(BrickType type) {
  const int32_t v = ToInt(type);
  return (v >= 1 && v <= 15) || (v >= 21 && v <= 25);
}
// Bricks that must be destroyed before the stage is cleared.
constexpr bool HoldsBackClear(BrickType type) {
  const int32_t v = ToInt(type);
  return (v >= 1 && v <= 15) || v == 22 || v == 24 || v == 25;
}
