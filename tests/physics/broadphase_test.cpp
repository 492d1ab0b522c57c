// The grid must never change an answer. Every query of a world whose colliders move (a step or
// far off the board), switch, change shape, lose or change owners, are destroyed and made,
// inside and outside transform holds, is compared bit for bit with a plain pass over every
// collider in creation order: the world's answer before it had a broadphase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/narrow_phase.h"
#include "platform/physics/physics_world.h"

namespace zv {
namespace {

using test::FakeOwner;
using test::Random;

// The queries as a plain pass over every collider, in creation order.
class Reference {
 public:
  // Must list the same colliders as the world, in the same order: ties in distance and the order
  // of overlaps both follow it.
  std::vector<Collider*> colliders;  // creation order

  // Tests each collider in turn and keeps the hits sorted by distance. The results are compared
  // bit for bit, so even a reordering of the float arithmetic here can make a test fail.
  std::vector<CastHit> Cast(Vec2 o, float radius, Vec2 direction, float distance,
                            LayerMask mask) const {
    std::vector<CastHit> hits;
    if (!Finite(o)) return hits;
    // NaN fails the >= test, so a NaN, negative or infinite radius becomes 0 and the cast turns
    // into a line.
    radius = radius >= 0.0f && std::isfinite(radius) ? radius : 0.0f;
    const Vec2 d = UnitDirection(direction);
    float max_t = distance >= 0.0f ? distance : 0.0f;
    // Without a usable direction the cast stays in place and can only report what it touches at
    // the origin.
    if (d.SqrLength() == 0.0f) max_t = 0.0f;
    // An endless or zero-length cast has no meaningful fraction, so its hits report 0 instead of
    // dividing by infinity or zero.
    const bool finite_length = std::isfinite(max_t) && max_t > 0.0f;
    for (Collider* c : colliders) {
      if (!c->enabled()) continue;
      const WorldShape& w = c->world_shape();
      if (!Near(o, d, max_t, radius, w) || !c->IsActive() || !OnMask(*c, mask)) continue;
      Contact contact;
      if (!CastCircle(w, o, radius, d, max_t, contact)) continue;
      CastHit hit;
      hit.collider = c;
      hit.distance = contact.distance;
      hit.centroid = contact.distance > 0.0f ? o + d * contact.distance : o;
      hit.point = contact.point;
      hit.normal = contact.normal;
      hit.fraction = finite_length ? contact.distance / max_t : 0.0f;
      // Insertion sort with a strict comparison, so equal distances stay in creation order. With
      // hits at 1 and 3, a new hit at 1 moves ahead of the 3 and stops behind the older 1.
      size_t i = hits.size();
      hits.push_back(hit);
      while (i > 0 && hits[i - 1].distance > hit.distance) {
        hits[i] = hits[i - 1];
        --i;
      }
      hits[i] = hit;
    }
    return hits;
  }

  std::vector<Collider*> Overlaps(Vec2 center, float radius, LayerMask mask) const {
    std::vector<Collider*> out;
    if (!Finite(center)) return out;
    radius = radius >= 0.0f && std::isfinite(radius) ? radius : 0.0f;
    for (Collider* c : colliders) {
      if (!c->enabled()) continue;
      const WorldShape& w = c->world_shape();
      // A zero direction and length reduce the swept test to a plain distance check from the
      // center.
      if (!Near(center, {}, 0.0f, radius, w) || !c->IsActive() || !OnMask(*c, mask)) continue;
      if (OverlapsCircle(w, center, radius)) out.push_back(c);
    }
    return out;
  }

 private:
  static bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
  static Vec2 UnitDirection(Vec2 d) {
    if (!Finite(d)) return {};
    const float len = d.Length();
    // Written as a negation so that NaN is refused along with zero; the second test catches a
    // length that overflowed to infinity.
    if (!(len > 0.0f) || !std::isfinite(len)) return {};
    const Vec2 u = d / len;
    // A proper unit vector has a squared length near 1. Dividing by an extremely small length can
    // lose that, and such a direction counts as none.
    return u.SqrLength() > 0.5f ? u : Vec2{};
  }
  static bool OnMask(const Collider& c, LayerMask mask) {
    return (LayerBit(c.layer()) & mask) != 0;
  }
  // Compares the swept circle with the shape's bounding circle at the point of the path nearest
  // its center. From (0,0) along (0,1) for 2, with a bound center at (0.5,3), t is clamped from 3
  // to 2 and the gap is (0.5,1). Its square, 1.25, exceeds 0.64 for a reach of 0.8, so the shape
  // is skipped.
  static bool Near(Vec2 o, Vec2 d, float max_t, float radius, const WorldShape& w) {
    if (w.type == Shape::Type::kEmpty) return false;
    const Vec2 to = w.bound_center - o;
    const float t = std::clamp(Dot(to, d), 0.0f, max_t);
    const Vec2 gap = to - d * t;
    const float reach = radius + w.bound_radius;
    return gap.SqrLength() <= reach * reach;
  }
};

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits match.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameHit(const CastHit& a, const CastHit& b) {
  return a.collider == b.collider && SameBits(a.distance, b.distance) &&
         SameBits(a.fraction, b.fraction) && SameBits(a.point.x, b.point.x) &&
         SameBits(a.point.y, b.point.y) && SameBits(a.normal.x, b.normal.x) &&
         SameBits(a.normal.y, b.normal.y) && SameBits(a.centroid.x, b.centroid.x) &&
         SameBits(a.centroid.y, b.centroid.y);
}

// A board of cells 0.64 wide with walls round it, and the changes a game makes to it. Its
// owners either tell the world of their moves or are read at every query.
class Board {
 public:
  static constexpr float kCell = 0.64f;

