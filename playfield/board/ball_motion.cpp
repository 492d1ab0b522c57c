// One motion step of a ball: a fixed step of flight (or one contact) for a ball in the air, or
// a slide along the floor toward the launch point for a ball that has landed.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/angle.h"
#include "platform/physics/collider_2d.h"
#include "play/game.h"
#include "playfield/board/ball_slide.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/combine_cast.h"
#include "playfield/board/contact_order.h"
#include "playfield/board/rebound.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"

namespace {

constexpr zv::Vec3 kForwardAxis{0.0f, 0.0f, 1.0f};
// Beyond this angle from its direction a brick the ball starts inside lies behind it.
constexpr float kInsideBrickAngle = 82.0f;

bool Holds(const std::vector<zv::CastHit>& list, const zv::CastHit& hit) {
  return std::any_of(list.begin(), list.end(),
                     [&](const zv::CastHit& h) { return SameCastHit(h, hit); });
}

void AddOnce(std::vector<zv::CastHit>& list, const zv::CastHit& hit) {
  if (!Holds(list, hit)) list.push_back(hit);
}

// The object a remembered contact names for this hit: the object itself for bricks and items,
// its parent for wall pieces. False for any other tag.
bool RememberedKey(const zv::CastHit& hit, std::string_view tag, const std::string*& name,
                   zv::Vec3& pos) {
  const zv::Node* node = HitNode(hit);
  if (node == nullptr) return false;
  if (tag == kTagItem || tag == kTagBrick) {
    name = &node->name();
    pos = node->position();
    return true;
  }
  if (tag == kTagWall && node->parent() != nullptr) {
    name = &node->parent()->name();
    pos = node->parent()->position();
    return true;
  }
  return false;
}

bool IsRemembered(const Ball& ball, const std::string& name, zv::Vec3 pos) {
  const int k = ball.new_lastcollider_count;
  if (k >= 1 && ball.new_lastcollider_name == name && ball.new_lastcollider_posx == pos.x &&
      ball.new_lastcollider_posy == pos.y)
    return true;
  if (k >= 2 && ball.new_lastcollider_name_2 == name && ball.new_lastcollider_posx_2 == pos.x &&
      ball.new_lastcollider_posy_2 == pos.y)
    return true;
  if (k >= 3 && ball.new_lastcollider_name_3 == name && ball.new_lastcollider_posx_3 == pos.x &&
      ball.new_lastcollider_posy_3 == pos.y)
    return true;
  return false;
}

// x and y at 0.0001 resolution, truncated toward zero.
int64_t Ticks(float v) {
  return static_cast<int64_t>(v * 10000.0f);
}

bool IsBehind(zv::Vec3 ball, zv::Vec3 d, zv::Vec2 point) {
  const int64_t bx = Ticks(ball.x), by = Ticks(ball.y);
  const int64_t px = Ticks(point.x), py = Ticks(point.y);
  const bool x_behind = (d.x > 0.0f && px <= bx) || (d.x < 0.0f && px >= bx);
  const bool y_behind = (d.y > 0.0f && py <= by) || (d.y < 0.0f && py >= by);
  return x_behind && y_behind;
}

// Drops the excluded hits; a dropped contact 1 hands its place to the next contact.
void ApplyExclusions(std::vector<zv::CastHit>& hits, std::vector<zv::CastHit>& excluded,
                     CombineCast& r) {
  if (excluded.empty()) return;
  std::erase_if(hits, [&](const zv::CastHit& h) { return Holds(excluded, h); });
  for (const zv::CastHit& gone : excluded) {
    if (r.info_1.collider != nullptr && IsContactHit(r.info_1, r.name_1, r.pos_1, gone)) {
      PutContact(r, 1, GetContact(r, 2));
      PutContact(r, 2, GetContact(r, 3));
      PutContact(r, 3, BrickContact{});
      r.hitorder = 0;
      r.use_combine_case = false;
    }
  }
  excluded.clear();
}

// The remembered contacts after a brick contact, or a wall contact with two or three bricks.
void RememberRecord(Ball& ball, const CombineCast& r, int m) {
  if (m == 3 && r.hitorder != 0) {
    ball.NewSetCollider(3, r.name_1, r.pos_1.x, r.pos_1.y, r.name_2, r.pos_2.x, r.pos_2.y, r.name_1,
                        r.name_2, r.name_3, r.pos_3.x, r.pos_3.y);
  } else if (m == 2 && r.hitorder != 0) {
    ball.NewSetCollider(2, r.name_1, r.pos_1.x, r.pos_1.y, r.name_2, r.pos_2.x, r.pos_2.y, r.name_1,
                        r.name_2, "", 0.0f, 0.0f);
  } else {
    ball.NewSetCollider(1, r.name_1, r.pos_1.x, r.pos_1.y, "", 0.0f, 0.0f, r.name_1, "", "", 0.0f,
                        0.0f);
  }
}

void RememberOne(Ball& ball, const std::string& name, zv::Vec3 pos, const std::string& diff) {
  ball.NewSetCollider(1, name, pos.x, pos.y, "", 0.0f, 0.0f, diff, "", "", 0.0f, 0.0f);
}

bool IsLanding(const Ball& ball) {
  return ball.node()->local_position().y <= 0.0f && ball.m_state == BallState::Moving;
}

// A direction the ball can fly: the combined rebound, else the single one, else straight
// back along the normal. Two perpendicular reflections can cancel out; a ball must never stop
// in the air.
zv::Vec3 FlyableDirection(zv::Vec3 r, zv::Vec3 single, zv::Vec3 n) {
  zv::Vec3 out = NormalizeOrZero(r);
  if (SqLength3(out) == 0.0f) out = NormalizeOrZero(single);
  if (SqLength3(out) == 0.0f) out = NormalizeOrZero(n);
  if (SqLength3(out) == 0.0f) out = {0.0f, 1.0f, 0.0f};
  return out;
}

}  // namespace

