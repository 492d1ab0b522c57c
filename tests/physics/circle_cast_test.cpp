// Circle casts against the board's shapes: faces, corners, starts and arguments.
#include <gtest/gtest.h>

#include <limits>

#include "physics_test_util.h"

namespace zv {
namespace {

using test::AddFixed;
using test::kTol;
using test::Unit;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Unit cell at the origin: faces at +-0.5.
class SquareCastTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  Collider* box = AddFixed(world, Shape::Box({1, 1}));
  std::vector<CastHit> hits;
};

TEST_F(SquareCastTest, FacesAndCornerFromEverySide) {
  const float r = 0.1f;
  struct Case {
    Vec2 origin, dir;
    float distance;
    Vec2 point, normal;
  };
  const float diag = Vec2(1.5f, 1.5f).Length() - r;
  const Case cases[] = {
      {{-2, 0}, {1, 0}, 1.4f, {-0.5f, 0}, {-1, 0}},
      {{2, 0.2f}, {-1, 0}, 1.4f, {0.5f, 0.2f}, {1, 0}},
      {{0.3f, -2}, {0, 1}, 1.4f, {0.3f, -0.5f}, {0, -1}},
      {{0, 2}, {0, -1}, 1.4f, {0, 0.5f}, {0, 1}},
      // Straight at the corner: a vertex contact, normal from the corner to the centre.
      {{2, 2}, {-1, -1}, diag, {0.5f, 0.5f}, Unit({1, 1})},
      // Oblique onto a face: the normal stays the face's.
      {{-2, -1}, {1, 0.5f}, Vec2(1.4f, 0.7f).Length(), {-0.5f, -0.3f}, {-1, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(world.CircleCastAll(c.origin, r, c.dir, 5.0f, kAllLayers, hits), 1);
    const CastHit& h = hits[0];
    EXPECT_EQ(h.collider, box);
    EXPECT_NEAR(h.distance, c.distance, kTol);
    EXPECT_NEAR(h.fraction, c.distance / 5.0f, kTol);
    EXPECT_VEC_NEAR(h.point, c.point, kTol);
    EXPECT_VEC_NEAR(h.normal, c.normal, kTol);
    EXPECT_VEC_NEAR(h.centroid, c.origin + Unit(c.dir) * h.distance, kTol);
    EXPECT_NEAR((h.centroid - h.point).Length(), r, kTol);
  }
}

TEST_F(SquareCastTest, GrazingTheCorner) {
  const float r = 0.25f;
  // Exactly tangent to the top face: first touch is its left corner.
  ASSERT_EQ(world.CircleCastAll({-2, 0.75f}, r, {1, 0}, 5, kAllLayers, hits), 1);
  EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
  EXPECT_EQ(hits[0].point, Vec2(-0.5f, 0.5f));
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(0, 1), kTol);

  // A hair above passes clear.
  EXPECT_EQ(world.CircleCastAll({-2, 0.751f}, r, {1, 0}, 5, kAllLayers, hits), 0);

  // A little lower clips the corner: normal from the corner towards the centre, off the axes.
  ASSERT_EQ(world.CircleCastAll({-2, 0.74f}, r, {1, 0}, 5, kAllLayers, hits), 1);
  const CastHit& h = hits[0];
  EXPECT_EQ(h.point, Vec2(-0.5f, 0.5f));
  EXPECT_VEC_NEAR(h.normal, Unit(h.centroid - h.point), kTol);
  EXPECT_NEAR((h.centroid - h.point).Length(), r, kTol);
  EXPECT_LT(h.normal.x, -0.2f);
  EXPECT_GT(h.normal.y, 0.9f);
  EXPECT_NEAR(h.distance, 2.0f - 0.5f - std::sqrt(r * r - 0.24f * 0.24f), kTol);
}

TEST_F(SquareCastTest, TouchingAndOverlappingStartsAreAtDistanceZero) {
  struct Case {
    const char* what;
    Vec2 origin, dir;
    float r;
    Vec2 point, normal;
  };
  const Case cases[] = {
      {"touching, moving in", {-0.75f, 0}, {1, 0}, 0.25f, {-0.5f, 0}, {-1, 0}},
      {"touching, moving away", {-0.75f, 0}, {-1, 0}, 0.25f, {-0.5f, 0}, {-1, 0}},
      {"overlapping a face", {0, 0.6f}, {0, -1}, 0.25f, {0, 0.5f}, {0, 1}},
      {"overlapping the corner", {0.55f, 0.55f}, {1, 0}, 0.1f, {0.5f, 0.5f}, Unit({1, 1})},
      // Centre inside: out through the nearest face.
      {"centre inside", {0.3f, 0.1f}, {0, 1}, 0.05f, {0.5f, 0.1f}, {1, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(world.CircleCastAll(c.origin, c.r, c.dir, 3, kAllLayers, hits), 1) << c.what;
    EXPECT_EQ(hits[0].distance, 0.0f) << c.what;
    EXPECT_EQ(hits[0].fraction, 0.0f) << c.what;
    EXPECT_EQ(hits[0].centroid, c.origin) << c.what;
    EXPECT_VEC_NEAR(hits[0].point, c.point, kTol);
    EXPECT_VEC_NEAR(hits[0].normal, c.normal, kTol);
  }
}

TEST_F(SquareCastTest, CastLengthAndArguments) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Contact at exactly the cast length counts; just short of it does not.
  ASSERT_EQ(world.CircleCastAll({-2, 0}, 0.5f, {1, 0}, 1.0f, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].distance, 1.0f);
  EXPECT_EQ(hits[0].fraction, 1.0f);
  EXPECT_EQ(world.CircleCastAll({-2, 0}, 0.5f, {1, 0}, 0.999f, kAllLayers, hits), 0);

  // The direction need not be a unit vector.
  ASSERT_EQ(world.CircleCastAll({-2, 0}, 0.5f, {7, 0}, 2.0f, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].distance, 1.0f);
  EXPECT_EQ(hits[0].fraction, 0.5f);

  // Endless cast: found, with fraction 0.
  ASSERT_EQ(world.CircleCastAll({-200, 0}, 0.5f, {1, 0}, kInf, kAllLayers, hits), 1);
  EXPECT_NEAR(hits[0].distance, 199.0f, 1e-3f);
  EXPECT_EQ(hits[0].fraction, 0.0f);

  // Zero, NaN or negative travel leave the start test only.
  for (Vec2 dir : {Vec2{0, 0}, Vec2{nan, 1}, Vec2{1e-30f, 0}}) {
    EXPECT_EQ(world.CircleCastAll({-2, 0}, 0.5f, dir, 5, kAllLayers, hits), 0);
    ASSERT_EQ(world.CircleCastAll({-0.9f, 0}, 0.5f, dir, 5, kAllLayers, hits), 1);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_VEC_NEAR(hits[0].normal, Vec2(-1, 0), kTol);
  }
  for (float len : {-1.0f, nan}) {
    EXPECT_EQ(world.CircleCastAll({-2, 0}, 0.5f, {1, 0}, len, kAllLayers, hits), 0);
    EXPECT_EQ(world.CircleCastAll({-0.9f, 0}, 0.5f, {1, 0}, len, kAllLayers, hits), 1);
  }

  // A bad radius is a line; a bad origin finds nothing.
  ASSERT_EQ(world.CircleCastAll({-2, 0}, -3.0f, {1, 0}, 5, kAllLayers, hits), 1);
  EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
  ASSERT_EQ(world.CircleCastAll({-2, 0}, nan, {1, 0}, 5, kAllLayers, hits), 1);
  EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
  EXPECT_EQ(world.CircleCastAll({nan, 0}, 0.1f, {1, 0}, 5, kAllLayers, hits), 0);
  EXPECT_EQ(world.CircleCastAll({-kInf, 0}, 0.1f, {1, 0}, kInf, kAllLayers, hits), 0);
}

// Each triangle: the slanted face from the side of the missing corner, the right-angle corner
// from the other side, and a leg.
TEST(TriangleCastTest, SlantedFaceRightAngleCornerAndLegs) {
  struct Case {
    const char* name;
    Shape shape;
    Vec2 missing;  // direction of the missing corner
  };
  const Vec2 cell{1, 1};
  const Case cases[] = {
      {"RB", Shape::TriangleRB(cell), {-1, -1}},
      {"LB", Shape::TriangleLB(cell), {-1, 1}},
      {"LT", Shape::TriangleLT(cell), {1, 1}},
      {"RT", Shape::TriangleRT(cell), {1, -1}},
  };
  const float r = 0.1f;
  const float s2 = std::sqrt(2.0f);
  std::vector<CastHit> hits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    AddFixed(world, c.shape);
    const Vec2 m = c.missing;

    // The slanted face runs through the centre with normal towards the missing corner.
    ASSERT_EQ(world.CircleCastAll(m * 3.0f, r, -m, 10, kAllLayers, hits), 1);
    EXPECT_NEAR(hits[0].distance, 3 * s2 - r, kTol);
    EXPECT_VEC_NEAR(hits[0].normal, Unit(m), kTol);
    EXPECT_VEC_NEAR(hits[0].point, Vec2(0, 0), kTol);

    // Along the diagonal from the other side it meets the right-angle corner.
    ASSERT_EQ(world.CircleCastAll(m * -3.0f, r, m, 10, kAllLayers, hits), 1);
    EXPECT_NEAR(hits[0].distance, 2.5f * s2 - r, kTol);
    EXPECT_VEC_NEAR(hits[0].point, m * -0.5f, kTol);
    EXPECT_VEC_NEAR(hits[0].normal, Unit(-m), kTol);

    // Each leg, straight on, a little towards the right angle.
    const Vec2 legs[][2] = {{{-m.x, 0}, {0, -m.y}}, {{0, -m.y}, {-m.x, 0}}};  // normal, tangent
    for (const auto& leg : legs) {
      const Vec2 o = leg[0] * 2.0f + leg[1] * 0.3f;
      ASSERT_EQ(world.CircleCastAll(o, r, -leg[0], 10, kAllLayers, hits), 1);
      EXPECT_NEAR(hits[0].distance, 1.5f - r, kTol);
      EXPECT_VEC_NEAR(hits[0].normal, leg[0], kTol);
    }

    // The cut-off corner is empty: a ball resting there overlaps nothing.
    EXPECT_EQ(world.CircleCastAll(m * 0.45f, 0.05f, {0, 0}, 0, kAllLayers, hits), 0);
  }
}

// A room of four walls with a brick in it.
TEST(WallCastTest, EveryHitAlongTheSweepNearestFirst) {
  PhysicsWorld world;
  Collider* left = AddFixed(world, Shape::Box({1, 12}), {-4, 5});
  Collider* right = AddFixed(world, Shape::Box({1, 12}), {4, 5});
  Collider* top = AddFixed(world, Shape::Box({9, 1}), {0, 10.5f});
  AddFixed(world, Shape::Box({9, 1}), {0, -0.5f});
  Collider* brick = AddFixed(world, Shape::Box({1, 1}), {2, 5});
  std::vector<CastHit> hits;
  const float r = 0.1f;

  ASSERT_EQ(world.CircleCastAll({0, 5}, r, {1, 0}, 20, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].collider, brick);
  EXPECT_NEAR(hits[0].distance, 1.4f, kTol);
  EXPECT_EQ(hits[1].collider, right);
  EXPECT_NEAR(hits[1].distance, 3.4f, kTol);
  EXPECT_VEC_NEAR(hits[1].normal, Vec2(-1, 0), kTol);

  ASSERT_EQ(world.CircleCastAll({0, 5}, r, {-1, 0}, 20, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].collider, left);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(1, 0), kTol);

  // Into the top-right corner of the room: the right wall's face comes first, then the top's.
  const Vec2 dir = Unit({3.5f, 5});
  ASSERT_EQ(world.CircleCastAll({0, 5}, r, dir, 20, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].collider, right);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(-1, 0), kTol);
  EXPECT_NEAR(hits[0].centroid.x, 3.4f, kTol);
  EXPECT_EQ(hits[1].collider, top);
  EXPECT_VEC_NEAR(hits[1].normal, Vec2(0, -1), kTol);
  EXPECT_NEAR(hits[1].centroid.y, 9.9f, kTol);
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(CastOrderTest, EqualDistancesKeepCreationOrder) {
  PhysicsWorld world;
  // Two cells sharing an edge, made right first; the ball comes straight down on the seam.
  Collider* right = AddFixed(world, Shape::Box({1, 1}), {0.5f, 0});
  Collider* left = AddFixed(world, Shape::Box({1, 1}), {-0.5f, 0});
  std::vector<CastHit> hits;
  ASSERT_EQ(world.CircleCastAll({0, 2}, 0.1f, {0, -1}, 5, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].distance, hits[1].distance);
  EXPECT_EQ(hits[0].collider, right);
  EXPECT_EQ(hits[1].collider, left);

  // Starting over both: both at distance 0, still in creation order.
  ASSERT_EQ(world.CircleCastAll({0, 0.55f}, 0.1f, {0, 1}, 5, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].collider, right);
  EXPECT_EQ(hits[1].collider, left);

  // A collider made again goes last.
  world.DestroyCollider(right);
  right = AddFixed(world, Shape::Box({1, 1}), {0.5f, 0});
  ASSERT_EQ(world.CircleCastAll({0, 2}, 0.1f, {0, -1}, 5, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].collider, left);
  EXPECT_EQ(hits[1].collider, right);
}

TEST(CircleColliderCastTest, FaceOnOffCentreAndInside) {
  PhysicsWorld world;
  AddFixed(world, Shape::Circle(0.5f, {1, 0}), {0, 0});  // centre (1, 0)
  std::vector<CastHit> hits;
  ASSERT_EQ(world.CircleCastAll({-2, 0}, 0.5f, {1, 0}, 5, kAllLayers, hits), 1);
  EXPECT_FLOAT_EQ(hits[0].distance, 2.0f);
  EXPECT_VEC_NEAR(hits[0].point, Vec2(0.5f, 0), kTol);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(-1, 0), kTol);

  ASSERT_EQ(world.CircleCastAll({-2, 0.6f}, 0.5f, {1, 0}, 5, kAllLayers, hits), 1);
  EXPECT_NEAR(hits[0].distance, 3.0f - 0.8f, kTol);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(-0.8f, 0.6f), kTol);
  EXPECT_VEC_NEAR(hits[0].point, Vec2(1 - 0.4f, 0.3f), kTol);

  // Concentric start: no way out to prefer, so back along the cast.
  ASSERT_EQ(world.CircleCastAll({1, 0}, 0.1f, {0, 1}, 5, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(0, -1), kTol);
  ASSERT_EQ(world.CircleCastAll({1, 0}, 0.1f, {0, 0}, 5, kAllLayers, hits), 1);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(0, 1), kTol);
}

}  // namespace
}  // namespace zv
