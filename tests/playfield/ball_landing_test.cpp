// Landing on the floor line, the first ball's launch point, the snap and the slide home.
#include <cmath>

#include "board_fixture.h"
#include "platform/engine/engine.h"

namespace {

constexpr float kRadius = 0.01875f;

float Distance3(zv::Vec3 a, zv::Vec3 b) {
  const zv::Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class BallLanding : public BoardTest {
 protected:
  BallLanding() { rig().engine().time().delta = 1.0f / 60.0f; }
  // A ball a hair above the floor line, falling straight down: it lands in its next step.
  Ball* Falling(float x, int power = 1) {
    Ball* b = Fly({x, FloorY() + 0.01f}, {0.0f, -1.0f}, power);
    game().basicBallCount += power;
    return b;
  }
  float Band() { return game().checkvalue_1f; }
};

TEST_F(BallLanding, LandingPutsTheBallOnTheLineAndClampsItsX) {
  Ball* ball = Falling(0.525f, 3);  // beyond the landing band, clear of the wall
  game().BallsMoving(ball);
  EXPECT_EQ(ball->node()->local_position().y, 0.0f);
  EXPECT_NEAR(ball->node()->position().x, Band(), 1e-6f);
  EXPECT_EQ(game().firstFallenBall, ball);
  EXPECT_EQ(ball->m_state, BallState::Waiting);
  EXPECT_EQ(game().arrivedballcount, 3);
  EXPECT_EQ(game().touchgroundcount, 3);
}

TEST_F(BallLanding, LaterBallsSnapWithinFourHundredthsAndSlideFromFarther) {
  Ball* first = Falling(0.0f, 3);
  game().BallsMoving(first);
  ASSERT_EQ(game().firstFallenBall, first);

  Ball* near = Falling(0.03f);
  game().BallsMoving(near);
  EXPECT_EQ(near->m_state, BallState::Sliding);
  EXPECT_NEAR(near->node()->position().x, first->node()->position().x, 1e-6f);
  EXPECT_EQ(near->m_nextmyZpos, 101.0f);
  EXPECT_EQ(game().downballcount, 100.0f);
  game().BallsMoving(near);  // already home: arrives in its next slide step
  EXPECT_EQ(near->m_state, BallState::WaitDelete);
  EXPECT_EQ(game().arrivedballcount, 4);  // "X3" then "X4"

  Ball* far = Falling(0.05f);
  game().BallsMoving(far);
  EXPECT_EQ(far->m_state, BallState::Sliding);
  EXPECT_NEAR(far->node()->position().x, 0.05f, 1e-6f);
  EXPECT_EQ(game().downballcount, 100.0f);
}

TEST_F(BallLanding, SlideStepsGrowFromOneSixtiethPlusThreeTenthsOfTheAcceleration) {
  Ball* first = Falling(-0.3f);
  game().BallsMoving(first);
  Ball* ball = Falling(0.3f);
  game().BallsMoving(ball);
  ASSERT_EQ(ball->m_state, BallState::Sliding);

  zv::Time& time = rig().engine().time();
  time.delta = 1.0f / 60.0f;
  zv::Vec3 before = ball->node()->position();
  game().BallsMoving(ball);
  const float first_step = Distance3(ball->node()->position(), before);
  EXPECT_NEAR(first_step, 1.0f / 60.0f + 0.3f * (1.0f / 120.0f), 1e-5f);

  before = ball->node()->position();
  game().BallsMoving(ball);
  EXPECT_GT(Distance3(ball->node()->position(), before), first_step);

  // A paused frame neither accelerates nor moves the ball.
  const float accel = ball->m_fAccel;
  time.delta = 0.0f;
  before = ball->node()->position();
  game().BallsMoving(ball);
  EXPECT_EQ(ball->m_fAccel, accel);
  EXPECT_EQ(ball->node()->position(), before);

  time.delta = 1.0f / 60.0f;
  int steps = 0;
  while (ball->m_state == BallState::Sliding && steps < 600) {
    game().BallsMoving(ball);
    ++steps;
  }
  EXPECT_EQ(ball->m_state, BallState::WaitDelete);
  EXPECT_LE(Distance3(ball->node()->position(), first->node()->position()), 0.01f);
}

TEST_F(BallLanding, BrickContactBelowTheLineLandsWithoutReboundOrDamage) {
  // A brick whose top face lies just under the floor line less a radius: touching it puts
  // the ball's centre below the line.
  Brick* brick = rig().PutBrick(BrickType::Normal, 5, 5, 0);
  const float face = FloorY() - kRadius - 0.001f;
  brick->node()->set_position({0.1f, face - 0.05f, 0.0f});
  const zv::Vec2 d{0.3f, -0.9539392f};
  Ball* ball = Fly({0.1f, FloorY() + 0.01f}, d);
  game().basicBallCount = 1;
  game().BallsMoving(ball);
  EXPECT_EQ(brick->GetHP(), 5);
  EXPECT_EQ(ball->m_state, BallState::Waiting);
  EXPECT_EQ(game().firstFallenBall, ball);
  EXPECT_EQ(ball->node()->local_position().y, 0.0f);
  EXPECT_LT(ball->Direction().y, 0.0f);  // not reflected
  // The placement at the contact is kept: x moved by the distance to the contact only.
  const float travel = (0.01f + 0.001f) / 0.9539392f;
  EXPECT_NEAR(ball->node()->position().x, 0.1f + 0.3f * travel, 2e-4f);
}

TEST_F(BallLanding, BallDownBeforeItsLaunchSpacingStillFreesTheNextLaunch) {
  Ball* ball = Falling(0.0f);
  ball->checknextball = true;
  ball->savedistance = 0.0f;
  game().firestartball_1 = false;
  game().BallsMoving(ball);
  EXPECT_TRUE(game().firestartball_1);
  EXPECT_FALSE(ball->checknextball);
}

}  // namespace