void ArriveHome(Game& game, Ball& ball) {
  zv::Node* node = ball.node();
  node->set_local_position({node->local_position().x, node->local_position().y, ball.m_nextmyZpos});
  node->set_local_rotation(0.0f);
  ball.m_state = BallState::Waiting;
  game.OnBallArrivedAtTargetPosition(&ball);
}

// Out of line: the flight step calls it first thing, and inlined it would pay for that step's
// frame.
[[gnu::noinline]] void Game::SlideHome(Ball& ball, float frame_delta) {
  SlideHomeStep(*this, ball, frame_delta);
}

// A placement's point goes through the node's chain axis by axis: paired up as a packed x and y,
// it went through twice, as the pair and one axis at a time.
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")

void Game::BallsMoving(Ball* ball) {
  if (ball == nullptr || ball->node() == nullptr) return;
  zv::Node& node = *ball->node();

  if (ball->m_state == BallState::Sliding) {
    SlideHome(*ball, zv::Engine::current().time().delta);
    return;
  }
  if (ball->m_state != BallState::MovingStart && ball->m_state != BallState::Moving) return;

  const zv::Vec3 start = node.position();
  const zv::Vec3 d = ball->m_direction;
  std::vector<zv::CastHit>& hits = m_step_hits;
  zv::Physics2D::World().CircleCastAll(start.xy(), BALL_RADIUS, d.xy(), BALL_SPEED,
                                       kDefaultCastLayers, hits);

  bool contact = false;
  bool landed_on_contact = false;
  if (hits.empty()) {
    ball->collidingItems.clear();
  } else {
    CombineCast r;
    const int m = GatherBrickContacts(hits, r);
    OrderSimultaneousContacts(hits, r, m);
    if ((m == 2 || m == 3) && r.brick_1 != nullptr && r.brick_2 != nullptr)
      CheckDistance_New(r.info_1, r.info_2, r);

    // Exclusions: remembered contacts, contacts behind the ball, bricks it starts inside of.
    std::vector<zv::CastHit>& excluded = m_step_excluded;
    excluded.clear();
    for (const zv::CastHit& hit : hits) {
      const std::string* name = nullptr;
      zv::Vec3 pos;
      if (RememberedKey(hit, HitTag(hit), name, pos) && IsRemembered(*ball, *name, pos))
        AddOnce(excluded, hit);
    }
    for (const zv::CastHit& hit : hits) {
      if (IsBehind(start, d, hit.point)) AddOnce(excluded, hit);
    }
    for (const zv::CastHit& hit : hits) {
      if (hit.distance != 0.0f || HitTag(hit) != kTagBrick) continue;
      const float angle = zv::SignedAngle(d, HitPosition(hit) - start, kForwardAxis);
      if (angle < -kInsideBrickAngle || angle > kInsideBrickAngle) AddOnce(excluded, hit);
    }
    ApplyExclusions(hits, excluded, r);

    // Take one contact; items on the way fire and let the ball go on.
    std::vector<zv::Ref<Item>>& items = m_step_items;
    items.clear();
    const float k = BALL_RADIUS * 0.01f;
    for (const zv::CastHit& hit : hits) {
      items.clear();
      const std::string_view tag = HitTag(hit);
      zv::Node* object = HitNode(hit);
      if (tag == kTagItem) {
        Item* item = HitItem(hit);
        if (item == nullptr) break;
        items.emplace_back(item);
        const bool touching = std::any_of(ball->collidingItems.begin(), ball->collidingItems.end(),
                                          [&](const zv::Ref<Item>& i) { return i.get() == item; });
        if (touching) continue;
        if (item->itemType != ItemType::Spread) {
          OnBallTouchItem(ball, item);
          continue;
        }
        node.set_position({hit.point.x, hit.point.y, 0.0f});
        const int a = BoardRandom().Range(30, 150);
        const float rad = static_cast<float>(a) * (3.14159265358979f / 180.0f);
        ball->Direction({std::cos(rad), std::sin(rad), 0.0f});
        RememberOne(*ball, object->name(), object->position(), object->name());
        touchedItems.push_back(item);
        contact = true;
        break;
      }
      if (tag == kTagBrick) {
        zv::Vec3 n{hit.normal.x, hit.normal.y, 0.0f};
        zv::Vec2 c = hit.centroid;
        if (r.use_combine_case) {
          n = r.newhitnormal;
          c = r.info_1.centroid;
        }
        const zv::Vec3 single = Reflect(d, n);
        zv::Vec3 rr = BrickRebound(d, n, r.diagonal_group, r.diagonal_linegroup,
                                   {r.info_2.normal.x, r.info_2.normal.y, 0.0f});
        node.set_position({c.x + n.x * k, c.y + n.y * k, n.z * k});
        if (IsLanding(*ball)) {
          landed_on_contact = true;
          break;
        }
        CheckEdgeControl(n, rr, d);
        ball->Direction(FlyableDirection(rr, single, n));
        if (m <= 1) {
          RememberOne(*ball, object->name(), object->position(), object->name());
        } else {
          RememberRecord(*ball, r, m);
        }
        if (r.use_combine_case) {
          Brick* b1 = r.brick_1;
          Brick* b2 = r.hit_2 ? r.brick_2 : nullptr;
          if (b1 != nullptr) CheckHit(ball, b1);
          if (b2 != nullptr) CheckHit(ball, b2);
        } else if (Brick* brick = HitBrick(hit)) {
          CheckHit(ball, brick);
        }
        contact = true;
        break;
      }
      if (tag == kTagWall) {
        const zv::Node* parent = object->parent();
        const std::string& wall = parent != nullptr ? parent->name() : object->name();
        zv::Vec3 n{hit.normal.x, hit.normal.y, 0.0f};
        if (wall == "Wall_Top") {
          n = {0.0f, -1.0f, 0.0f};
        } else if (wall == "Wall_Left") {
          n = {1.0f, 0.0f, 0.0f};
        } else if (wall == "Wall_Right") {
          n = {-1.0f, 0.0f, 0.0f};
        }
        zv::Vec3 rr = Reflect(d, n);
        node.set_position({hit.centroid.x + n.x * k, hit.centroid.y + n.y * k, 0.0f});
        if (IsLanding(*ball)) {
          landed_on_contact = true;
          break;
        }
        CheckEdgeControl2(hit, rr, ball->new_lastcollider_name_diff,
                          ball->new_lastcollider_name_diff_2);
        ball->Direction(FlyableDirection(rr, Reflect(d, n), n));
        if (m <= 1) {
          const zv::Vec3 at = parent != nullptr ? parent->position() : object->position();
          RememberOne(*ball, wall, at, object->name());
        } else {
          RememberRecord(*ball, r, m);
        }
        contact = true;
        break;
      }
      break;  // a hit of any other kind ends the search without a contact
    }
    ball->collidingItems = items;
  }

  if (contact || landed_on_contact) {
    ball->checkhit = true;
  } else {
    node.PlaceAt(start + d * BALL_SPEED);
    ball->checkhit = false;
    ball->ClearColliderData();
  }

  // Next-ball spacing: a contact step counts as a full step.
  if (ball->checknextball) {
    ball->savedistance += BALL_SPEED;
    if (ball->savedistance >= BALL_FIRE_CYCLE) {
      if (ball->group == 0) firestartball_1 = true;
      ball->checknextball = false;
    }
  }
  if (ball->m_state == BallState::MovingStart && SqLength3(node.local_scale()) < kSamePlaceSq) {
    ball->ChangeScale_Start();
    ChangeWaitingBall_Scale();
  }
  if (IsLanding(*ball)) {
    node.mutable_local_position().y = 0.0f;
    const zv::Vec3 at = node.position();
    const float band = std::fabs(checkvalue_1f);
    const float x = std::min(std::max(at.x, -band), band);
    if (x != at.x) {
      node.set_position({x, at.y, at.z});
      node.mutable_local_position().y = 0.0f;
    }
    ball->m_state = BallState::Waiting;
    if (ball->checknextball && ball->savedistance < BALL_FIRE_CYCLE) {
      if (ball->group == 0) firestartball_1 = true;
      ball->checknextball = false;
    }
    OnBallTouchGround(ball);
  }
  if (node.local_position().y > 0.0f && ball->m_state == BallState::MovingStart)
    ball->m_state = BallState::Moving;
}

#pragma GCC pop_options