  // Fills about 70% of the 11 by 13 cells and then adds the four walls. The same seed gives the
  // same board, changes and queries.
  Board(uint64_t seed, bool telling) : rng_(seed), telling_(telling) {
    for (int row = 0; row < 13; ++row)
      for (int column = 0; column < 11; ++column)
        if (rng_.Chance(0.7f)) Make(CellCenter(column, row));
    for (int i = 0; i < 4; ++i) MakeWall(i);
  }

  PhysicsWorld world;
  Reference reference;

  // One turn's worth of changes.
  void Change() {
    const int n = rng_.Int(1, 12);
    for (int i = 0; i < n; ++i) {
      // The upper bound is the size itself, so Int has to exclude it for the index to stay in
      // range.
      Piece& p = pieces_[static_cast<size_t>(rng_.Int(0, static_cast<int>(pieces_.size())))];
      // Destroyed pieces keep their slot with a null collider, so a turn may make fewer than n
      // changes.
      if (p.collider == nullptr) continue;
      switch (rng_.Int(0, 10)) {
        case 0:  // a row down
          Place(p, p.owner->transform.position + Vec2{0.0f, -kCell});
          break;
        case 1:  // far off the board, or back
          Place(p, rng_.Chance(0.5f) ? Vec2{rng_.Float(-500.0f, 500.0f), 900.0f}
                                     : CellCenter(rng_.Int(0, 11), rng_.Int(0, 13)));
          break;
        case 2:
          p.collider->set_enabled(!p.collider->enabled());
          break;
        case 3:
          // Only the owner's flag flips, with no Moved call, so the next query has to notice it by
          // itself.
          p.owner->active = !p.owner->active;
          break;
        case 4:
          p.collider->set_shape(RandomShape());
          break;
        case 5:  // turned and scaled
          p.owner->transform.rotation = rng_.Float(-180.0f, 180.0f);
          p.owner->transform.scale = {rng_.Float(0.5f, 3.0f), rng_.Float(0.5f, 3.0f)};
          p.owner->Moved();
          break;
        case 6:  // fixed in place, off its owner
          if (p.collider->owner() != nullptr) {
            Transform2D t = p.owner->transform;
            // The small shift gives the collider a place its owner does not have, so an answer
            // still based on the owner's transform can show up as a difference.
            t.position = t.position + Vec2{0.1f, 0.0f};
            p.collider->set_fixed_transform(t);
          }
          break;
        case 7:
          p.collider->set_layer(rng_.Int(0, 3));
          break;
        case 8:  // destroyed
          world.DestroyCollider(p.collider);
          // The reference must drop the pointer too, or its next pass would read a destroyed
          // collider.
          std::erase(reference.colliders, p.collider);
          p.collider = nullptr;
          break;
        default:  // a new one
          // Make may grow pieces_ and move its elements, which leaves p dangling. Nothing may use
          // p after this call.
          Make(CellCenter(rng_.Int(0, 11), rng_.Int(0, 13)));
          break;
      }
    }
  }

