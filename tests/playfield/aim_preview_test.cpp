// The aim preview's ghost ball stands where a ball fired now first touches the board.
#include <cmath>
#include <string_view>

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

// What the guide shows: the ghost ball, the first line's length, the second line's place, turn
// and size.
struct Guide {
  zv::Vec3 ghost, second_at;
  float first_height = 0, second_turn = 0, second_width = 0, second_height = 0;
  bool operator==(const Guide&) const = default;
};

class AimGuide : public AimPreview {
 protected:
  Guide AimAt(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    game().Aim_Default({std::sin(a), std::cos(a), 0.0f});
    Game& g = game();
    return {g.refelctBall->node()->position(), g.muzzleDot2->position(),
            g.muzzleDotSprite->height,         g.muzzleDot2->rotation(),
            g.muzzleDot2Sprite->width,         g.muzzleDot2Sprite->height};
  }
  // The far end of the second line, in world units.
  zv::Vec2 SecondEnd() {
    const zv::Node* dot2 = game().muzzleDot2;
    const float turn = dot2->rotation() * 3.14159265f / 180.0f;
    const float length = game().muzzleDot2Sprite->height * dot2->lossy_scale().y;
    return dot2->position().xy() + zv::Vec2{-std::sin(turn), std::cos(turn)} * length;
  }
  float Face(const char* wall) {
    const zv::Vec3 at = game().WallsContainer->Find(wall)->position();
    return std::string_view(wall) == "Wall_Top" ? at.y : at.x;
  }
  bool OnBoard(zv::Vec2 p) {
    constexpr float kSlack = 1e-4f;
    return p.x >= Face("Wall_Left") - kSlack && p.x <= Face("Wall_Right") + kSlack &&
           p.y >= FloorY() - kSlack && p.y <= Face("Wall_Top") + kSlack;
  }
};

TEST_F(AimGuide, TheSameAimGivesTheSameGuideWhateverCameBefore) {
  rig().PutBrick(BrickType::Normal, 50, 5, 3);  // straight above: a steep shot meets its underside
  rig().PutBrick(BrickType::Normal, 50, 8, 2);  // its left face sends a rebound up and left
  rig().PutBrick(BrickType::Normal, 50, 7, 5);  // into this one's underside
  for (float a : {2.0f, -3.0f, 15.2f}) {
    SCOPED_TRACE(a);
    const Guide first = AimAt(a);
    for (float b : {-60.0f, 40.0f, 78.0f}) {
      AimAt(b);
      EXPECT_EQ(AimAt(a), first) << "after " << b;
    }
  }
}

TEST_F(AimGuide, TheReboundRunsToTheNextBrickOrStopsAtTheFloor) {
  rig().PutBrick(BrickType::Normal, 50, 5, 1);
  rig().PutBrick(BrickType::Normal, 50, 8, 2);
  rig().PutBrick(BrickType::Normal, 50, 7, 5);
  const float radius = game().BALL_RADIUS;
  // Off the left face of one brick into the underside of another of the same container.
  AimAt(15.2f);
  EXPECT_NEAR(game().refelctBall->node()->position().x, Cell(8, 2).x - kHalfCell - radius, 3e-4f);
  EXPECT_NEAR(SecondEnd().y, Cell(7, 5).y - kHalfCell - radius, 0.005f);
  // Steeply at an underside: the rebound heads for the floor line, which has no collider.
  AimAt(2.0f);
  EXPECT_NEAR(SecondEnd().y, FloorY(), 0.005f);
  EXPECT_GT(game().muzzleDot2Sprite->height, 100.0f);
}

TEST_F(AimGuide, NoGuidePointLeavesTheBoard) {
  // Low bricks send rebounds at the floor and the side walls below it; high ones toward the
  // top corners, where the top wall's collider reaches past the side walls.
  rig().PutBrick(BrickType::Normal, 50, 2, 0);
  rig().PutBrick(BrickType::Normal, 50, 8, 0);
  rig().PutBrick(BrickType::Normal, 50, 5, 3);
  rig().PutBrick(BrickType::Triangle_LT, 50, 2, 4);
  rig().PutBrick(BrickType::Normal, 50, 1, 6);
  rig().PutBrick(BrickType::Normal, 50, 10, 5);
  int outside = 0;
  for (float a = -83.0f; a <= 83.0f; a += 0.5f) {
    SCOPED_TRACE(a);
    const Guide g = AimAt(a);
    EXPECT_TRUE(OnBoard(g.ghost.xy()));
    EXPECT_TRUE(OnBoard(g.second_at.xy()));
    const zv::Vec2 end = SecondEnd();
    if (!OnBoard(end)) ++outside;
    EXPECT_TRUE(OnBoard(end)) << end.x << "," << end.y;
    EXPECT_LE(g.second_height, 480.0f);
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
