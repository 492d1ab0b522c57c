#pragma once
// The ball code: skin × 10 + size class. Skin 0 is the basic ball, 1 to 5 the lettered skins
// A to E; size classes 1 to 4 draw the ball 18, 22, 26 or 30 UI units wide. Only those 24
// values are ball codes; any other leaves a ball's size and sprite as they are.
#include <optional>
#include <string_view>

constexpr int kBallSkinCount = 6;
constexpr int kBallSizeClassCount = 4;
// Highest power a ball's colour shows by itself; 5 to 50 share the fifth colour.
constexpr int kBallColorCount = 5;
constexpr int kBallPowerMax = 50;

constexpr bool IsBallCode(int code) {
  if (code < 1) return false;
  const int skin = code / 10;
  const int size = code % 10;
  return skin < kBallSkinCount && size >= 1 && size <= kBallSizeClassCount;
}
constexpr int BallSkin(int code) {
  return code / 10;
}
constexpr int BallSizeClass(int code) {
  return code % 10;
}

// Sprite size in UI units (18, 22, 26, 30) and scale factor (1, 1.25, 1.5, 1.75) of a size
// class 1 to 4; none for any other value.
std::optional<int> BallSpriteSize(int size_class);
std::optional<float> BallScaleFactor(int size_class);

// The sprite of a ball of `code` and `power`: "ball_<c>" for skin 0 and "ball_A_<c>" ..
// "ball_E_<c>" for skins 1 to 5, c being the power for 1 to 4 and 5 for powers 5 to 50.
// None for a power outside 1 to 50 or a value that is not a ball code.
std::optional<std::string_view> BallSpriteName(int code, int power);
