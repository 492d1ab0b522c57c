// Layers, owners, line casts, overlaps, bounds and angles.
#include <gtest/gtest.h>

#include "physics_test_util.h"
#include "platform/physics/angle.h"

namespace zv {
namespace {

using test::AddFixed;
using test::FakeOwner;
using test::kTol;

// The three boxes stand in one row on the x axis, so a cast to the right sweeps through them all
// and the mask alone decides which are reported.
TEST(LayerMaskTest, OnlyMaskedLayersAreMet) {
  PhysicsWorld world;
  Collider* a = AddFixed(world, Shape::Box({1, 1}), {1, 0}, /*layer=*/3);
  Collider* b = AddFixed(world, Shape::Box({1, 1}), {3, 0}, /*layer=*/8);
  AddFixed(world, Shape::Box({1, 1}), {5, 0}, /*layer=*/40);  // on no layer
  std::vector<CastHit> hits;
  ASSERT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, LayerBit(3), hits), 1);
  EXPECT_EQ(hits[0].collider, a);
  ASSERT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, LayerBit(8), hits), 1);
  EXPECT_EQ(hits[0].collider, b);
  // Two and not three: the box on layer 40 is missed even by kAllLayers.
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 2);
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, 0, hits), 0);
  EXPECT_EQ(world.LineCastAll({0, 0}, {10, 0}, LayerBit(8), hits), 1);
  // The box at (1, 0) does cover this circle but is on layer 3, so the mask has to be applied to
  // overlaps as well as to casts.
  EXPECT_EQ(world.OverlapCircle({1, 0}, 0.1f, LayerBit(8)), nullptr);
  EXPECT_EQ(world.OverlapCircle({1, 0}, 0.1f, LayerBit(3) | LayerBit(8)), a);
}

// The owner's `tells` stays false, so TransformVersion gives null and nobody calls Moved. The new
// transform can only be seen if the query asks the owner for it.
TEST(ColliderOwnerTest, FollowsItsOwnerWithoutASyncStep) {
  PhysicsWorld world;
  FakeOwner owner;
  owner.transform = {{2, 0}, 0.0f, {1, 1}};
  ColliderDef def;
  def.shape = Shape::Box({1, 1});
  def.owner = &owner;
  Collider* c = world.CreateCollider(def);
  std::vector<CastHit> hits;

  ASSERT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 1);
  // The box's near face is at 2 - 0.5 = 1.5, and the circle's centre stops one radius before it,
  // at 1.4.
  EXPECT_NEAR(hits[0].distance, 1.4f, kTol);

  // Moved, grown and turned: the next query sees it at once.
  owner.transform = {{4, 0}, 45.0f, {2, 2}};
  ASSERT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 1);
  // Scaled by 2, the box has half-sides of 1. Turned by 45 degrees, it points a corner at the
  // cast, sqrt(2) from its centre: contact at x = 2.586, centre at 2.486.
  EXPECT_NEAR(hits[0].distance, 4 - std::sqrt(2.0f) - 0.1f, kTol);
  EXPECT_VEC_NEAR(hits[0].point, Vec2(4 - std::sqrt(2.0f), 0), kTol);
  EXPECT_VEC_NEAR(c->bounds().min, Vec2(4 - std::sqrt(2.0f), -std::sqrt(2.0f)), kTol);

  // An inactive owner has no active collider, for every query.
  owner.active = false;
  EXPECT_FALSE(c->IsActive());
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 0);
  EXPECT_EQ(world.LineCastAll({0, 0}, {10, 0}, kAllLayers, hits), 0);
  EXPECT_EQ(world.OverlapCircle({4, 0}, 0.1f, kAllLayers), nullptr);
  owner.active = true;
  EXPECT_EQ(world.OverlapCircle({4, 0}, 0.1f, kAllLayers), c);

  // Disabling the collider itself does the same; a fixed transform drops the owner.
  c->set_enabled(false);
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 0);
  c->set_enabled(true);
  c->set_fixed_transform({{-3, 0}, 0.0f, {1, 1}});
  EXPECT_EQ(c->owner(), nullptr);
  // The owner is still active at x = 4, so a hit here would mean that its transform was still
  // being read.
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 0);
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {-1, 0}, 10, kAllLayers, hits), 1);

  // A new shape takes effect at once, at an unchanged transform.
  c->set_shape(Shape::Box({5, 1}));
  ASSERT_EQ(world.CircleCastAll({0, 0}, 0.1f, {-1, 0}, 10, kAllLayers, hits), 1);
  // Five wide around x = -3, the box now reaches -0.5: 0.5 less the radius is 0.4. The old unit
  // box would have given 2.4.
  EXPECT_NEAR(hits[0].distance, 0.4f, kTol);
}

