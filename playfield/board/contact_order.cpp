/*
 * Collects the brick hits of one cast into a record of up to three contacts, then orders those met
 * at nearly the same moment by nearness. Gathering comes first, since the ordering step needs the
 * contacts and the count it returns. Ordering changes the record and the hit list together, so
 * that both tell the same story to later code.
 */
#include "playfield/board/contact_order.h"

#include <utility>

namespace {
// Two bricks this close along the sweep are met "at once".
constexpr float kSimultaneousTravel = 0.005f;
}  // namespace

BrickContact ContactOfHit(const zv::CastHit& hit) {
  return {hit, HitPosition(hit), HitName(hit), HitBrick(hit)};
}

// Any index other than 1 or 2 means contact 3, here and in PutContact.
BrickContact GetContact(const CombineCast& r, int i) {
  if (i == 1) return {r.info_1, r.pos_1, r.name_1, r.brick_1};
  if (i == 2) return {r.info_2, r.pos_2, r.name_2, r.brick_2};
  return {r.info_3, r.pos_3, r.name_3, r.brick_3};
}

void PutContact(CombineCast& r, int i, BrickContact c) {
  if (i == 1) {
    r.info_1 = c.info, r.pos_1 = c.pos, r.name_1 = std::move(c.name), r.brick_1 = c.brick;
  } else if (i == 2) {
    r.info_2 = c.info, r.pos_2 = c.pos, r.name_2 = std::move(c.name), r.brick_2 = c.brick;
  } else {
    r.info_3 = c.info, r.pos_3 = c.pos, r.name_3 = std::move(c.name), r.brick_3 = c.brick;
  }
}

int FindContactPlace(const std::vector<zv::CastHit>& hits, const BrickContact& c,
                     float same_place_sq) {
  for (size_t i = 0; i < hits.size(); ++i) {
    if (IsContactHit(c.info, c.name, c.pos, hits[i], same_place_sq)) return static_cast<int>(i);
  }
  return -1;
}

int TakeBrickContact(CombineCast& r, int m, const zv::CastHit& hit, size_t hit_count,
                     bool takes_second) {
  if (m == 0) {
    PutContact(r, 1, ContactOfHit(hit));
    r.hit_1 = true;
    return 1;
  }
  if (m == 1) {
    if (!takes_second) return 1;
    PutContact(r, 2, ContactOfHit(hit));
    r.hit_2 = true;
    return 2;
  }
  if (m == 2) {
    // The count covers hits of every kind: three bricks and a wall make four, so the third brick
    // is passed over and the count stays 2.
    if (hit_count != 3) return 2;
    PutContact(r, 3, ContactOfHit(hit));
    return 3;
  }
  PutContact(r, 2, BrickContact{});
  PutContact(r, 3, BrickContact{});
  r.hit_2 = false;
  return 1;
}

int GatherBrickContacts(const std::vector<zv::CastHit>& hits, CombineCast& r) {
  int m = 0;
  for (const zv::CastHit& hit : hits) {
    if (HitTag(hit) == kTagBrick) m = TakeBrickContact(r, m, hit, hits.size());
  }
  return m;
}

void OrderSimultaneousContacts(std::vector<zv::CastHit>& hits, CombineCast& r, int m,
                               float same_place_sq) {
  if (m != 2 && m != 3) return;
  // Only contacts 1 and 2 are compared, even when there are three. Distances 1.200 and 1.203 go on
  // to be ordered; 1.200 and 1.206 do not.
  if (!(r.info_2.distance - r.info_1.distance < kSimultaneousTravel)) return;
  const zv::Vec3 c{r.info_1.centroid.x, r.info_1.centroid.y, 0.0f};
  if (m == 2) {
    if (!(SqDistanceXY(c, r.pos_1) > SqDistanceXY(c, r.pos_2))) return;
    // Copies, because the first PutContact overwrites contact 1.
    const BrickContact c1 = GetContact(r, 1);
    const BrickContact c2 = GetContact(r, 2);
    const int p1 = FindContactPlace(hits, c1, same_place_sq);
    const int p2 = FindContactPlace(hits, c2, same_place_sq);
    // Both places are known before anything is written, so a failed search leaves no half-made
    // swap.
    if (p1 < 0 || p2 < 0) return;
    PutContact(r, 1, c2);
    PutContact(r, 2, c1);
    std::swap(hits[static_cast<size_t>(p1)], hits[static_cast<size_t>(p2)]);
    return;
  }
  sort_dis_ball_to_block order[3] = {
      {0, SqDistanceXY(c, r.pos_1)}, {1, SqDistanceXY(c, r.pos_2)}, {2, SqDistanceXY(c, r.pos_3)}};
  SortByDistance(order);
  const BrickContact old[3] = {GetContact(r, 1), GetContact(r, 2), GetContact(r, 3)};
  int places[3];
  for (int i = 0; i < 3; ++i) {
    places[i] = FindContactPlace(hits, old[i], same_place_sq);
    if (places[i] < 0) return;
  }
  // Squared distances 9, 4 and 6 give the order 1, 2, 0: old contact 2 becomes the first, 3 the
  // second and 1 the third. The hits move among the same three places, and other entries of the
  // list stay put.
  for (int i = 0; i < 3; ++i) {
    const BrickContact& moved = old[order[i].m_index];
    PutContact(r, i + 1, moved);
    hits[static_cast<size_t>(places[i])] = moved.info;
  }
}
