/*
 * Flies an icon along a quadratic curve to the pause button, shrinking it on the way, then plays
 * the button's own scale tween. Awake() must have run before SetStart(), which does nothing while
 * no icon is known. SetStart() fixes the curve and the timing, Update() moves the icon while
 * isStart is set, and Close() ends the flight.
 */
#include "playfield/units/pass_navi_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"

namespace {
using unit_anim::TweenKind;

float Length(zv::Vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
zv::Vec3 Lerp(zv::Vec3 a, zv::Vec3 b, float t) {
  return a + (b - a) * t;
}
// The tween that bumps the pause button sits on its image.
zv::Node* PauseButtonTween(zv::Node* button) {
  return button != nullptr ? button->Find("img") : nullptr;
}
}  // namespace

void PassNaviEffect::Awake() {
  zv::Node* icon = node()->Find("Icon");
  iconTran = icon != nullptr ? icon : node();
  iconTS = iconTran;
}

void PassNaviEffect::SetStart(zv::Vec3 moveCountPos) {
  zv::Node* icon = iconTran.get();
  if (icon == nullptr) return;
  time = 0.0f;
  isStart = false;
  unit_anim::ResetTweenToStart(iconTS.get(), TweenKind::Scale);
  icon->set_position(moveCountPos);

  // Read back after the world position is set, because the curve is worked out in local
  // coordinates. The button's local position is used as it stands, so both parents need the same
  // coordinate frame for the icon to reach it.
  startPosVec = icon->local_position();
  zv::Node* pause = CurrentUnitHooks().pause_button ? CurrentUnitHooks().pause_button() : nullptr;
  targetPos = pause != nullptr
                  ? zv::Vec3{pause->local_position().x, pause->local_position().y + 5.0f, 0.0f}
                  : startPosVec;
  moveDown = {0.0f, -300.0f, 0.0f};
  firstDestinationPos = startPosVec + moveDown;
  correctionVecX = {150.0f, 0.0f, 0.0f};
  const float gap = std::fabs(startPosVec.x - targetPos.x);
  // A short gap halves the bend: from x 100 to x 0 the gap is 100, under 150, so the middle point
  // shifts 75 to the left.
  const float bend = gap < correctionVecX.x ? correctionVecX.x / 2.0f : correctionVecX.x;
  // Bend towards the side of the target.
  firstDestinationPos.x += startPosVec.x > targetPos.x ? -bend : bend;

  // Time grows with path length, and the added 0.1 keeps the divisor in Update() above zero. A
  // path of 900 units gives 0.9 + 0.1 = 1, and at speed 2 the flight lasts half a second, as does
  // the scale tween.
  duration = (Length(firstDestinationPos - startPosVec) + Length(targetPos - firstDestinationPos)) /
                 1000.0f +
             0.1f;
  speed = 2.0f;
  unit_anim::SetScaleTween(iconTS.get(), {1, 1, 1}, {0.4f, 0.4f, 0.4f}, duration / speed);
  unit_anim::PlayTweenForward(iconTS.get(), TweenKind::Scale);
  // Set last, so that Update() does not run on a half-built curve.
  isStart = true;
}

void PassNaviEffect::Update() {
  if (!isStart) return;
  if (time > 1.0f) {
    time = 0.0f;
    isStart = false;
    Close();
    return;
  }
  const float t = std::clamp(time, 0.0f, 1.0f);
  // Blending two blends gives the curve: at t = 0.5 the icon stands at a quarter of the start,
  // half of the middle point and a quarter of the target.
  const zv::Vec3 a = Lerp(startPosVec, firstDestinationPos, t);
  const zv::Vec3 b = Lerp(firstDestinationPos, targetPos, t);
  if (zv::Node* icon = iconTran.get()) icon->set_local_position(Lerp(a, b, t));
  time += zv::Engine::current().time().delta * speed / duration;
}

void PassNaviEffect::Close() {
  unit_anim::FinishTween(iconTS.get(), TweenKind::Scale);
  zv::Node* pause = CurrentUnitHooks().pause_button ? CurrentUnitHooks().pause_button() : nullptr;
  if (zv::Node* bump = PauseButtonTween(pause)) {
    unit_anim::SetTweenEnabled(bump, TweenKind::Scale, true);
    unit_anim::PlayTweenForward(bump, TweenKind::Scale);
    unit_anim::ResetTweenToStart(bump, TweenKind::Scale);
  }
}