  // Random casts and overlaps, each compared with the reference.
  void Check(int queries) {
    // Both vectors are reused across queries, so results left over from an earlier query would
    // show up as a mismatch.
    std::vector<CastHit> hits;
    std::vector<Collider*> found;
    for (int q = 0; q < queries; ++q) {
      // One query in ten starts from a much wider area, which takes in the places far off the
      // board where Change sends pieces.
      const Vec2 o = rng_.Chance(0.9f)
                         ? Vec2{rng_.Float(-4.5f, 4.5f), rng_.Float(-1.0f, 10.0f)}
                         : Vec2{rng_.Float(-600.0f, 600.0f), rng_.Float(-50.0f, 950.0f)};
      const float a = rng_.Float(-3.14159f, 3.14159f);
      Vec2 d{std::sin(a), std::cos(a)};
      if (rng_.Chance(0.05f)) d = {rng_.Chance(0.5f) ? 0.0f : 1.0f, 0.0f};  // axis or none
      if (rng_.Chance(0.05f)) d = {0.0f, -1.0f};
      // The last three lengths exercise the edge cases: an endless ray, and 0 and -1, which the
      // reference both treats as a cast in place.
      const float lengths[] = {
          0.2432f, 1.5f, 19.2f, 2000.0f, std::numeric_limits<float>::infinity(), 0.0f, -1.0f};
      const float distance = lengths[rng_.Int(0, 7)];
      const float radius = rng_.Chance(0.2f) ? 0.0f : rng_.Float(0.01f, 0.5f);
      const LayerMask mask = rng_.Chance(0.8f) ? kAllLayers : LayerBit(rng_.Int(0, 3));
      // Placements read elsewhere first (the reference reads them too) must still reach the grid.
      const bool reference_first = rng_.Chance(0.5f);
      std::vector<CastHit> expected;
      if (reference_first) expected = reference.Cast(o, radius, d, distance, mask);
      world.CircleCastAll(o, radius, d, distance, mask, hits);
      if (!reference_first) expected = reference.Cast(o, radius, d, distance, mask);
      ASSERT_EQ(hits.size(), expected.size()) << "cast " << q << " from " << o.x << ", " << o.y;
      for (size_t i = 0; i < hits.size(); ++i)
        ASSERT_TRUE(SameHit(hits[i], expected[i])) << "cast " << q << " hit " << i;

      const std::vector<Collider*> overlapping = reference.Overlaps(o, radius * 3.0f, mask);
      world.OverlapCircleAll(o, radius * 3.0f, mask, found);
      // Vector equality also checks the order, so the world must return overlaps in creation order
      // and not in the order cells are visited.
      ASSERT_EQ(found, overlapping) << "overlap " << q;
      // The single-result query must return the earliest created match, or null when nothing
      // overlaps.
      ASSERT_EQ(world.OverlapCircle(o, radius * 3.0f, mask),
                overlapping.empty() ? nullptr : overlapping.front());
    }
  }

 private:
  // The owner lives on the heap because its collider is created with a raw pointer to it, which
  // must survive pieces_ growing.
  struct Piece {
    Collider* collider = nullptr;
    std::unique_ptr<FakeOwner> owner;
  };

  // Column 5 is centered on x = 0 and row 0 on y = 1. Column 0 gives (0 - 5) * 0.64 = -3.2, so its
  // outer edge at -3.52 meets the inner face of the left wall.
  static Vec2 CellCenter(int column, int row) {
    return {(static_cast<float>(column) - 5.0f) * kCell, 1.0f + static_cast<float>(row) * kCell};
  }

  Shape RandomShape() {
    const Vec2 size{kCell, kCell};
    switch (rng_.Int(0, 6)) {
      case 0:
        return Shape::Circle(kCell * 0.3f);
      case 1:
        return Shape::TriangleRB(size);
      case 2:
        return Shape::TriangleLT(size);
      // Half a cell wide, two cells tall and off center, so this shape reaches beyond its own
      // cell.
      case 3:
        return Shape::Box({kCell * 0.5f, kCell * 2.0f}, {0.1f, 0.0f});
      default:
        return Shape::Box(size);
    }
  }

  // Places the owner before creating the collider, then links the owner back to it. The collider
  // joins the reference at once, which keeps both lists in creation order.
  void Make(Vec2 at) {
    Piece p;
    p.owner = std::make_unique<FakeOwner>();
    p.owner->tells = telling_;
    p.owner->transform.position = at;
    ColliderDef def;
    def.shape = RandomShape();
    def.owner = p.owner.get();
    def.layer = rng_.Int(0, 3);
    def.enabled = rng_.Chance(0.9f);
    p.collider = world.CreateCollider(def);
    p.owner->collider = p.collider;
    reference.colliders.push_back(p.collider);
    pieces_.push_back(std::move(p));
  }

  // Walls go into the reference but not into pieces_, so Change never moves or destroys them.
  void MakeWall(int side) {
    const Vec2 centers[] = {{-3.84f, 5.0f}, {3.84f, 5.0f}, {0.0f, 9.6f}, {0.0f, 0.3f}};
    const Vec2 sizes[] = {{0.64f, 10.0f}, {0.64f, 10.0f}, {8.3f, 0.64f}, {8.3f, 0.1f}};
    Collider* wall = test::AddFixed(world, Shape::Box(sizes[side]), centers[side]);
    reference.colliders.push_back(wall);
  }

