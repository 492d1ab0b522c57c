#pragma once
// The "+1" icon of a collected extra-ball item: it flies up to a line, waits there until the
// first ball of the volley has landed, flies to the landing point, fades and shrinks, and goes
// back to the pool.
#include "platform/engine/component.h"

namespace zv {
class Sprite;
}

class Item_Get : public zv::Component {
 public:
  enum Phase {
    kIdle = 0,
    kFlyingUp = 1,
    kWaiting = 2,
    kFlyingHome = 3,
    kArrived = 4,
    kFading = 5,
    kDone = 6,
  };
  // How near the landing point (beyond the ball radius) the fade starts, in world units.
  static constexpr float kFadeReach = 0.032f;

  float _anitime = 0.0f;
  float _aniplustime2 = 0.002f;
  int _state = kIdle;
  float checktime = 0.0f;
  zv::Ref<zv::Sprite> m_sprite;
  zv::Vec3 targetPosition;   // local units
  zv::Vec3 targetPosition2;  // world units, z 0
  bool isfirstballdown = false;

  void Awake() override;
  void Update() override;

  void Initialize();
  void PlayAni(float targetY);
  void FirstBallDown(float _targetpos_x, float _targetpos_y);
  void PlayReturn(float _targetpos_x, float _targetpos_y);
  void Destroy();

 private:
  void SetSpriteAlpha(float a);
};
