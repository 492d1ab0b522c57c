/*
 * Maps ball codes, size classes and powers to sprite names, pixel sizes and scale factors by table
 * lookup. Input outside the tables gives an empty optional, so callers check or validate before
 * dereferencing.
 */
#include "playfield/units/ball_code.h"

#include <array>

namespace {
// Size classes count from 1, so class 3 is 26 pixels and factor 1.5. Both tables must match the
// m_size and m_scale constants of Ball, which turns a factor back into a size.
constexpr std::array<int, kBallSizeClassCount> kSizes = {18, 22, 26, 30};
constexpr std::array<float, kBallSizeClassCount> kScales = {1.0f, 1.25f, 1.5f, 1.75f};
// By skin, then colour: a launch and each waiting-ball picture ask for one.
constexpr std::array<std::array<std::string_view, kBallColorCount>, kBallSkinCount> kSpriteNames = {
    {
        {"ball_1", "ball_2", "ball_3", "ball_4", "ball_5"},
        {"ball_A_1", "ball_A_2", "ball_A_3", "ball_A_4", "ball_A_5"},
        {"ball_B_1", "ball_B_2", "ball_B_3", "ball_B_4", "ball_B_5"},
        {"ball_C_1", "ball_C_2", "ball_C_3", "ball_C_4", "ball_C_5"},
        {"ball_D_1", "ball_D_2", "ball_D_3", "ball_D_4", "ball_D_5"},
        {"ball_E_1", "ball_E_2", "ball_E_3", "ball_E_4", "ball_E_5"},
    }};
}  // namespace

std::optional<int> BallSpriteSize(int size_class) {
  if (size_class < 1 || size_class > kBallSizeClassCount) return std::nullopt;
  return kSizes[size_class - 1];
}

std::optional<float> BallScaleFactor(int size_class) {
  if (size_class < 1 || size_class > kBallSizeClassCount) return std::nullopt;
  return kScales[size_class - 1];
}

std::optional<std::string_view> BallSpriteName(int code, int power) {
  if (!IsBallCode(code) || power < 1 || power > kBallPowerMax) return std::nullopt;
  // High powers share the last colour: power 3 takes the third name of a row, power 40 the fifth.
  const int colour = power < kBallColorCount ? power : kBallColorCount;
  // The skin is used as a row index unchecked, which relies on the IsBallCode test above.
  return kSpriteNames[BallSkin(code)][colour - 1];
}