// An owner that keeps its collider on its node's current layer, refreshed when asked.
struct LayerFollowingOwner final : ColliderOwner {
  // Filled in after CreateCollider returns, while IsColliderActive uses it unchecked. The test
  // therefore relies on creation not asking for activity.
  Collider* collider = nullptr;
  int node_layer = 3;
  bool IsColliderActive() const override {
    // The answer has a side effect: the layer may change during the query that asks. The method
    // can be const because only the collider pointed to is changed.
    collider->set_layer(node_layer);
    return true;
  }
  Transform2D GetColliderTransform() const override { return {{2, 0}, 0.0f, {1, 1}}; }
};

// Before each query the collider is still on the layer that the previous one left, so a mask test
// made before the activity call would go wrong. One cast and both overlap forms are tried.
TEST(ColliderOwnerTest, ActivityIsAskedBeforeTheLayerIsRead) {
  PhysicsWorld world;
  LayerFollowingOwner owner;
  ColliderDef def;
  def.shape = Shape::Box({1, 1});
  def.owner = &owner;
  def.layer = 3;
  owner.collider = world.CreateCollider(def);
  std::vector<CastHit> hits;
  std::vector<Collider*> found;
  owner.node_layer = 9;
  EXPECT_EQ(world.CircleCastAll({0, 0}, 0.1f, {1, 0}, 10, LayerBit(9), hits), 1);
  owner.node_layer = 3;
  EXPECT_EQ(world.OverlapCircleAll({2, 0}, 0.1f, LayerBit(3), found), 1);
  owner.node_layer = 9;
  // Here the stale layer is 3, which matches the mask: reading it too early would return the
  // collider instead of null.
  EXPECT_EQ(world.OverlapCircle({2, 0}, 0.1f, LayerBit(3)), nullptr);
}

