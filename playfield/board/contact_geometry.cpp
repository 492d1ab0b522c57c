// Whether two bricks met by one cast at nearly the same moment form one combined hit, on a flat
// seam or in a diagonal corner, or stay a single hit.
#include <cmath>

#include "platform/physics/collider.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/combine_cast.h"
#include "playfield/board/diagonal_table.h"
#include "playfield/units/brick.h"

void SortByDistance(std::span<sort_dis_ball_to_block> entries) {
  // Bubble passes: an exchange only on strictly greater, so ties keep their order.
  for (size_t end = entries.size(); end > 1; --end) {
    // Each pass carries the farthest remaining entry to place end - 1, so the next pass can stop
    // one short. Empty and one-entry spans are left alone.
    for (size_t i = 0; i + 1 < end; ++i) {
      if (entries[i].m_distance > entries[i + 1].m_distance) std::swap(entries[i], entries[i + 1]);
    }
  }
}

namespace {

struct PairDistances {
  float dx1, dy1, dx2, dy2;
};

PairDistances Distances(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) {
  return {std::fabs(t.x - p1.x), std::fabs(t.y - p1.y), std::fabs(t.x - p2.x),
          std::fabs(t.y - p2.y)};
}

// Corners of touching bricks may differ by rounding, so they match within a tolerance; both sides
// of the test are squared, which saves a root.
bool Coincide(zv::Vec2 a, zv::Vec2 b) {
  return SqDistanceXY(a, b) < kSamePlaceSq;
}

// Corners are numbered 1 top left, 2 bottom left, 3 top right, 4 bottom right. NeighboursAt and
// the cast to BoxCorner rely on the same numbers.
struct BoxCorners {
  zv::Vec2 tl, bl, tr, br;
  zv::Vec2 at(int corner) const {
    switch (corner) {
      case 1:
        return tl;
      case 2:
        return bl;
      case 3:
        return tr;
      default:
        return br;
    }
  }
};

// Bounds are a full box even for a triangle, so one of these corners may have no brick under it;
// CheckDistance_New rules that out with ExcludedCorner.
BoxCorners CornersOf(const zv::Collider& collider) {
  const zv::Bounds b = collider.bounds();
  return {{b.min.x, b.max.y}, {b.min.x, b.min.y}, {b.max.x, b.max.y}, {b.max.x, b.min.y}};
}

// Which corner of brick 2 lies on brick 1's corner T for each neighbour relation.
struct Neighbours {
  int side, stacked, diagonal;
};
// The side neighbour mirrors the corner left to right, the stacked one top to bottom, the diagonal
// one both ways. The three results are thus the three corners other than t.
constexpr Neighbours NeighboursAt(int t) {
  switch (t) {
    case 1:
      return {3, 2, 4};  // TL1: TR2 to the left, BL2 above, BR2 up-left
    case 2:
      return {4, 1, 3};  // BL1: BR2 to the left, TL2 below, TR2 down-left
    case 3:
      return {1, 4, 2};  // TR1: TL2 to the right, BR2 above, BL2 up-right
    default:
      return {2, 3, 1};  // BR1: BL2 to the right, TR2 below, TL2 down-right
  }
}

}  // namespace

