// Random boards and random shots: every ball comes down within a step cap and never stops in
// the air. Bricks of every shape, so that corners and diagonal pairs meet in all ways.
#include <cmath>

#include "board_fixture.h"
#include "platform/engine/random.h"
#include "playfield/board/rebound.h"

namespace {

class VolleyProperty : public BoardTest {
 protected:
  void ClearBoard() {
    for (zv::Node* c : {game().brickContainer, game().itemContainer, game().wallContainer}) {
      std::vector<zv::Node*> units;
      for (const auto& u : c->children()) units.push_back(u.get());
      for (zv::Node* u : units) {
        if (Brick* b = u->GetComponent<Brick>()) b->Destroy2();
        if (Item* i = u->GetComponent<Item>()) i->Destroy2();
      }
    }
  }
  // Rows 0 to 6, the board's visible rows at a stage's start. No spread item in the top row:
  // one there holds a small ball against the top wall (the play controller's wandering-ball
  // help frees it), which is not what this test looks at.
  void RandomBoard(zv::Random& pick) {
    static constexpr BrickType kKinds[] = {BrickType::Normal,         BrickType::Normal,
                                           BrickType::Triangle_RB,    BrickType::Triangle_LB,
                                           BrickType::Triangle_LT,    BrickType::Triangle_RT,
                                           BrickType::HorizontalBomb, BrickType::SurroundBomb};
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 11; ++column) {
        const int roll = pick.Range(0, 100);
        if (roll < 55) {
          rig().PutBrick(kKinds[pick.Range(0, 8)], pick.Range(1, 60), column, row);
        } else if (roll < 62) {
          const bool spread = row < 6 && pick.Range(0, 2) == 0;
          rig().PutItem(spread ? ItemType::Spread : ItemType::Ball, column, row);
        }
      }
    }
  }
};

TEST_F(VolleyProperty, ThousandsOfRandomShotsAllComeDownAndNeverStopInTheAir) {
  constexpr int kBoards = 30, kShotsPerBoard = 100, kStepCap = 20000;
  zv::Random pick(20240611);
  int shots = 0, longest = 0;
  for (int board = 0; board < kBoards; ++board) {
    ClearBoard();
    RandomBoard(pick);
    for (int shot = 0; shot < kShotsPerBoard; ++shot) {
      const float degrees = pick.Range(-83.0f, 83.0f);
      const float x = pick.Range(-0.5f, 0.5f);
      const float a = degrees * 3.14159265f / 180.0f;
      game().firstFallenBall = nullptr;
      Ball* ball = Fly({x, FloorY() + 0.001f}, {std::sin(a), std::cos(a)});
      ASSERT_NE(ball, nullptr);
      ball->m_state = BallState::MovingStart;
      int steps = 0;
      while (ball->m_state == BallState::MovingStart || ball->m_state == BallState::Moving) {
        game().BallsMoving(ball);
        const zv::Vec3 d = ball->Direction();
        ASSERT_GT(d.x * d.x + d.y * d.y, 0.25f)
            << "board " << board << " shot " << shot << " step " << steps;
        ASSERT_LT(++steps, kStepCap) << "board " << board << " shot " << shot;
      }
      longest = std::max(longest, steps);
      ball->Destroy();
      game().firedBalls.clear();
      ++shots;
    }
  }
  EXPECT_EQ(shots, kBoards * kShotsPerBoard);
  RecordProperty("longest_flight_steps", longest);
}

TEST(BrickRebound, PerpendicularReflectionsThatCancelOutKeepTheSingleOne) {
  const zv::Vec3 d{0.6f, 0.8f, 0.0f};
  const zv::Vec3 below{0.0f, -1.0f, 0.0f}, left{-1.0f, 0.0f, 0.0f};
  // Into an inside corner: (0.6, -0.8) + (-0.6, 0.8) is nothing.
  EXPECT_EQ(BrickRebound(d, below, true, false, left), zv::Vec3(0.6f, -0.8f, 0.0f));
  // Weighted: the reflection that turns back harder along y counts twice: 2r + R with
  // R = (-0.6, 0.8); on a tie (R = r along y) the second one does: r + 2R.
  EXPECT_EQ(BrickRebound(d, below, true, true, left), zv::Vec3(0.6f, -0.8f, 0.0f));
  const zv::Vec3 r = BrickRebound(d, below, true, true, {-0.6f, -0.8f, 0.0f});  // R = -d
  EXPECT_FLOAT_EQ(r.x, 0.6f - 1.2f);
  EXPECT_FLOAT_EQ(r.y, -0.8f - 1.6f);
  EXPECT_EQ(BrickRebound(d, below, false, false, left), zv::Vec3(0.6f, -0.8f, 0.0f));
}

}  // namespace
