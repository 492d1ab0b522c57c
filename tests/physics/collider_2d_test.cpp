#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/narrow_phase.h"
#include "tests/engine/node_walk.h"
#include "tests/physics/physics_test_util.h"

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
  EXPECT_EQ(hits_at(0), 1);  // a first look outside the hold: nothing is left to read in it
  {
    const TransformHold hold(world);
    EXPECT_EQ(hits_at(0), 1);
    a->set_local_position({3, 0, 0});  // not seen until the hold ends
    // Nor by a reader of its place, and the queries after that agree with it.
    EXPECT_FLOAT_EQ(a->GetComponent<BoxCollider2D>()->collider()->bounds().center().x, 0.0f);
    EXPECT_EQ(hits_at(0), 1);
    EXPECT_EQ(hits_at(3), 0);
    b->SetActive(false);  // switching off is seen at once
    EXPECT_EQ(hits_at(1), 0);
    b->SetActive(true);
    EXPECT_EQ(hits_at(1), 1);
    EXPECT_EQ(hits_at(0), 1);  // and the look it takes still keeps the move for later
  }
  EXPECT_EQ(hits_at(0), 0);
  EXPECT_EQ(hits_at(3), 1);
  const TransformHold next(world);  // a new hold reads the places again
  a->set_local_position({0, 0, 0});
  EXPECT_EQ(hits_at(0), 1);
}

// Where a node's collider sits by a fresh walk of its parents, nothing kept.
Transform2D WalkedTransform(const Node& n) {
  const Node::WorldPose pose = test::WalkedPose(n);
  return {{pose.position.x, pose.position.y}, pose.rotation, pose.scale};
}

// Random moves of colliders and of the nodes above them, reparenting, switching nodes and
// components, reshaping, destroying, handing out as a pool does (off, new parent and place, on)
// and holds opened and closed between them. Outside a hold every query finds exactly the
// colliders that their nodes' places now give: none is left at a place it has left.
TEST(Collider2D, QueriesSeeWhereNodesAreAfterRandomMovesSwitchesAndPooling) {
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Engine engine;
    RegisterPhysicsComponents(engine.component_types());
    Scene& scene = engine.scenes().active();
    auto& world = Physics2D::World();
    test::Random random(seed);
    std::vector<Node*> nodes{scene.CreateRoot("a"), scene.CreateRoot("b")};
    auto any_node = [&] {
      return nodes[static_cast<size_t>(random.Int(0, static_cast<int>(nodes.size())))];
    };
    std::unique_ptr<TransformHold> hold;
    std::vector<Collider*> found;
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
      Node* n = any_node();
      auto* box = n->GetComponent<BoxCollider2D>();
      switch (random.Int(0, 16)) {
        case 0:
          n->set_local_position({random.Float(-3, 3), random.Float(-3, 3), 0});
          break;
        case 1:
          n->set_local_scale({random.Float(0.5f, 2), random.Float(0.5f, 2), 1});
          break;
        case 2:
          n->mutable_local_rotation() += random.Float(-90, 90);
          break;
        case 3:
        case 4: {
          Node* c = n->CreateChild("box");
          c->set_local_position({random.Float(-1, 1), random.Float(-1, 1), 0});
          auto* added = c->AddComponent<BoxCollider2D>();
          added->size = {random.Float(0.05f, 0.3f), random.Float(0.05f, 0.3f)};
          added->RebuildShape();
          nodes.push_back(c);
          break;
        }
        case 5: {
          Node* to = random.Chance(0.25f) ? nullptr : any_node();
          if (!test::IsUnder(to, n)) n->SetParent(to, random.Chance(0.5f));
          break;
        }
        case 6:
          n->SetActive(!n->active_self());
          break;
        case 7:
          if (hold) {
            hold.reset();
          } else {
            hold = std::make_unique<TransformHold>(world);
          }
          break;
        case 8:
          n->set_position({random.Float(-3, 3), random.Float(-3, 3), 0});
          break;
        case 9:
          if (box != nullptr) box->set_enabled(!box->enabled());
          break;
        case 10:
          if (box != nullptr) {
            box->size = {random.Float(0.05f, 0.5f), random.Float(0.05f, 0.5f)};
            box->RebuildShape();
          }
          break;
        case 11:
          if (n->parent() != nullptr && nodes.size() > 6) {
            Node::DestroyImmediate(n);
            nodes = test::AllNodes(scene);
          }
          break;
        case 12: {
          n->SetActive(false);
          if (Node* to = any_node(); !test::IsUnder(to, n)) n->SetParent(to);
          n->set_position({random.Float(-3, 3), random.Float(-3, 3), 0});
          n->SetActive(true);
          break;
        }
        case 13:
          (void)n->position();
          break;
        default:
          world.OverlapCircleAll({random.Float(-3, 3), random.Float(-3, 3)}, random.Float(0, 2),
                                 kAllLayers, found);
          break;
      }
      if (hold) continue;  // a hold keeps the places it has seen, by design
      const Vec2 at{random.Float(-4, 4), random.Float(-4, 4)};
      const float radius = random.Float(0, 3);
      world.OverlapCircleAll(at, radius, kAllLayers, found);
      std::set<Collider*> expected;
      for (Node* m : nodes) {
        const auto* c = m->GetComponent<BoxCollider2D>();
        if (c == nullptr || c->collider() == nullptr || !c->collider()->IsActive()) continue;
        const WorldShape placed = PlaceShape(c->collider()->shape(), WalkedTransform(*m));
        if (OverlapsCircle(placed, at, radius)) expected.insert(c->collider());
      }
      ASSERT_EQ(std::set<Collider*>(found.begin(), found.end()), expected);
    }
  }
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
