// The aim preview: where a ball fired now would first touch a brick or a wall (the ghost ball),
// a dotted line to that point and a second one along the rebound. The contact analysis follows
// the motion step's gathering rules so that the preview bends where the ball will.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/combine_cast.h"
#include "playfield/board/contact_order.h"
#include "playfield/stage/world_scale.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/brick.h"

namespace {

// The aim compares places with the engine's vector equality (1e-5 squared, in single precision).
constexpr float kAimSamePlaceSq = 9.9999994e-11f;
constexpr float kSameFraction = 0.02f;
constexpr double kDiagonalNormal = 0.707107;
constexpr float kDegreesPerRadian = 57.29578f;

// Halves to even, as the first-check normal is compared at six decimals.
double RoundTo6(float v) {
  return std::nearbyint(static_cast<double>(v) * 1e6) / 1e6;
}

bool IsUnitComponent(double v) {
  return v == -1.0 || v == 0.0 || v == 1.0;
}

void SetLine(zv::Sprite* sprite, float width, float height) {
  if (sprite == nullptr) return;
  sprite->width = width;
  sprite->height = height;
}

// Shortening of the first line by ball size, so it stops at the ghost ball's edge.
float LineInset(int code) {
  switch (IsBallCode(code) ? BallSizeClass(code) : 0) {
    case 2:
      return 16.0f;
    case 3:
      return 19.0f;
    case 4:
      return 22.0f;
    default:
      return 14.0f;
  }
}

const zv::Node* HitParent(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? node->parent() : nullptr;
}

// The colliders the ball touches at the first contact: a rebound leaves them behind.
bool IsTouchedContact(const CombineCast& r, const zv::CastHit& hit) {
  return hit.collider == r.info_1.collider || (r.hit_2 && hit.collider == r.info_2.collider) ||
         (r.info_3.collider != nullptr && hit.collider == r.info_3.collider);
}

// How far a ball's centre at `from` may go along the unit direction `d` and stay on the board:
// up to a ball radius short of the side and top walls' inner faces, and down to the floor line.
float DistanceInsideBoard(const Game& g, zv::Vec2 from, zv::Vec2 d) {
  constexpr float kFar = 10.0f;  // world units, beyond any board
  const float d_length = std::sqrt(d.x * d.x + d.y * d.y);
  if (!(d_length > 0.0f)) return 0.0f;
  d = {d.x / d_length, d.y / d_length};
  const zv::Node* walls = g.WallsContainer;
  const zv::Node* left = walls != nullptr ? walls->Find("Wall_Left") : nullptr;
  const zv::Node* right = walls != nullptr ? walls->Find("Wall_Right") : nullptr;
  const zv::Node* top = walls != nullptr ? walls->Find("Wall_Top") : nullptr;
  if (left == nullptr || right == nullptr || top == nullptr || g.ballContainer == nullptr)
    return kFar;
  const float radius = g.BALL_RADIUS;
  const float floor = g.ballContainer->node()->position().y;
  float t = kFar;
  if (d.x > 0.0f) t = std::min(t, (right->position().x - radius - from.x) / d.x);
  if (d.x < 0.0f) t = std::min(t, (left->position().x + radius - from.x) / d.x);
  if (d.y > 0.0f) t = std::min(t, (top->position().y - radius - from.y) / d.y);
  if (d.y < 0.0f) t = std::min(t, (floor - from.y) / d.y);
  return std::max(t, 0.0f);
}

}  // namespace

CombineCast Game::CheckFireControl(zv::Vec3 muzzle_position, zv::Vec3 _direction,
                                   uint32_t _muzzleCollisionLayerMask, bool& use_firstcheck,
                                   zv::Vec2& firstcheck_normal) {
  use_firstcheck = false;
  firstcheck_normal = {0.0f, 0.0f};
  CombineCast r;
  std::vector<zv::CastHit>& hits = m_aim_hits;
  zv::Physics2D::World().CircleCastAll(muzzle_position.xy(), BALL_RADIUS, _direction.xy(),
                                       MAX_MUZZLE_DISTANCE, _muzzleCollisionLayerMask, hits);
  if (hits.empty()) return r;

  int m = 0;
  float first = 0.0f;
  bool wall_first = false;
  for (const zv::CastHit& hit : hits) {
    const std::string_view tag = HitTag(hit);
    if (tag == kTagBrick) {
      if (first != 0.0f && hit.distance > first + BALL_RADIUS) continue;
      // The preview takes a second brick only when it is met at the same moment as the first.
      const bool same_moment =
          m == 1 && std::fabs(r.info_1.fraction - hit.fraction) <= kSameFraction;
      if (m == 0) first = hit.distance;
      m = TakeBrickContact(r, m, hit, hits.size(), same_moment);
    } else if (tag == kTagWall && m == 0) {
      PutContact(r, 1, ContactOfHit(hit));
      r.hit_1 = true;
      wall_first = true;
      break;
    }
  }
  if (!wall_first) {
    OrderSimultaneousContacts(hits, r, m, kAimSamePlaceSq);
    if ((m == 2 || m == 3) && r.brick_1 != nullptr && r.brick_2 != nullptr)
      CheckDistance_New(r.info_1, r.info_2, r);
  }

  // First-check normal: the first flat face (or triangle diagonal) met, snapped to six places.
  bool reference_set = false;
  float reference = 0.0f;
  for (const zv::CastHit& hit : hits) {
    if (hit.distance < 0.0f) continue;
    const zv::Node* parent = HitParent(hit);
    if (parent != nullptr && parent->name() == "Wall_Bottom") continue;
    if (HitTag(hit) == kTagItem) continue;
    if (reference_set) {
      if (std::fabs(hit.distance - reference) > BALL_RADIUS) continue;
    } else {
      reference = hit.distance;
      reference_set = true;
    }
    if (use_firstcheck) continue;
    const double nx = RoundTo6(hit.normal.x);
    const double ny = RoundTo6(hit.normal.y);
    bool accept = IsUnitComponent(nx) || IsUnitComponent(ny);
    if (!accept) {
      const Brick* brick = HitBrick(hit);
      if (brick != nullptr && brick->m_bricktype_byname >= 1 && brick->m_bricktype_byname <= 4) {
        accept = std::fabs(nx) == kDiagonalNormal || std::fabs(ny) == kDiagonalNormal;
      }
    }
    if (accept) {
      firstcheck_normal = {static_cast<float>(nx), static_cast<float>(ny)};
      use_firstcheck = true;
    }
  }
  return r;
}

