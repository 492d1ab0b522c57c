#include "playfield/units/ball_code.h"

#include <array>

namespace {
constexpr std::array<int, kBallSizeClassCount> kSizes = {18, 22, 26, 30};
constexpr std::array<float, kBallSizeClassCount> kScales = {1.0f, 1.25f, 1.5f, 1.75f};
constexpr std::array<const char*, kBallSkinCount> kSkinPrefixes = {"ball_",   "ball_A_", "ball_B_",
                                                                   "ball_C_", "ball_D_", "ball_E_"};
}  // namespace

std::optional<int> BallSpriteSize(int size_class) {
  if (size_class < 1 || size_class > kBallSizeClassCount) return std::nullopt;
  return kSizes[size_class - 1];
}

std::optional<float> BallScaleFactor(int size_class) {
  if (size_class < 1 || size_class > kBallSizeClassCount) return std::nullopt;
  return kScales[size_class - 1];
}

std::optional<std::string> BallSpriteName(int code, int power) {
  if (!IsBallCode(code) || power < 1 || power > kBallPowerMax) return std::nullopt;
  const int colour = power < kBallColorCount ? power : kBallColorCount;
  return std::string(kSkinPrefixes[BallSkin(code)]) + std::to_string(colour);
}
