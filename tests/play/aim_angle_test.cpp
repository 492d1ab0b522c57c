// The aim clamp table: the bar at its centre, at ±g and beyond, and drags on the board
// sideways and downwards.
#include <gtest/gtest.h>

#include "play/aim_angle.h"

namespace {

struct BarCase {
  float x;
  float expected;
};

TEST(AimAngle, BarPositionsClampAtTheLimit) {
  const float g = 0.46875f;  // the bar's half-width in world units
  const BarCase cases[] = {
      {0.0f, 0.0f},        // centre: straight up
      {-g, 83.0f},         // left end gives 85, clamped to 83
      {g, 277.0f},         // right end gives 275, clamped to 277
      {-2.0f * g, 83.0f},  // beyond the left end
      {2.0f * g, 277.0f},  // beyond the right end
      {-g / 2, 42.5f},     // half-way left: 85 / 2
      {g / 2, 317.5f},     // half-way right
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ClampAimAngle(AimAngleOfBar(c.x, g)), c.expected) << "x " << c.x;
}

TEST(AimAngle, BoardDragsSidewaysAndDownwardsClamp) {
  struct DragCase {
    zv::Vec2 d;
    float raw;
    float clamped;
  };
  const DragCase cases[] = {
      {{0.0f, 1.0f}, 0.0f, 0.0f},       // up
      {{-1.0f, 0.0f}, 90.0f, 83.0f},    // sideways left
      {{1.0f, 0.0f}, 270.0f, 277.0f},   // sideways right
      {{0.0f, -1.0f}, 180.0f, 277.0f},  // straight down goes to the right limit
      {{-1.0f, 1.0f}, 45.0f, 45.0f},   {{1.0f, 1.0f}, 315.0f, 315.0f},
      {{-1.0f, -1.0f}, 135.0f, 83.0f}, {{1.0f, -1.0f}, 225.0f, 277.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AimAngleOfDrag(c.d), c.raw, 1e-4f) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(ClampAimAngle(AimAngleOfDrag(c.d)), c.clamped, 1e-4f) << c.d.x << "," << c.d.y;
  }
  // Up with a negative zero x stays in [0, 360).
  EXPECT_LT(AimAngleOfDrag({-0.0f, 1.0f}), 360.0f);
}

TEST(AimAngle, DirectionPointsUpAndToTheLeftForPositiveAngles) {
  const zv::Vec3 up = AimDirection(0.0f);
  EXPECT_FLOAT_EQ(up.x, 0.0f);
  EXPECT_FLOAT_EQ(up.y, 1.0f);
  const zv::Vec3 left = AimDirection(83.0f);
  EXPECT_LT(left.x, -0.99f);
  EXPECT_GT(left.y, 0.12f);
  const zv::Vec3 right = AimDirection(277.0f);
  EXPECT_NEAR(right.x, -left.x, 1e-6f);
}

}  // namespace