  // The position is written before Moved is called, so anything that reads it in response sees the
  // new place.
  void Place(Piece& p, Vec2 at) {
    p.owner->transform.position = at;
    p.owner->Moved();
  }

  // Shared by setup, changes and queries: one extra draw anywhere alters everything that follows
  // for that seed.
  Random rng_;
  bool telling_;
  std::vector<Piece> pieces_;
};

TEST(BroadphaseTest, EveryAnswerMatchesAPassOverEveryColliderWhileTheBoardChanges) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Even seeds use owners that report their moves, odd seeds owners that do not, so both ways of
    // noticing a move are covered.
    Board board(seed, seed % 2 == 0);
    for (int turn = 0; turn < 60; ++turn) {
      board.Check(40);
      if (turn % 3 == 0) {
        // The board stands still for a hold; what moves inside it is seen after it.
        const TransformHold hold(board.world);
        board.Check(20);
        board.Change();
        board.Check(20);
      }
      // Made after any hold has ended; the first Check of the next turn compares the results.
      board.Change();
      // A failed ASSERT inside Check returns only from Check, so the test has to stop itself here.
      if (HasFatalFailure()) return;
    }
    // Matching answers alone would not show that a grid was in use; a positive cell size does.
    EXPECT_GT(board.world.grid_cell_size(), 0.0f);
  }
}

// Too big for the cells and over too many of them to be filed there (the grid is 32 cells a
// side): a backdrop under the whole board, met by every query all the same.
TEST(BroadphaseTest, ABackdropOverManyCellsIsMetByEveryQuery) {
  PhysicsWorld world;
  Reference reference;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      reference.colliders.push_back(
          test::AddFixed(world, Shape::Box({1, 1}), {i * 1.0f, j * 1.0f}));
  // Spans -5 to 35 on both axes, while origins run from -10 to 40, so queries start both on and
  // off it. Being created last, it must also come last among equal distances.
  reference.colliders.push_back(test::AddFixed(world, Shape::Box({40, 40}), {15, 15}, 1));
  Random rng(5);
  std::vector<CastHit> hits;
  for (int q = 0; q < 200; ++q) {
    const Vec2 o{rng.Float(-10.0f, 40.0f), rng.Float(-10.0f, 40.0f)};
    const float a = rng.Float(-3.14159f, 3.14159f);
    // Mixes casts shorter than one box with casts that cross much of the board.
    const float distance = rng.Chance(0.5f) ? 0.3f : 25.0f;
    const LayerMask mask = rng.Chance(0.5f) ? kAllLayers : LayerBit(1);
    const std::vector<CastHit> expected =
        reference.Cast(o, 0.1f, {std::sin(a), std::cos(a)}, distance, mask);
    world.CircleCastAll(o, 0.1f, {std::sin(a), std::cos(a)}, distance, mask, hits);
    ASSERT_EQ(hits.size(), expected.size()) << "cast " << q;
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_TRUE(SameHit(hits[i], expected[i])) << q;
    EXPECT_EQ(world.OverlapCircle(o, 0.2f, LayerBit(1)) != nullptr,
              !reference.Overlaps(o, 0.2f, LayerBit(1)).empty());
  }
}

TEST(BroadphaseTest, ACastReachesColliderFarOutsideTheBoardAndAlongAnEndlessRay) {
  PhysicsWorld world;
  for (int i = 0; i < 20; ++i) test::AddFixed(world, Shape::Box({1, 1}), {float(i), 0.0f});
  // The only box above the start of the cast: the row at y = 0 reaches up to 0.5, and the cast
  // leaves y = 2 going upwards.
  Collider* far = test::AddFixed(world, Shape::Box({1, 1}), {0.0f, 1.0e4f});
  std::vector<CastHit> hits;
  ASSERT_EQ(world.CircleCastAll({0.0f, 2.0f}, 0.1f, {0, 1}, std::numeric_limits<float>::infinity(),
                                kAllLayers, hits),
            1);
  EXPECT_EQ(hits[0].collider, far);
  // The box's half height, the cast radius and the starting height come off the center distance,
  // which leaves about 9997.4.
  EXPECT_NEAR(hits[0].distance, 1.0e4f - 0.5f - 0.1f - 2.0f, 1.0f);
  // Moved in among the others: met at its new place only.
  far->set_fixed_transform({{30.0f, 0.0f}, 0.0f, {1.0f, 1.0f}});
  // The length of 1e5 still covers the old place at 1e4, so an entry left behind there would be
  // met and break the count of 0.
  EXPECT_EQ(world.CircleCastAll({0.0f, 2.0f}, 0.1f, {0, 1}, 1e5f, kAllLayers, hits), 0);
  EXPECT_EQ(world.OverlapCircle({30.0f, 0.0f}, 0.1f, kAllLayers), far);
}

}  // namespace
}  // namespace zv
