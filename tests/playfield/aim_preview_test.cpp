// The aim preview's ghost ball stands where a ball fired now first touches the board.
#include <cmath>

#include "board_fixture.h"
#include "platform/ui/sprite.h"

namespace {

class AimPreview : public BoardTest {
 protected:
  AimPreview() {
    Game& g = game();
    g.refelctBall =
        GameUnitFactory::Instance()->CreateBall_Refelct({0, 0, 0}, 0.0f, g.muzzle_refelct, true);
  }
  // Flies a ball from the muzzle along `d` and returns where its first contact put it.
  std::optional<zv::Vec2> FirstContact(zv::Vec2 d) {
    Ball* ball = Fly(game().muzzle->position().xy(), d);
    for (int step = 0; step < 400; ++step) {
      game().BallsMoving(ball);
      if (ball->checkhit) {
        const zv::Vec2 at = Pos(ball);
        ball->Destroy();
        return at;
      }
    }
    ball->Destroy();
    return std::nullopt;
  }
};

TEST_F(AimPreview, GhostBallStandsWhereTheSimulatedBallFirstTouches) {
  rig().PutBrick(BrickType::Normal, 50, 5, 2);
  rig().PutBrick(BrickType::Normal, 50, 3, 4);
  rig().PutBrick(BrickType::Triangle_RB, 50, 7, 3);
  rig().PutBrick(BrickType::Normal, 50, 1, 6);
  for (float degrees : {-75.0f, -40.0f, -22.0f, -5.0f, 0.0f, 3.0f, 17.0f, 31.0f, 55.0f, 80.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 3.14159265f / 180.0f;
    const zv::Vec2 d{std::sin(a), std::cos(a)};
    game().Aim_Default({d.x, d.y, 0.0f});
    const zv::Vec2 ghost = game().refelctBall->node()->position().xy();
    const auto contact = FirstContact(d);
    ASSERT_TRUE(contact.has_value());
    EXPECT_NEAR(ghost.x, contact->x, 2e-5f);
    EXPECT_NEAR(ghost.y, contact->y, 2e-5f);

    // The first line runs from its start to the ghost ball, less the ball's size.
    const zv::Vec3 q = game().refelctBall->node()->position();
    const zv::Vec3 dot = game().muzzleDot->position();
    const float length = std::sqrt((q.x - dot.x) * (q.x - dot.x) + (q.y - dot.y) * (q.y - dot.y));
    EXPECT_EQ(game().muzzleDotSprite->width, 12.0f);
    EXPECT_EQ(game().muzzleDotSprite->height,
              static_cast<float>(static_cast<int>(length * 2150.0f * 0.3f)) - 14.0f);
    EXPECT_LE(game().muzzleDot2Sprite->height, 480.0f);
  }
}

TEST_F(AimPreview, FlatFaceGivesAnAxisNormalAndTheGhostSitsJustBelow) {
  rig().PutBrick(BrickType::Normal, 50, 5, 2);
  const zv::Vec3 muzzle = game().muzzle->position();
  game().Aim_Default({0.0f, 1.0f, 0.0f});
  ASSERT_TRUE(game().use_firstcheck_hitnormal);
  EXPECT_EQ(game().firstcheck_hitnormal, zv::Vec2(0.0f, -1.0f));
  const float face = Cell(5, 2).y - kHalfCell;
  const zv::Vec3 q = game().refelctBall->node()->position();
  EXPECT_NEAR(q.y, face - 0.01875f - 0.01875f * 0.01f, 1e-6f);
  EXPECT_NEAR(q.x, muzzle.x, 1e-6f);
}

}  // namespace
