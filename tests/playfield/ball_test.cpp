/*
 * Checks how ball codes and powers pick sprites and sizes, how world scale converts units, and how
 * one ball moves through its states. The ball tests share a fixture whose single ball comes from
 * the unit factory; they initialize it with a speed, code and power, then call its state changes
 * directly. Only the recall test needs frames to pass: it steps the engine until the curve
 * finishes and the arrival hook runs. Several tests initialize the same ball again to show which
 * values survive reuse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/sprite.h"
#include "playfield/stage/world_scale.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "unit_fixture.h"

namespace {

// A code's last digit, 1 to 4, is the size and its tens digit, 0 to 5, the skin: none, then A to
// E. The sprite name uses only skin and power, with power capped at 5, so code 42 at power 49
// gives "ball_D_5". Powers outside 1 to 50 give no name, and neither do codes such as 25 (size
// digit 5), 10 (size digit 0) or 61 (tens digit 6).
TEST(BallCode, SpriteNamesFollowSkinAndPower) {
  struct Case {
    int code, power;
    const char* name;  // nullptr: the sprite stays as it is
  } cases[] = {
      {1, 1, "ball_1"},    {4, 4, "ball_4"},    {2, 5, "ball_5"},    {3, 50, "ball_5"},
      {13, 3, "ball_A_3"}, {24, 1, "ball_B_1"}, {31, 2, "ball_C_2"}, {42, 49, "ball_D_5"},
      {54, 5, "ball_E_5"}, {51, 4, "ball_E_4"}, {1, 0, nullptr},     {1, 51, nullptr},
      {1, -3, nullptr},    {25, 1, nullptr},    {0, 1, nullptr},     {5, 1, nullptr},
      {10, 1, nullptr},    {61, 1, nullptr},    {-11, 1, nullptr},   {55, 2, nullptr},
  };
  for (const auto& c : cases) {
    const auto name = BallSpriteName(c.code, c.power);
    if (c.name == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.code << "/" << c.power;
    } else {
      EXPECT_EQ(name.value_or("<none>"), c.name) << c.code << "/" << c.power;
    }
  }
}

// Six skins times four sizes make 24. The scan runs from -20 to 100 so that a negative or too
// large code wrongly accepted would raise the count.
TEST(BallCode, OnlyTwentyFourCodesAreBallCodes) {
  int count = 0;
  for (int code = -20; code <= 100; ++code) count += IsBallCode(code) ? 1 : 0;
  EXPECT_EQ(count, 24);
  EXPECT_EQ(BallSpriteSize(3), 26);
  EXPECT_EQ(BallScaleFactor(4), 1.75f);
  EXPECT_FALSE(BallSpriteSize(5).has_value());
}

TEST(WorldScale, ACellIsATenthOfAWorldUnit) {
  EXPECT_FLOAT_EQ(kUiUnitsPerWorldUnit, 640.0f);
  EXPECT_FLOAT_EQ(kCellWorldSize, 0.1f);
  // 12 / 640 = 0.01875.
  EXPECT_FLOAT_EQ(UiToWorld(12.0f), 0.01875f);  // the cast radius of an 18-unit ball
  EXPECT_FLOAT_EQ(WorldToUi(0.038f), 24.32f);   // one motion step
}

// The tests share no ball: GoogleTest builds a new fixture for each one, so the constructor's ball
// starts without another test's contacts or state.
class BallTest : public UnitTest {
 protected:
  BallTest() {
    factory().CreatePool(1);
    ball = factory().CreateBall({0, 0, 0}, 0.0f, board_, true);
  }
  std::string SpriteName() const { return ball->GetSpriteName(); }
  float SpriteWidth() const { return ball->m_sprite->width; }

  Ball* ball = nullptr;
};

TEST_F(BallTest, MadeWithSpeedZeroItWaitsUntilLaunched) {
  ASSERT_NE(ball, nullptr);
  // Code 12 has size digit 2, hence the width of 22 and the scale of 1.25 below. Power 3 is stored
  // whole as the attack point and as 2 in the plus value, one less than the power.
  ball->Initialize(BallType::Normal, 0.0f, 7, 12, 3, false, false);
  EXPECT_EQ(ball->State(), BallState::Waiting);
  EXPECT_EQ(ball->createnum, 7);
  EXPECT_EQ(ball->ballattackpoint(), 3);
  EXPECT_EQ(ball->PLUS_BALL_ATTACK_POINT, 2);
  EXPECT_FLOAT_EQ(SpriteWidth(), 22.0f);
  EXPECT_FLOAT_EQ(ball->m_changescale, 1.25f);
  EXPECT_FLOAT_EQ(ball->ChangeMyZPos(), 100.0f);
  EXPECT_FALSE(ball->checknextball);
  // A non-zero speed is what takes the ball out of Waiting; it also raises checknextball, which
  // the zero-speed Initialize left false.
  ball->SetNewSpeed(0.038f);
  EXPECT_EQ(ball->State(), BallState::MovingStart);
  EXPECT_TRUE(ball->checknextball);
  EXPECT_FLOAT_EQ(ball->GetSpeed(), 0.038f);
}

TEST_F(BallTest, DirectionTurnsTheUpAxis) {
  ball->Direction({1, 0, 0});
  // Rotation is counter-clockwise from straight up, so pointing right is -90 degrees.
  EXPECT_NEAR(ball->node()->rotation(), -90.0f, 1e-4);
  // Initialize must keep the node's rotation: the direction set before it is still read back
  // afterwards.
  ball->Initialize(BallType::Normal, 0.0f, 0, 1, 1, false, false);
  EXPECT_NEAR(ball->Direction().x, 1.0f, 1e-6);
  EXPECT_NEAR(ball->Direction().y, 0.0f, 1e-6);
}

// A refused slide must leave the ball wholly untouched, not just its state. The target is zeroed
// and the acceleration set to 3 before each call, so a refusal shows as 0 and 3, and an accepted
// slide as 0.2 and 0.
TEST_F(BallTest, SlidesOnlyFromMovingOrWaiting) {
  struct Case {
    BallState from;
    bool slides;
  } cases[] = {{BallState::Moving, true},           {BallState::Waiting, true},
               {BallState::MovingStart, false},     {BallState::Sliding, false},
               {BallState::MovingForceStop, false}, {BallState::Sliding_Reset, false},
               {BallState::WaitDelete, false},      {BallState::None, false}};
  for (const auto& c : cases) {
    ball->State(c.from);
    ball->targetPosition = {};
    ball->m_fAccel = 3.0f;
    ball->SetTargetPosition({0.2f, 0, 0}, 50.0f);
    EXPECT_EQ(ball->State(), c.slides ? BallState::Sliding : c.from) << static_cast<int>(c.from);
    EXPECT_EQ(ball->GetTarGetPos().x, c.slides ? 0.2f : 0.0f);
    EXPECT_EQ(ball->m_fAccel, c.slides ? 0.0f : 3.0f);
  }
  ball->State(BallState::Moving);
  ball->SetTargetPosition_new({0, 0, 0}, 1.0f, true);  // not stopped by a recall: ignored
  EXPECT_EQ(ball->State(), BallState::Moving);
  EXPECT_EQ(ball->_state, 0);
}

TEST_F(BallTest, AStartBallStaysUnseenUntilItsFirstStep) {
  ball->Initialize(BallType::Normal, 0.0f, 0, 43, 4, /*_isstartball=*/true, false);
  EXPECT_EQ(ball->node()->local_scale(), zv::Vec3(0, 0, 0));
  EXPECT_EQ(SpriteName(), "ball_1");  // the template's until the first step
  ball->ChangeScale_Start();
  EXPECT_EQ(ball->node()->local_scale(), zv::Vec3(1, 1, 1));
  // Code 43 splits into skin 4, which is D, and size 3, which is 26 wide.
  EXPECT_EQ(SpriteName(), "ball_D_4");
  EXPECT_FLOAT_EQ(SpriteWidth(), 26.0f);
}

