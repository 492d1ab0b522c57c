/*
 * Keeps one pooled ball's state and appearance and flies it home after a recall. Reset prepares a
 * ball for use, and other code drives it through the state setters. A recall needs MovingForceStop
 * first; SetTargetPosition_new then lays out a curve and wakes Update, which moves the ball along
 * it, reports the arrival through a hook and goes back to rest.
 */
#include "playfield/units/ball.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_pools.h"

namespace {
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
constexpr float kArrivalDistance = 0.0001f;
constexpr float kRecallTopSpeed = 1.5f;

zv::Vec3 Lerp(zv::Vec3 a, zv::Vec3 b, float t) {
  return a + (b - a) * t;
}
float Length(zv::Vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float SqrLength(zv::Vec3 v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}
}  // namespace

void ApplyBallSprite(zv::Sprite* sprite, int code, int power) {
  if (sprite == nullptr) return;
  const auto name = BallSpriteName(code, power);
  if (name && sprite->sprite_name != *name) sprite->sprite_name = *name;
}

void Ball::Awake() {
  m_sprite = node()->GetComponent<zv::Sprite>();
}

void Ball::Direction(zv::Vec3 direction) {
  m_direction = direction;
  // A zero direction is stored but has no angle, so the ball keeps its rotation.
  if (direction.x == 0.0f && direction.y == 0.0f) return;
  // Angle from the up axis, counterclockwise positive: (0, 1) gives 0 and (1, 0) gives -90
  // degrees. The parent's rotation is taken off below because the node stores a local one.
  const float world = std::atan2(-direction.x, direction.y) * kDegreesPerRadian;
  const zv::Node* parent = node()->parent();
  node()->set_local_rotation(world - (parent != nullptr ? parent->rotation() : 0.0f));
}

void Ball::Initialize(BallType ballType_, float speed_, int _createnum, int _scale,
                      int plus_attackpoint, bool _isstartball, bool isClone_) {
  Reset(ballType_, speed_, _createnum, _scale, plus_attackpoint, _isstartball, isClone_);
  node()->SetActive(false);
  node()->SetActive(true);
}

void Ball::InitializeTaken(BallType ballType_, float speed_, int _createnum, int _scale,
                           int plus_attackpoint, bool _isstartball, bool isClone_) {
  Reset(ballType_, speed_, _createnum, _scale, plus_attackpoint, _isstartball, isClone_);
}

void Ball::Reset(BallType ballType_, float speed_, int _createnum, int _scale, int plus_attackpoint,
                 bool _isstartball, bool isClone_) {
  m_state = BallState::MovingStart;
  ballType = ballType_;
  isClone = isClone_;
  speed = speed_;

  // A value that is not a ball code keeps the previous size and factor; the check also guards the
  // optionals dereferenced below.
  if (IsBallCode(_scale)) {
    const int size_class = BallSizeClass(_scale);
    if (_isstartball) {
      node()->set_local_scale({0, 0, 0});  // unseen until its first step in flight
    } else {
      SetSpriteSize(*BallSpriteSize(size_class));
    }
    // Remembered so that ChangeScale_Start can find the pixel size of a start ball, whose size is
    // not set here.
    m_changescale = *BallScaleFactor(size_class);
  }

  // The part above NORMAL_BALL_ATTACK_POINT: a power of 5 stores 4 here and 5 in attackPoint.
  PLUS_BALL_ATTACK_POINT = plus_attackpoint - 1;
  _myscale = _scale;
  _myballcolor = plus_attackpoint;
  attackPoint = plus_attackpoint;

  m_start = false;
  checknextball = false;
  // Overrides the MovingStart set above: a ball without speed is at rest.
  if (speed == 0.0f) m_state = BallState::Waiting;

  // The third remembered contact is left as it was.
  new_lastcollider_count = 0;
  new_lastcollider_name.clear();
  new_lastcollider_name_2.clear();
  new_lastcollider_name_diff.clear();
  new_lastcollider_name_diff_2.clear();
  new_lastcollider_posx = new_lastcollider_posy = 0.0f;
  new_lastcollider_posx_2 = new_lastcollider_posy_2 = 0.0f;

  group = 0;
  group_num = 0;
  createnum = _createnum;
  checkhit = false;
  m_fAccel = 0.0f;
  savedistance = 0.0f;
  WaitDeleteTime = 0.0f;
  m_nextmyZpos = 100.0f;
  _state = 0;
}

void Ball::SetTargetPosition(zv::Vec3 targetPosition_, float nextmyZpos) {
  // A request in another state is ignored, so a ball that is already sliding keeps its first
  // target.
  if (m_state != BallState::Moving && m_state != BallState::Waiting) return;
  targetPosition = targetPosition_;
  m_state = BallState::Sliding;
  m_fAccel = 0.0f;
  m_nextmyZpos = nextmyZpos;
}

void Ball::SetTargetPosition_new(zv::Vec3 target, float nextmyZpos, bool _moveleft) {
  // Accepts only a ball stopped by ChangeMovingForceStop. The state changes below, so a repeated
  // call cannot restart the curve.
  if (m_state != BallState::MovingForceStop) return;
  const zv::Vec3 p = node()->position();
  _state = kRecallCurveState;
  // Update puts itself to rest while no curve runs, so it has to be woken or the ball would stay
  // where it stopped.
  WakeUpdate();
  checktime = 0.0f;
  move_startPosVec = p;
  // 70 % of the way across, and above the ball by a fifth of its height over the target.
  move_firstDestinationPos = {p.x + 0.7f * (target.x - p.x), p.y + 0.2f * (p.y - target.y), p.z};
  move_targetPosVec = target;
  move_time = 0.0f;
  move_lastchecktime = 0.0f;
  move_left = _moveleft;
  m_fAccel = 0.0f;
  m_state = BallState::Sliding_Reset;
  move_speed = 0.01f;
  move_speed2 = 0.015f;
  // Built from squared leg lengths, so far balls take disproportionately longer. From (0, 0) to
  // (1, -1) the control point is (0.7, 0.2), the legs give 0.53 + 1.53 = 2.06, and the duration is
  // 0.618 + 0.2 = 0.818. The added 0.2 also keeps the divisor in Update above zero.
  move_duration = (SqrLength(move_startPosVec - move_firstDestinationPos) +
                   SqrLength(move_firstDestinationPos - move_targetPosVec)) *
                      0.3f +
                  0.2f;
  m_nextmyZpos = nextmyZpos;
}

void Ball::Update() {
  if (_state != kRecallCurveState) {
    RestUpdate();  // until a recall sends it home along the curve
    return;
  }
  const zv::Time& time = zv::Engine::current().time();
  // Returns without resting, so the curve goes on once time runs again.
  if (time.time_scale <= 0.0f) return;

  // Interpolating between two interpolated points gives a quadratic Bezier curve: it starts at the
  // ball, bends towards the control point and ends at the target. The clamp keeps a late step from
  // overshooting.
  const float t = std::clamp(move_time, 0.0f, 1.0f);
  const zv::Vec3 a = Lerp(move_startPosVec, move_firstDestinationPos, t);
  const zv::Vec3 b = Lerp(move_firstDestinationPos, move_targetPosVec, t);
  const zv::Vec3 at = Lerp(a, b, t);
  node()->set_position(at);

  if (move_speed < kRecallTopSpeed) {
    // move_left selects the side of the control point on which the gain is 0.03 instead of 0.02.
    // With 0.03, the first update raises move_speed2 from 0.015 to 0.045 and move_speed from 0.01
    // to 0.055; the second gives 0.075 and 0.13.
    const bool before_control =
        move_left ? at.x < move_firstDestinationPos.x : at.x > move_firstDestinationPos.x;
    move_speed2 += before_control ? 0.03f : 0.02f;
    move_speed = std::min(kRecallTopSpeed, move_speed + move_speed2);
  } else {
    move_speed = kRecallTopSpeed;
  }
  move_time += time.delta * move_speed / move_duration;

  // Once move_time reaches 1 the clamped position is the target, so the tolerance has little more
  // than rounding to absorb.
  if (Length(at - move_targetPosVec) < kArrivalDistance) {
    // Ends the curve, so the next Update rests. The hook is called last and finds depth and
    // rotation already settled; m_state is still Sliding_Reset then.
    _state = 0;
    node()->mutable_local_position().z = m_nextmyZpos;
    node()->set_local_rotation(0.0f);
    if (const auto& arrived = CurrentUnitHooks().on_ball_arrived) arrived(*this);
  }
}

void Ball::SetNewSpeed(float newspeed) {
  speed = newspeed;
  m_state = BallState::MovingStart;
  checknextball = true;
}

void Ball::ChangeScale(int _scale) {
  // Another value is still recorded in _myscale, but the size on screen stays.
  if (IsBallCode(_scale)) {
    SetSpriteSize(*BallSpriteSize(BallSizeClass(_scale)));
    node()->set_local_scale({1, 1, 1});
  }
  _myscale = _scale;
}

// Reveals a start ball that Reset shrank to nothing, and gives it the sprite and size left open
// until now.
void Ball::ChangeScale_Start() {
  node()->set_local_scale({1, 1, 1});
  ApplySpriteRule(_myscale, _myballcolor);
  const float factors[] = {m_scale_1, m_scale_2, m_scale_3, m_scale_4};
  const int sizes[] = {m_size_1, m_size_2, m_size_3, m_size_4};
  for (int i = 0; i < 4; ++i) {
    // Exact float comparison works because the factor was copied from a table holding the same
    // constants: 1.25 matches m_scale_2 and gives size 22. A factor without a match leaves the
    // size alone.
    if (m_changescale == factors[i]) SetSpriteSize(sizes[i]);
  }
  OnOff();
}

void Ball::OnOff() {
  if (zv::Sprite* sprite = m_sprite.get()) {
    sprite->set_enabled(false);
    sprite->set_enabled(true);
  }
}

void Ball::ChangeSprite(const std::string& _newname) {
  zv::Sprite* sprite = m_sprite.get();
  if (sprite == nullptr || _newname.empty() || sprite->sprite_name == _newname) return;
  sprite->sprite_name = _newname;
}

std::string Ball::GetSpriteName() const {
  const zv::Sprite* sprite = m_sprite.get();
  return sprite != nullptr ? sprite->sprite_name : std::string();
}

void Ball::ChangeWaitDelete() {
  WaitDeleteTime = 0.0f;
  m_state = BallState::WaitDelete;
}

void Ball::Destroy() {
  ReleaseUnit(UnitPool::Ball, *node());
}

void Ball::Destroy2() {
  // Destroy alone keeps the last state; here it is cleared before the ball goes back to the pool.
  m_state = BallState::None;
  Destroy();
}

// Replaces every remembered contact at once, including the two diff names that ClearColliderData
// leaves alone.
void Ball::NewSetCollider(int hitcount, const std::string& collidername, float collider_posx,
                          float collider_posy, const std::string& collidername_2,
                          float collider_posx_2, float collider_posy_2,
                          const std::string& collidername_diff,
                          const std::string& collidername_diff_2, const std::string& collidername_3,
                          float collider_posx_3, float collider_posy_3) {
  new_lastcollider_count = hitcount;
  new_lastcollider_name = collidername;
  new_lastcollider_posx = collider_posx;
  new_lastcollider_posy = collider_posy;
  new_lastcollider_name_2 = collidername_2;
  new_lastcollider_posx_2 = collider_posx_2;
  new_lastcollider_posy_2 = collider_posy_2;
  new_lastcollider_name_diff = collidername_diff;
  new_lastcollider_name_diff_2 = collidername_diff_2;
  new_lastcollider_name_3 = collidername_3;
  new_lastcollider_posx_3 = collider_posx_3;
  new_lastcollider_posy_3 = collider_posy_3;
}

void Ball::SetSpriteSize(int size) {
  if (zv::Sprite* sprite = m_sprite.get()) {
    sprite->width = static_cast<float>(size);
    sprite->height = static_cast<float>(size);
  }
}

void Ball::ApplySpriteRule(int code, int power) {
  ApplyBallSprite(m_sprite.get(), code, power);
}
