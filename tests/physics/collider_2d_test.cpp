#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"

namespace zv {
namespace {

TEST(Collider2D, FollowsItsNodeInTheSameFrameAndVanishesWhenInactiveOrDestroyed) {
  Engine engine;
  RegisterPhysicsComponents(engine.component_types());
  engine.layers().Define(8, "Brick");
  engine.templates().Define("Brick", Json::parse(R"({
    "name": "Brick", "layer": "Brick",
    "components": [{"type": "BoxCollider2D", "size": [0.1, 0.1]}]})"));
  Node* board = engine.scenes().active().CreateRoot("Board");
  board->set_local_position({1, 0, 0});
  Node* brick = engine.templates().Instantiate("Brick", board);
  ASSERT_NE(brick, nullptr);
  auto& world = Physics2D::World();
  std::vector<CastHit> hits;
  const LayerMask bricks = LayerBit(8);

  // Straight up from below the brick at world x = 1.
  EXPECT_EQ(world.CircleCastAll({1, -1}, 0.02f, {0, 1}, 2, bricks, hits), 1);
  EXPECT_NEAR(hits[0].distance, 1 - 0.05f - 0.02f, 1e-5f);
  EXPECT_EQ(Collider2D::Of(hits[0].collider)->node(), brick);
  EXPECT_EQ(world.CircleCastAll({1, -1}, 0.02f, {0, 1}, 2, LayerBit(0), hits), 0);

  board->set_local_position({2, 0, 0});  // moving the parent moves the collider at once
  EXPECT_EQ(world.CircleCastAll({1, -1}, 0.02f, {0, 1}, 2, bricks, hits), 0);
  EXPECT_EQ(world.CircleCastAll({2, -1}, 0.02f, {0, 1}, 2, bricks, hits), 1);

  board->SetActive(false);
  EXPECT_EQ(world.CircleCastAll({2, -1}, 0.02f, {0, 1}, 2, bricks, hits), 0);
  board->SetActive(true);
  const size_t before = world.collider_count();
  Node::DestroyImmediate(brick);
  EXPECT_EQ(world.collider_count(), before - 1);
  EXPECT_EQ(world.CircleCastAll({2, -1}, 0.02f, {0, 1}, 2, bricks, hits), 0);
}

TEST(Collider2D, AHoldReadsEachPlaceOnceAndSwitchingStillCountsInsideIt) {
  Engine engine;
  RegisterPhysicsComponents(engine.component_types());
  engine.templates().Define("Box", Json::parse(R"({
    "name": "Box", "components": [{"type": "BoxCollider2D", "size": [0.1, 0.1]}]})"));
  Node* a = engine.templates().Instantiate("Box");
  Node* b = engine.templates().Instantiate("Box");
  b->set_local_position({1, 0, 0});
  auto& world = Physics2D::World();
  std::vector<CastHit> hits;
  auto hits_at = [&](float x) {
    return world.CircleCastAll({x, -1}, 0.02f, {0, 1}, 2, kAllLayers, hits);
  };
  {
    const TransformHold hold(world);
    EXPECT_EQ(hits_at(0), 1);
    a->set_local_position({3, 0, 0});  // not seen until the hold ends
    EXPECT_EQ(hits_at(0), 1);
    EXPECT_EQ(hits_at(3), 0);
    b->SetActive(false);  // switching off is seen at once
    EXPECT_EQ(hits_at(1), 0);
    b->SetActive(true);
    EXPECT_EQ(hits_at(1), 1);
  }
  EXPECT_EQ(hits_at(0), 0);
  EXPECT_EQ(hits_at(3), 1);
  const TransformHold next(world);  // a new hold reads the places again
  a->set_local_position({0, 0, 0});
  EXPECT_EQ(hits_at(0), 1);
}

TEST(Collider2D, PolygonAndCircleShapesFromTemplates) {
  Engine engine;
  RegisterPhysicsComponents(engine.component_types());
  engine.templates().Define("Shapes", Json::parse(R"({
    "name": "Shapes", "children": [
      {"name": "tri", "position": [0, 0],
       "components": [{"type": "PolygonCollider2D", "points": [[-0.05, -0.05], [0.05, -0.05], [0.05, 0.05]]}]},
      {"name": "ball", "position": [1, 0], "components": [{"type": "CircleCollider2D", "radius": 0.1}]},
      {"name": "bad", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]}]}
    ]})"));
  Node* shapes = engine.templates().Instantiate("Shapes");
  ASSERT_NE(shapes, nullptr);
  std::vector<CastHit> hits;
  // The hypotenuse runs up to the right: a point falling at x meets it at y = x.
  for (float x : {-0.04f, 0.04f}) {
    ASSERT_EQ(Physics2D::World().CircleCastAll({x, 1}, 0.0f, {0, -1}, 2, kAllLayers, hits), 1);
    EXPECT_NEAR(hits[0].distance, 1 - x, 1e-5f);
  }
  EXPECT_TRUE(Physics2D::World().OverlapCircle({1.05f, 0}, 0.01f, kAllLayers) != nullptr);
  Node::DestroyImmediate(shapes);
}

}  // namespace
}  // namespace zv