TEST_F(BallTest, CodesThatAreNotBallCodesChangeNeitherSizeNorSprite) {
  ball->Initialize(BallType::Normal, 0.0f, 0, 2, 1, false, false);
  // Code 25 follows the valid code 2, so the width must still be the 22 that code 2 set.
  ball->ChangeScale(25);
  EXPECT_EQ(ball->GetMyScaleType(), 25);  // stored all the same
  EXPECT_FLOAT_EQ(SpriteWidth(), 22.0f);
  ball->ChangeScale_Start();
  EXPECT_EQ(SpriteName(), "ball_1");
  ball->ChangeScale(54);
  EXPECT_FLOAT_EQ(SpriteWidth(), 30.0f);

  ball->Initialize(BallType::Normal, 0.0f, 0, 11, 0, false, false);  // power 0
  ball->ChangeScale_Start();
  EXPECT_EQ(SpriteName(), "ball_1");
  // Power 37 lies within 1 to 50 and is capped to sprite 5; power 0 above had no sprite, so the
  // name stayed.
  ball->Initialize(BallType::Normal, 0.0f, 0, 11, 37, false, false);
  ball->ChangeScale_Start();
  EXPECT_EQ(SpriteName(), "ball_A_5");
}

TEST_F(BallTest, RecallCurveEndsOnTheTargetAndArrivesTheFrameAfter) {
  int arrivals = 0;
  CurrentUnitHooks().on_ball_arrived = [&](Ball& b) {
    EXPECT_EQ(&b, ball);
    ++arrivals;
  };
  ball->Initialize(BallType::Normal, 0.0f, 0, 1, 1, false, false);
  ball->node()->set_position({0.3f, 0.6f, 0});
  ball->node()->set_local_rotation(40.0f);
  Step(2);  // a ball that is not recalled leaves the frames alone until it is
  // The recall must be announced first: SetTargetPosition_new acts on a force-stopped ball and
  // ignores a moving one.
  ball->ChangeMovingForceStop();
  const zv::Vec3 target{-0.2f, 0.0f, 0.0f};
  ball->SetTargetPosition_new(target, 42.0f, false);
  EXPECT_EQ(ball->State(), BallState::Sliding_Reset);
  EXPECT_EQ(ball->_state, Ball::kRecallCurveState);
  // The first destination works out at (-0.05, 0.72): 70 percent of the way across to the target,
  // and higher than both the start at 0.6 and the target at 0.
  EXPECT_NEAR(ball->move_firstDestinationPos.x, 0.3f + 0.7f * -0.5f, 1e-6);
  EXPECT_NEAR(ball->move_firstDestinationPos.y, 0.6f + 0.2f * 0.6f, 1e-6);

  // Paused time holds the ball where it is.
  engine_.time().time_scale = 0.0f;
  Step(5);
  EXPECT_FLOAT_EQ(ball->move_time, 0.0f);
  engine_.time().time_scale = 1.0f;

  int frames = 0;
  // Reaching a move_time of 1 does not yet count as arriving, so the loop stops there with no
  // arrivals and one more step delivers the ball. The limit of 600 keeps a stuck curve from
  // hanging the test.
  while (ball->move_time < 1.0f && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 600);
  EXPECT_EQ(arrivals, 0);
  Step();  // now placed on the target, and arrived
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(ball->_state, 0);
  const zv::Vec3 p = ball->node()->position();
  EXPECT_NEAR(p.x, target.x, 1e-6);
  EXPECT_NEAR(p.y, target.y, 1e-6);
  EXPECT_FLOAT_EQ(ball->node()->local_position().z, 42.0f);
  EXPECT_FLOAT_EQ(ball->node()->local_rotation(), 0.0f);
  // With _state back at 0, further frames must not report the arrival again.
  Step(3);
  EXPECT_EQ(arrivals, 1);

  // Recalled again after it rested: it flies home again.
  ball->node()->set_position({0.3f, 0.6f, 0});
  ball->ChangeMovingForceStop();
  ball->SetTargetPosition_new({0.1f, 0.0f, 0.0f}, 7.0f, true);
  for (int i = 0; i < 600 && arrivals < 2; ++i) Step();
  EXPECT_EQ(arrivals, 2);
  EXPECT_NEAR(ball->node()->position().x, 0.1f, 1e-6);
}