void Game::Aim_Default(zv::Vec3 direction) {
  if (muzzle == nullptr) return;
  use_firstcheck_hitnormal = false;
  firstcheck_hitnormal = {0.0f, 0.0f};
  const zv::Vec3 muzzle_at = muzzle->position();
  // Bricks sit on a layer of their own here; the preview must meet them as the ball does.
  const uint32_t bricks = zv::Engine::current().layers().GetMask("Brick");
  const CombineCast r = CheckFireControl(muzzle_at, direction, muzzleCollisionLayerMask | bricks,
                                         use_firstcheck_hitnormal, firstcheck_hitnormal);
  if (r.info_1.collider == nullptr || HitNode(r.info_1) == nullptr) {
    // Nothing in reach (the walls enclose the launcher, so only a broken board): no guide
    // rather than last frame's.
    SetLine(muzzleDotSprite, 0.0f, 0.0f);
    SetLine(muzzleDot2Sprite, 0.0f, 0.0f);
    return;
  }

  const zv::Vec2 p = r.info_1.centroid;
  zv::Vec3 n{r.info_1.normal.x, r.info_1.normal.y, 0.0f};
  if (r.brick_1 != nullptr) {
    if (use_firstcheck_hitnormal) {
      n = {firstcheck_hitnormal.x, firstcheck_hitnormal.y, 0.0f};
    } else if (r.hitorder >= 1) {
      n = r.newhitnormal;
    }
  }
  const float k = BALL_RADIUS * 0.01f;
  const zv::Vec3 q{p.x + n.x * k, p.y + n.y * k, n.z * k};
  if (refelctBall != nullptr && refelctBall->node() != nullptr)
    refelctBall->node()->set_position(q);

  if (muzzleDot != nullptr) {
    const zv::Vec3 dot_at = muzzleDot->position();
    if (Dot3(q - muzzle_at, q - dot_at) > 0.0f) {
      const float length = std::sqrt(SqLength3(q - dot_at));
      const int l = static_cast<int>(length * muzzleDotScaleFactor * 0.3f);
      const float s = LineInset(m_defaultballsize);
      const float h = fY < 1.0f
                          ? static_cast<float>(static_cast<int>(fY * static_cast<float>(l))) - s
                          : static_cast<float>(l) - s;
      SetLine(muzzleDotSprite, static_cast<float>(muzzleDotSprite_width), h);
    } else {
      SetLine(muzzleDotSprite, 0.0f, 0.0f);
    }
  }

  // Second line, afresh from this frame's aim: placed at its start just past the ghost ball and
  // turned along the rebound, it runs to the nearest collider the ball would meet next (not the
  // ones it is touching now, nor items, which balls fly through), else as far as a line goes;
  // never past the walls or below the floor line, which has no collider.
  zv::Vec3 rebound = Reflect(direction, n);
  CheckEdgeControl(n, rebound, direction);
  const zv::Vec3 o = q + rebound * (BALL_RADIUS * 0.5f);
  if (muzzleDot2 == nullptr) return;
  muzzleDot2->set_position(o);
  const float world_turn = std::atan2(-rebound.x, rebound.y) * kDegreesPerRadian;
  const zv::Node* up = muzzleDot2->parent();
  muzzleDot2->set_local_rotation(world_turn - (up != nullptr ? up->rotation() : 0.0f));

  std::vector<zv::CastHit>& hits = m_aim_hits2;
  zv::Physics2D::World().CircleCastAll(o.xy(), BALL_RADIUS, rebound.xy(), MAX_MUZZLE_DISTANCE,
                                       muzzleCollisionLayerMask2 | bricks, hits);
  int height = muzzleDotSprite_2_maxdis;
  for (const zv::CastHit& hit : hits) {
    if (IsTouchedContact(r, hit) || HitTag(hit) == kTagItem) continue;
    const float length = std::sqrt(SqDistanceXY(hit.centroid, o.xy()));
    height = std::min(height, static_cast<int>(length * muzzleDotScaleFactor * 0.3f));
    break;
  }
  const float inside = DistanceInsideBoard(*this, o.xy(), rebound.xy());
  height = std::min(height, static_cast<int>(WorldToUi(inside)));
  SetLine(muzzleDot2Sprite, static_cast<float>(muzzleDotSprite_width),
          static_cast<float>(std::max(height, 0)));
}
