#pragma once
// One pooled ball: a ball of a volley or one of the three display balls. It keeps its state,
// power, size and sprite, and flies itself only along the curve home after a recall; the
// controller moves it otherwise.
#include <string>
#include <vector>

#include "core/game_kinds.h"
#include "platform/engine/component.h"

namespace zv {
class Sprite;
}
class Item;

// Writes the sprite of a ball of `code` and `power` when it differs from the current one; a
// value that is not a ball code, or a power outside 1 to 50, leaves the sprite as it is.
void ApplyBallSprite(zv::Sprite* sprite, int code, int power);

enum class BallType { None = 0, Normal = 1, Count = 2 };

enum class BallState {
  None = 0,             // released to the pool at scene clean-up
  MovingStart = 1,      // launched, still at or below the launch line
  Moving = 2,           // in flight above the launch line
  MovingForceStop = 3,  // stopped by a recall, waiting for its curve home
  Sliding = 4,          // landed, sliding to the launch point
  Sliding_Reset = 5,    // flying home along the recall curve
  Waiting = 6,          // at rest
  WaitDelete = 7,       // arrived; released by the controller shortly after
};

class Ball : public zv::Component {
 public:
  static constexpr uint32_t kKind = kBallKind;
  using KindClass = Ball;
  Ball() { add_kind_bits(kKind); }
  static constexpr int NORMAL_BALL_ATTACK_POINT = 1;
  static constexpr int m_size_1 = 18, m_size_2 = 22, m_size_3 = 26, m_size_4 = 30;
  static constexpr float m_scale_1 = 1.0f, m_scale_2 = 1.25f, m_scale_3 = 1.5f, m_scale_4 = 1.75f;
  // `_state` while the recall curve runs.
  static constexpr int kRecallCurveState = 31;

  int PLUS_BALL_ATTACK_POINT = 0;
  float speed = 0.0f;
  int attackPoint = 0;
  zv::Vec3 m_direction;
  BallState m_state = BallState::None;
  zv::Vec3 targetPosition;
  std::vector<zv::Ref<Item>> collidingItems;
  BallType ballType = BallType::Normal;
  bool isClone = false;
  bool checkhit = false;
  float m_fAccel = 0.0f;
  bool m_start = false;
  int group = 0;
  int group_num = 0;
  int createnum = -1;
  bool checknextball = false;
  float savedistance = 0.0f;
  int new_lastcollider_count = 0;
  std::string new_lastcollider_name;
  float new_lastcollider_posx = 0.0f, new_lastcollider_posy = 0.0f;
  std::string new_lastcollider_name_2;
  float new_lastcollider_posx_2 = 0.0f, new_lastcollider_posy_2 = 0.0f;
  std::string new_lastcollider_name_3;
  float new_lastcollider_posx_3 = 0.0f, new_lastcollider_posy_3 = 0.0f;
  std::string new_lastcollider_name_diff;
  std::string new_lastcollider_name_diff_2;
  int _myscale = 0;
  int _myballcolor = 0;
  zv::Ref<zv::Sprite> m_sprite;
  float WaitDeleteTime = 0.0f;
  float m_changescale = 1.0f;
  float m_nextmyZpos = 0.0f;
  int _state = 0;
  float checktime = 0.0f;
  zv::Vec3 move_startPosVec, move_firstDestinationPos, move_targetPosVec;
  float move_duration = 0.1f;
  float move_speed = 1.0f;
  float move_speed2 = 1.0f;
  bool move_left = false;
  float move_time = 0.0f;
  float move_lastchecktime = 0.0f;

  void Awake() override;
  void Update() override;

  void Initialize(BallType ballType, float speed, int _createnum, int _scale, int plus_attackpoint,
                  bool _isstartball, bool isClone);
  // Initialize for a copy the pool has just handed out: its object was switched on a moment
  // ago, so switching it off and on again, as Initialize does last, would change nothing.
  void InitializeTaken(BallType ballType, float speed, int _createnum, int _scale,
                       int plus_attackpoint, bool _isstartball, bool isClone);

  zv::Vec3 Direction() const { return m_direction; }
  // Stores the direction and turns the ball so that its up axis points along it.
  void Direction(zv::Vec3 direction);

  void SetTargetPosition(zv::Vec3 targetPosition, float nextmyZpos);
  void ChangeMovingForceStop() { m_state = BallState::MovingForceStop; }
  void SetTargetPosition_new(zv::Vec3 targetPosition, float nextmyZpos, bool _moveleft);
  void SetNewSpeed(float newspeed);
  float GetSpeed() const { return speed; }
  BallType GetBallType() const { return ballType; }
  bool IsClone() const { return isClone; }
  int ballattackpoint() const { return attackPoint; }
  BallState State() const { return m_state; }
  void State(BallState state) { m_state = state; }
  zv::Vec3 GetTarGetPos() const { return targetPosition; }
  float ChangeMyZPos() const { return m_nextmyZpos; }
  void ChangeMyZPos(float z) { m_nextmyZpos = z; }
  int GetMyScaleType() const { return _myscale; }
  int GetMyBallColor() const { return _myballcolor; }

  void ChangeScale(int _scale);
  void ChangeScale_Start();
  void OnOff();
  void ChangeSprite(const std::string& _newname);
  std::string GetSpriteName() const;
  void ChangeWaitDelete();
  void Destroy();
  void Destroy2();

  void NewSetCollider(int hitcount, const std::string& collidername, float collider_posx,
                      float collider_posy, const std::string& collidername_2, float collider_posx_2,
                      float collider_posy_2, const std::string& collidername_diff,
                      const std::string& collidername_diff_2, const std::string& collidername_3,
                      float collider_posx_3, float collider_posy_3);
  // Inline: the motion step clears them at each free move of each ball.
  void ClearColliderData() {
    new_lastcollider_count = 0;
    new_lastcollider_name.clear();
    new_lastcollider_name_2.clear();
    new_lastcollider_name_3.clear();
    new_lastcollider_posx = new_lastcollider_posy = 0.0f;
    new_lastcollider_posx_2 = new_lastcollider_posy_2 = 0.0f;
    new_lastcollider_posx_3 = new_lastcollider_posy_3 = 0.0f;
  }

 private:
  void Reset(BallType ballType, float speed, int _createnum, int _scale, int plus_attackpoint,
             bool _isstartball, bool isClone);
  void SetSpriteSize(int size);
  void ApplySpriteRule(int code, int power);
};
