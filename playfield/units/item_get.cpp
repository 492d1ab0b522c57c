/*
 * Moves the icon through its phases, one switch case per Update. The flight up works in local
 * units and the flight home in world units, with _anitime as the step length in both.
 * FirstBallDown only leaves a target and a flag, which the waiting phase picks up, while
 * PlayReturn starts the flight home from any phase. Initialize has to come before either, since it
 * clears both targets and the flag.
 */
#include "playfield/units/item_get.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_pools.h"

namespace {
using unit_anim::TweenKind;
constexpr float kSnapDistance = 0.01f;

float Distance(zv::Vec3 a, zv::Vec3 b) {
  const zv::Vec3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// `from` moved towards `to` by at most `max_step`.
zv::Vec3 MoveTowards(zv::Vec3 from, zv::Vec3 to, float max_step) {
  const float d = Distance(from, to);
  // The zero test guards the division below. With a distance of 10 and a step of 4, the move
  // covers 0.4 of the way.
  if (d <= max_step || d == 0.0f) return to;
  return from + (to - from) * (max_step / d);
}
}  // namespace

void Item_Get::Awake() {
  m_sprite = node()->GetComponent<zv::Sprite>();
}

void Item_Get::Initialize() {
  _state = kIdle;
  targetPosition = {};
  targetPosition2 = {};
  isfirstballdown = false;
  _aniplustime2 = 0.001f;
  checktime = 0.0f;
  SetSpriteAlpha(1.0f);
  node()->set_local_scale({1, 1, 1});
  // Turned off so that a fade from the last use does not go on changing the alpha and scale just
  // reset.
  unit_anim::SetTweenEnabled(node(), TweenKind::Alpha, false);
  unit_anim::SetTweenEnabled(node(), TweenKind::Scale, false);
}

void Item_Get::PlayAni(float targetY) {
  _state = kFlyingUp;
  _anitime = 12.0f;
  const zv::Vec3 p = node()->local_position();
  // Keeps x and z, so the icon has to be placed before this call.
  targetPosition = {p.x, targetY, p.z};
  checktime = 0.0f;
  SetSpriteAlpha(1.0f);
}

void Item_Get::FirstBallDown(float x, float y) {
  targetPosition2 = {x, y, 0.0f};
  // May arrive while the icon is still flying up; the flag holds until the waiting phase reads it.
  isfirstballdown = true;
}

void Item_Get::PlayReturn(float x, float y) {
  targetPosition2 = {x, y, 0.0f};
  _state = kFlyingHome;
  _anitime = 0.0f;
  // Three times the growth set by Initialize: steps of 0.003, 0.006, 0.009 and so on, 0.165 units
  // after ten frames instead of 0.055.
  _aniplustime2 = 0.003f;
}

void Item_Get::Update() {
  const float dt = zv::Engine::current().time().delta;
  zv::Node* n = node();
  // Step lengths grow per frame, also in frames in which time stands still.
  switch (_state) {
    case kFlyingUp:
      // The first step is 12.08, the next 12.16.
      _anitime += 0.08f;
      if (dt > 0.0f) {
        n->set_local_position(MoveTowards(n->local_position(), targetPosition, _anitime));
        if (Distance(n->local_position(), targetPosition) <= kSnapDistance) {
          n->set_local_position(targetPosition);
          _state = kWaiting;
          _anitime = 0.0f;
        }
      }
      break;
    case kWaiting:
      if (isfirstballdown) _state = kFlyingHome;
      break;
    case kFlyingHome: {
      _anitime += _aniplustime2;
      if (dt > 0.0f) {
        n->set_position(MoveTowards(n->position(), targetPosition2, _anitime));
        if (Distance(n->position(), targetPosition2) <= kSnapDistance) {
          n->set_position(targetPosition2);
          _anitime = 0.0f;
          _state = kArrived;
        }
      }
      // The fade can begin before arrival and overlap the flight. The running test keeps it from
      // being rewound on each frame.
      if (Distance(n->position(), targetPosition2) <= HookBallRadius() + kFadeReach &&
          !unit_anim::IsTweenRunning(n, TweenKind::Scale)) {
        checktime = 0.0f;
        for (TweenKind kind : {TweenKind::Alpha, TweenKind::Scale}) {
          unit_anim::SetTweenEnabled(n, kind, true);
          unit_anim::ResetTweenToStart(n, kind);
          unit_anim::PlayTweenForward(n, kind);
        }
      }
      break;
    }
    case kArrived:
      _state = kFading;
      break;
    case kFading:
      // Counts from this phase, not from the start of the tweens, so the icon stays for at least a
      // full scale tween after arrival.
      checktime += dt;
      if (checktime > unit_anim::TweenDuration(n, TweenKind::Scale)) {
        _state = kDone;
        _anitime = 0.0f;
      }
      break;
    case kDone:
      _state = kIdle;
      Destroy();
      break;
    default:
      break;
  }
}

void Item_Get::Destroy() {
  // An idle phase makes Update do nothing until the next PlayAni or PlayReturn.
  _state = kIdle;
  ReleaseUnit(UnitPool::Main, *node());
}

void Item_Get::SetSpriteAlpha(float a) {
  if (zv::Sprite* sprite = m_sprite.get()) sprite->set_alpha(a);
}