TEST(ColliderTest, UserDataTagAndDestroy) {
  PhysicsWorld world;
  int payload = 7;
  ColliderDef def;
  def.shape = Shape::Circle(1);
  def.user_data = &payload;
  def.tag = 42;
  Collider* c = world.CreateCollider(def);
  std::vector<CastHit> hits;
  ASSERT_EQ(world.CircleCastAll({-5, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].collider->user_data(), &payload);
  EXPECT_EQ(hits[0].collider->tag(), 42);

  PhysicsWorld other;
  other.DestroyCollider(c);  // not its collider
  other.DestroyCollider(nullptr);
  // Neither a foreign collider nor null may change anything, in this world or in the other.
  EXPECT_EQ(world.collider_count(), 1u);
  world.DestroyCollider(c);
  EXPECT_EQ(world.collider_count(), 0u);
  EXPECT_EQ(world.CircleCastAll({-5, 0}, 0.1f, {1, 0}, 10, kAllLayers, hits), 0);
}

// A row of five cells with gaps, like a beam across the board.
class LineCastTest : public ::testing::Test {
 protected:
  // Cells are 0.8 wide and 1 apart, so cell i spans i - 0.4 to i + 0.4, with gaps of 0.2 between
  // neighbours.
  void SetUp() override {
    // Made out of order so that the ordering comes from the distance.
    for (int i : {2, 0, 4, 1, 3})
      cells[i] = AddFixed(world, Shape::Box({0.8f, 0.8f}), {i * 1.0f, 0});
  }
  PhysicsWorld world;
  // Indexed by position along x, not by order of creation.
  Collider* cells[5] = {};
  std::vector<CastHit> hits;
};

TEST_F(LineCastTest, OrderedFromTheStart) {
  ASSERT_EQ(world.LineCastAll({-1, 0.1f}, {5, 0.1f}, kAllLayers, hits), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(hits[i].collider, cells[i]);
    // From x = -1 to the near face at i - 0.4 is i + 0.6.
    EXPECT_NEAR(hits[i].distance, i + 0.6f, kTol);
    EXPECT_VEC_NEAR(hits[i].point, Vec2(i - 0.4f, 0.1f), kTol);
    // A line has no radius, so the centre at contact is the contact point itself.
    EXPECT_EQ(hits[i].centroid, hits[i].point);
    EXPECT_VEC_NEAR(hits[i].normal, Vec2(-1, 0), kTol);
  }
  ASSERT_EQ(world.LineCastAll({5, 0.1f}, {-1, 0.1f}, kAllLayers, hits), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(hits[i].collider, cells[4 - i]);

  // Ends short of the third cell; runs along a gap; passes above.
  EXPECT_EQ(world.LineCastAll({-1, 0}, {1.5f, 0}, kAllLayers, hits), 2);
  // x = 0.5 lies in the gap between 0.4 and 0.6; in the next cast y = 0.41 is just above the tops
  // at 0.4.
  EXPECT_EQ(world.LineCastAll({0.5f, -3}, {0.5f, 3}, kAllLayers, hits), 0);
  EXPECT_EQ(world.LineCastAll({-1, 0.41f}, {5, 0.41f}, kAllLayers, hits), 0);
}

TEST_F(LineCastTest, StartInsideCornersAndZeroLength) {
  // The start is inside cell 1, which counts at distance 0; cell 0 lies behind, which leaves four.
  ASSERT_EQ(world.LineCastAll({1.1f, 0}, {5, 0}, kAllLayers, hits), 4);
  EXPECT_EQ(hits[0].collider, cells[1]);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vec2(1.1f, 0));
  // The nearest way out is the right face, 0.3 away, against 0.4 for top and bottom and 0.5 for
  // the left. The normal therefore points along the cast, not against it.
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(1, 0), kTol);

  // Clipping the top-left corner of one cell on the way into the next.
  ASSERT_EQ(world.LineCastAll({0.9f, 0.65f}, {0.3f, 0.05f}, kAllLayers, hits), 2);
  EXPECT_EQ(hits[0].collider, cells[1]);
  // The line follows y = x - 0.25, so it crosses the top at y = 0.4 where x = 0.65, just inside
  // the cell's left edge at 0.6.
  EXPECT_VEC_NEAR(hits[0].point, Vec2(0.65f, 0.4f), kTol);
  EXPECT_VEC_NEAR(hits[0].normal, Vec2(0, 1), kTol);
  EXPECT_EQ(hits[1].collider, cells[0]);
  // Cell 0's right face is at x = 0.4, which is 0.5 back from the start on both axes.
  EXPECT_NEAR(hits[1].distance, 0.5f * std::sqrt(2.0f), kTol);
  EXPECT_VEC_NEAR(hits[1].normal, Vec2(1, 0), kTol);

  // With no length, only the shape under the start can be found.
  ASSERT_EQ(world.LineCastAll({2, 0}, {2, 0}, kAllLayers, hits), 1);
  EXPECT_EQ(hits[0].collider, cells[2]);
  EXPECT_EQ(world.LineCastAll({2.5f, 0}, {2.5f, 0}, kAllLayers, hits), 0);
}