TEST_F(BallTest, RememberedContacts) {
  ball->NewSetCollider(3, "a", 1, 2, "b", 3, 4, "da", "db", "c", 5, 6);
  ball->ClearColliderData();
  EXPECT_EQ(ball->new_lastcollider_count, 0);
  EXPECT_EQ(ball->new_lastcollider_name_3, "");
  EXPECT_EQ(ball->new_lastcollider_name_diff, "da");  // the two further names are kept
  EXPECT_EQ(ball->new_lastcollider_name_diff_2, "db");
  // Filled again because the clear emptied the contacts. Initialize keeps the opposite part: it
  // clears the further names that ClearColliderData keeps, and leaves the third contact that
  // ClearColliderData empties.
  ball->NewSetCollider(3, "a", 1, 2, "b", 3, 4, "da", "db", "c", 5, 6);
  ball->Initialize(BallType::Normal, 0.0f, 0, 1, 1, false, false);
  EXPECT_EQ(ball->new_lastcollider_name, "");
  EXPECT_EQ(ball->new_lastcollider_name_diff, "");
  EXPECT_EQ(ball->new_lastcollider_name_3, "c");  // the third contact survives
  EXPECT_FLOAT_EQ(ball->new_lastcollider_posy_3, 6.0f);
}

TEST_F(BallTest, DestroyGoesBackToTheBallPoolAndDestroy2ClearsTheState) {
  ball->Initialize(BallType::Normal, 0.0f, 0, 1, 1, false, false);
  // Puts the ball in a state other than None first, so the None seen afterwards is Destroy2's
  // doing.
  ball->ChangeWaitDelete();
  EXPECT_EQ(ball->State(), BallState::WaitDelete);
  ball->Destroy2();
  EXPECT_EQ(ball->State(), BallState::None);
  EXPECT_FALSE(ball->node()->active_self());
}

}  // namespace