// Test for stacked bricks: both centroids must stand off sideways from the shared corner t, with
// the sum of their x and y offsets under the limit. With t at (0, 0) and p1 at (2, 1), dx1 is 2
// and the sum is 3.
bool Game::CheckGroup_Point_XY_1(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const {
  const PairDistances d = Distances(t, p1, p2);
  const float a = BALL_RADIUS_Check_Part_N0_3_1;
  return d.dx1 > a && d.dx1 + d.dy1 < BALL_RADIUS_Check_Part_N0_2 && d.dx2 > a &&
         d.dx2 + d.dy2 < BALL_RADIUS_Check_Part_N0_2;
}

// The same test for bricks side by side, where the stand-off that counts is vertical.
bool Game::CheckGroup_Point_XY_2(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const {
  const PairDistances d = Distances(t, p1, p2);
  const float a = BALL_RADIUS_Check_Part_N0_3_1;
  return d.dy1 > a && d.dx1 + d.dy1 < BALL_RADIUS_Check_Part_N0_2 && d.dy2 > a &&
         d.dx2 + d.dy2 < BALL_RADIUS_Check_Part_N0_2;
}

// Near test for diagonal neighbours: each centroid must be clear of the corner along both axes.
bool Game::CheckGroup_Point_XY2(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const {
  const PairDistances d = Distances(t, p1, p2);
  const float a = BALL_RADIUS_Check_Part_N0_3_1;
  return d.dx1 > a && d.dy1 > a && d.dx1 + d.dy1 < BALL_RADIUS_Check_Part_N0_3 && d.dx2 > a &&
         d.dy2 > a && d.dx2 + d.dy2 < BALL_RADIUS_Check_Part_N0_3;
}

// Far test: differs from the near one only in the limit on the sum.
bool Game::CheckGroup_Point_XY3(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const {
  const PairDistances d = Distances(t, p1, p2);
  const float a = BALL_RADIUS_Check_Part_N0_3_1;
  return d.dx1 > a && d.dy1 > a && d.dx1 + d.dy1 < BALL_RADIUS_Check_Part_N0_4 && d.dx2 > a &&
         d.dy2 > a && d.dx2 + d.dy2 < BALL_RADIUS_Check_Part_N0_4;
}

// False only when both points lie strictly inside the chosen quadrant around standardpos; a point
// on its edge is outside. For quadrant 1 around (0, 0), (-1, 2) and (-3, 1) give false, while (-1,
// 2) and (0, 1) give true.
bool Game::CheckIsBallBackGround(zv::Vec3 hitinfo1, zv::Vec3 hitinfo2, zv::Vec3 standardpos,
                                 int check_dir) {
  const zv::Vec3 s = standardpos;
  auto inside = [&](zv::Vec3 p) {
    switch (check_dir) {
      case 1:
        return p.x < s.x && p.y > s.y;
      case 2:
        return p.x > s.x && p.y > s.y;
      case 3:
        return p.x > s.x && p.y < s.y;
      case 4:
        return p.x < s.x && p.y < s.y;
      default:
        return false;
    }
  };
  return !(inside(hitinfo1) && inside(hitinfo2));
}

// Takes the corner of brick 1 nearest its centroid, finds which corner of brick 2 lies on it, and
// runs the test for that relation. The record must arrive with use_combine_case false, because a
// branch that finds no match does not write it.
void Game::CheckDistance_New(const zv::CastHit& hitinfo1, const zv::CastHit& hitinfo2,
                             CombineCast& record, zv::Vec2, zv::Vec2) {
  if (record.brick_1 == nullptr || record.brick_2 == nullptr) return;
  if (hitinfo1.collider == nullptr || hitinfo2.collider == nullptr) return;

  const BoxCorners box1 = CornersOf(*hitinfo1.collider);
  const BoxCorners box2 = CornersOf(*hitinfo2.collider);
  const zv::Vec2 c1 = hitinfo1.centroid;
  const zv::Vec2 c2 = hitinfo2.centroid;

  sort_dis_ball_to_block corners[4] = {
      {1, SqDistanceXY(c1, box1.tl)},
      {2, SqDistanceXY(c1, box1.bl)},
      {3, SqDistanceXY(c1, box1.tr)},
      {4, SqDistanceXY(c1, box1.br)},
  };
  // On equal distances the lower corner number stays first, so the choice is repeatable.
  SortByDistance(corners);
  const int t_corner = corners[0].m_index;
  const zv::Vec2 t = box1.at(t_corner);

  // Provisional: the last line takes it back when the bricks do not combine.
  record.hitorder = 1;
  record.newhitnormal = {hitinfo1.normal.x, hitinfo1.normal.y, 0.0f};

  const int s1 = record.brick_1->m_bricktype_byname;
  const int s2 = record.brick_2->m_bricktype_byname;
  const Neighbours n = NeighboursAt(t_corner);
  if (ExcludedCorner(s1) == t_corner) {
    // A triangle's missing corner never joins a seam.
  } else if (Coincide(box2.at(n.side), t)) {
    if (ExcludedCorner(s2) != n.side) record.use_combine_case = CheckGroup_Point_XY_2(t, c1, c2);
  } else if (Coincide(box2.at(n.stacked), t)) {
    if (ExcludedCorner(s2) != n.stacked) record.use_combine_case = CheckGroup_Point_XY_1(t, c1, c2);
  } else if (Coincide(box2.at(n.diagonal), t)) {
    // Without a rule for this corner and pair of shapes the contact stays a single hit.
    if (const DiagonalRule* rule = FindDiagonalRule(static_cast<BoxCorner>(t_corner), s1, s2)) {
      const zv::Vec3 tt{t.x, t.y, 0.0f};
      // The check returns false when both centroids are in the rule's quadrant, hence the
      // negation: such a pair is not combined.
      const bool skipped = rule->skip != Quadrant::None &&
                           !CheckIsBallBackGround({c1.x, c1.y, 0.0f}, {c2.x, c2.y, 0.0f}, tt,
                                                  static_cast<int>(rule->skip));
      if (!skipped) {
        record.use_combine_case = rule->test == DiagonalTest::Near
                                      ? CheckGroup_Point_XY2(t, c1, c2)
                                      : CheckGroup_Point_XY3(t, c1, c2);
        if (record.use_combine_case) {
          record.diagonal_group = true;
          record.diagonal_linegroup = rule->linegroup;
        }
      }
    }
  }
  if (!record.use_combine_case) record.hitorder = 0;
}