TEST(OverlapCircleTest, ABlastOfOneCellReachesTheEightNeighbours) {
  PhysicsWorld world;
  std::vector<Collider*> made;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x)
      made.push_back(AddFixed(world, Shape::Box({1, 1}), {x * 1.0f, y * 1.0f}));
  }
  std::vector<Collider*> found;
  // A diagonal neighbour's nearest corner is 0.707 from the centre, within the radius; the next
  // ring's faces are 1.5 away.
  ASSERT_EQ(world.OverlapCircleAll({2, 2}, 1.0f, kAllLayers, found), 9);
  std::vector<Collider*> expected;
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 3; ++x) expected.push_back(made[y * 5 + x]);
  }
  EXPECT_EQ(found, expected);  // creation order
  // The single form gives the earliest created of the nine, not the cell at the circle's centre.
  EXPECT_EQ(world.OverlapCircle({2, 2}, 1.0f, kAllLayers), made[1 * 5 + 1]);

  // Touching counts; a hair short does not.
  EXPECT_EQ(world.OverlapCircleAll({-1, 0}, 0.5f, kAllLayers, found), 1);
  EXPECT_EQ(world.OverlapCircleAll({-1.001f, 0}, 0.5f, kAllLayers, found), 0);
  EXPECT_EQ(world.OverlapCircle({-1.001f, 0}, 0.5f, kAllLayers), nullptr);
}

TEST(BoundsTest, WorldBoxOfEachShape) {
  PhysicsWorld world;
  Collider* tri = AddFixed(world, Shape::TriangleLT({2, 2}, {1, 0}), {10, 10});
  // The offset (1, 0) moves the centre to (11, 10), and the size of 2 reaches 1 to each side.
  EXPECT_EQ(tri->bounds(), (Bounds{{10, 9}, {12, 11}}));
  tri->set_fixed_transform({{10, 10}, 90.0f, {1, 0.5f}});
  // Scale comes before rotation: y shrinks to +-0.5, then the quarter turn lays that along x and
  // the 0 to 2 extent along y.
  EXPECT_EQ(tri->bounds(), (Bounds{{9.5f, 10}, {10.5f, 12}}));
  Collider* circle = AddFixed(world, Shape::Circle(1, {0, 2}), {1, 1});
  EXPECT_EQ(circle->bounds(), (Bounds{{0, 2}, {2, 4}}));
  EXPECT_EQ(circle->bounds().center(), Vec2(1, 3));
  EXPECT_EQ(circle->bounds().extents(), Vec2(1, 1));
  Collider* empty = AddFixed(world, Shape::Box({0, 1}), {3, 4});
  // A box with no width has no extent at all: its bounds shrink to its position and the height of
  // 1 is dropped.
  EXPECT_EQ(empty->bounds(), (Bounds{{3, 4}, {3, 4}}));
}

TEST(AngleTest, SignedAngles) {
  struct Case {
    Vec2 from, to;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90}, {{1, 0}, {-1, 0}, 180},  {{1, 0}, {1, 0}, 0},
      {{0, 0}, {1, 0}, 0},  {{1, 1}, {-1, 1}, 90}, {{0, 1}, {1, -1}, -135},
  };
  // Counter-clockwise is positive, a half turn comes out as +180, and a zero vector gives 0 rather
  // than NaN.
  for (const Case& c : cases) EXPECT_NEAR(SignedAngle(c.from, c.to), c.degrees, 1e-4f);
  // About another axis the sign turns; z takes part in the angle.
  EXPECT_NEAR(SignedAngle(Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, -1}), -90, 1e-4f);
  // Without z the two vectors would coincide and the angle would be 0.
  EXPECT_NEAR(Angle(Vec3{1, 0, 0}, Vec3{1, 0, 1}), 45, 1e-4f);
}

}  // namespace
}  // namespace zv
