// The motion step: free steps, contacts taken and skipped, items on the way, and the floor.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board_fixture.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/combine_cast.h"
#include "playfield/board/contact_order.h"
#include "tools/volleysim/volley_sim.h"

namespace {

constexpr float kSpeed = 0.038f;
constexpr float kRadius = 0.01875f;  // the size-18 ball

float Length(zv::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

class BallMotion : public BoardTest {
 protected:
  // Bottom face of a brick in row `row` (world y).
  float BottomFace(int row) { return Cell(5, row).y - kHalfCell; }
};

// The slide's square root skips the library's errno test; its answers must be the library's,
// to the bit, over the whole range a sum of squares can take.
TEST(BoardHit, RootOfSquaresIsTheLibrarysSquareRootBitForBit) {
  using Limits = std::numeric_limits<float>;
  for (float sum :
       {0.0f, -0.0f, Limits::denorm_min(), Limits::min(), 1e-30f, 2.0e-4f, 0.5f, 1.0f, 2.0f, 3.0f,
        0.6f * 0.6f + 0.8f * 0.8f, 1e30f, Limits::max(), Limits::infinity(), Limits::quiet_NaN()}) {
    EXPECT_EQ(std::bit_cast<uint32_t>(RootOfSquares(sum)), std::bit_cast<uint32_t>(std::sqrt(sum)))
        << sum;
  }
}

TEST_F(BallMotion, FreeStepIsBallSpeedLongAndForgetsContacts) {
  Ball* ball = Fly({0.0f, -0.4f}, {0.6f, 0.8f});
  ball->NewSetCollider(1, "Brick0", 1.0f, 2.0f, "", 0, 0, "Brick0", "", "", 0, 0);
  const zv::Vec2 before = Pos(ball);
  game().BallsMoving(ball);
  const zv::Vec2 moved = Pos(ball) - before;
  EXPECT_NEAR(Length(moved), kSpeed, 1e-6f);
  EXPECT_NEAR(moved.x, 0.6f * kSpeed, 1e-6f);
  EXPECT_FALSE(ball->checkhit);
  EXPECT_EQ(ball->new_lastcollider_count, 0);
  EXPECT_TRUE(ball->new_lastcollider_name.empty());
  EXPECT_EQ(ball->new_lastcollider_name_diff, "Brick0");  // the two diff names are kept
}

TEST_F(BallMotion, StraightUpShotComesBackToItsXInTheHandCountedSteps) {
  // From the floor line (y -0.7171875) to the top face less a radius (0.553125) is 1.2703125:
  // 33 free steps and a contact; back down from 0.5529375 is 1.270125, 34 steps.
  VolleyOptions volley;
  volley.launch_x = 0.123f;
  volley.ball_count = 1;
  const VolleyResult r = FireVolley(rig(), volley);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.steps, 68);
  ASSERT_EQ(r.contacts.size(), 1u);
  EXPECT_EQ(r.contacts[0].with, "Wall_Top");
  EXPECT_NEAR(r.contacts[0].at.y, 0.571875f - kRadius - kRadius * 0.01f, 1e-6f);
  EXPECT_NEAR(r.first_landing_x, 0.123f, 1e-6f);
}

TEST_F(BallMotion, RememberedBrickIsSkippedUntilAFreeStep) {
  Brick* brick = rig().PutBrick(BrickType::Normal, 10, 5, 2);
  Ball* ball = Fly({0.0f, BottomFace(2) - kRadius - 0.01f}, {0.0f, 1.0f});
  game().BallsMoving(ball);  // takes the brick
  EXPECT_TRUE(ball->checkhit);
  EXPECT_EQ(brick->GetHP(), 9);
  EXPECT_LT(ball->Direction().y, 0.0f);

  ball->Direction({0.0f, 1.0f, 0.0f});  // straight back at it
  const zv::Vec2 before = Pos(ball);
  game().BallsMoving(ball);  // the remembered brick is left out: a free step into it
  EXPECT_FALSE(ball->checkhit);
  EXPECT_EQ(brick->GetHP(), 9);
  EXPECT_NEAR(Pos(ball).y - before.y, kSpeed, 1e-6f);

  game().BallsMoving(ball);  // forgotten after the free step: hit again
  EXPECT_TRUE(ball->checkhit);
  EXPECT_EQ(brick->GetHP(), 8);
}

TEST_F(BallMotion, BrickTheBallStartsInsideCountsOnlyWithin82DegreesOfItsCentre) {
  struct Case {
    float degrees;  // from straight up, toward the brick's centre
    bool hit;
  };
  for (const Case c : {Case{81.0f, true}, Case{83.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    Brick* brick = rig().PutBrick(BrickType::Normal, 10, 5, 2);
    const float a = c.degrees * 3.14159265f / 180.0f;
    Ball* ball = Fly({0.0f, BottomFace(2) - kRadius + 0.005f}, {std::sin(a), std::cos(a)});
    const zv::Vec2 before = Pos(ball);
    game().BallsMoving(ball);
    EXPECT_EQ(brick->GetHP(), c.hit ? 9 : 10);
    EXPECT_EQ(ball->checkhit, c.hit);
    if (!c.hit) {
      EXPECT_NEAR(Length(Pos(ball) - before), kSpeed, 1e-6f);
    }
    brick->Destroy2();
    ball->Destroy();
  }
}

TEST_F(BallMotion, ItemOnTheWayFiresAndTheBrickBehindItStillRebounds) {
  Item* item = rig().PutItem(ItemType::Ball, 5, 1);
  Brick* brick = rig().PutBrick(BrickType::Normal, 5, 5, 2);
  Ball* ball = Fly({0.0f, Cell(5, 1).y + 0.008f}, {0.0f, 1.0f});
  game().BallsMoving(ball);
  EXPECT_TRUE(item->_aniplay);
  EXPECT_EQ(game().arrivedballcount, 1);
  EXPECT_EQ(game().playbonusballcount, 1);
  EXPECT_EQ(brick->GetHP(), 4);
  EXPECT_LT(ball->Direction().y, 0.0f);
}

// A line item's beams hit every brick of its row, its column or both, end to end, for twice the
// ball's power, and no other brick.
TEST_F(BallMotion, LineItemBeamsHitTheirRowOrColumnForTwiceTheBallsPower) {
  struct Case {
    ItemType type;
    bool row, column;
  } cases[] = {{ItemType::HorizontalDamage, true, false},
               {ItemType::VerticalDamage, false, true},
               {ItemType::HoriVerticalDamage, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Item* item = rig().PutItem(c.type, 5, 3);
    Brick* row_first = rig().PutBrick(BrickType::Normal, 20, 0, 3);
    Brick* row_last = rig().PutBrick(BrickType::Normal, 20, 10, 3);
    Brick* column = rig().PutBrick(BrickType::Normal, 20, 5, 7);
    Brick* neither = rig().PutBrick(BrickType::Normal, 20, 4, 4);
    Ball* ball = Fly(Cell(5, 3), {0.0f, 1.0f}, 3);
    game().OnBallTouchItem(ball, item);
    EXPECT_EQ(row_first->GetHP(), c.row ? 14 : 20);
    EXPECT_EQ(row_last->GetHP(), c.row ? 14 : 20);
    EXPECT_EQ(column->GetHP(), c.column ? 14 : 20);
    EXPECT_EQ(neither->GetHP(), 20);
    for (Brick* b : {row_first, row_last, column, neither}) b->Destroy2();
    item->Destroy2();
    ball->Destroy();
  }
}

TEST_F(BallMotion, SpreadItemSendsTheBallUpAtAWholeDegree) {
  rig().PutItem(ItemType::Spread, 5, 1);
  Ball* ball = Fly({0.0f, Cell(5, 1).y - 0.06f}, {0.0f, 1.0f});
  game().BallsMoving(ball);
  ASSERT_TRUE(ball->checkhit);
  const zv::Vec3 d = ball->Direction();
  const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
  EXPECT_GE(degrees, 29.999f);
  EXPECT_LE(degrees, 149.001f);
  EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
  EXPECT_EQ(game().touchedItems.size(), 1u);
}

// Two bricks side by side: the cast's hits are written by hand so the distances are exact.
class ContactOrder : public BallMotion {
 protected:
  zv::CastHit HitOn(Brick* brick, float distance, zv::Vec2 centroid) {
    zv::CastHit h;
    h.collider = brick->_collider->collider();
    h.distance = distance;
    h.centroid = centroid;
    h.point = centroid;
    h.normal = {0.0f, -1.0f};
    return h;
  }
};

TEST_F(ContactOrder, SecondBrickWithinHalfAHundredthAndNearerTheCentroidBecomesContactOne) {
  Brick* a = rig().PutBrick(BrickType::Normal, 3, 4, 2);
  Brick* b = rig().PutBrick(BrickType::Normal, 3, 5, 2);
  const zv::Vec2 near_b = Cell(5, 2) + zv::Vec2{-0.02f, -0.07f};
  struct Case {
    float second_distance;
    bool swapped;
  };
  for (const Case c : {Case{0.0149f, true}, Case{0.0151f, false}}) {
    std::vector<zv::CastHit> hits = {HitOn(a, 0.01f, near_b), HitOn(b, c.second_distance, near_b)};
    CombineCast r;
    const int m = GatherBrickContacts(hits, r);
    ASSERT_EQ(m, 2);
    OrderSimultaneousContacts(hits, r, m);
    EXPECT_EQ(r.brick_1, c.swapped ? b : a) << c.second_distance;
    EXPECT_EQ(hits[0].collider, (c.swapped ? b : a)->_collider->collider());
  }
  // A contact whose hit is not in the list leaves record and list as they were.
  std::vector<zv::CastHit> hits = {HitOn(a, 0.01f, near_b), HitOn(b, 0.012f, near_b)};
  CombineCast r;
  GatherBrickContacts(hits, r);
  hits.pop_back();
  OrderSimultaneousContacts(hits, r, 2);
  EXPECT_EQ(r.brick_1, a);
}

TEST_F(ContactOrder, ThreeBricksAreRenumberedByCentreDistance) {
  Brick* bricks[3] = {rig().PutBrick(BrickType::Normal, 3, 4, 2),
                      rig().PutBrick(BrickType::Normal, 3, 6, 2),
                      rig().PutBrick(BrickType::Normal, 3, 5, 4)};
  const zv::Vec2 centre[3] = {Cell(4, 2), Cell(6, 2), Cell(5, 4)};
  // (nearest, second) → the new contacts 1, 2, 3.
  const int table[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
  for (const auto& row : table) {
    const int nearest = row[0], second = row[1], third = 3 - row[0] - row[1];
    const zv::Vec2 c = centre[nearest] + (centre[second] - centre[nearest]) * 0.3f;
    std::vector<zv::CastHit> hits = {HitOn(bricks[0], 0.010f, c), HitOn(bricks[1], 0.011f, c),
                                     HitOn(bricks[2], 0.012f, c)};
    CombineCast r;
    ASSERT_EQ(GatherBrickContacts(hits, r), 3);
    OrderSimultaneousContacts(hits, r, 3);
    EXPECT_EQ(r.brick_1, bricks[nearest]) << nearest << second;
    EXPECT_EQ(r.brick_2, bricks[second]) << nearest << second;
    EXPECT_EQ(r.brick_3, bricks[third]) << nearest << second;
    EXPECT_EQ(hits[0].collider, bricks[nearest]->_collider->collider());
    EXPECT_EQ(hits[2].collider, bricks[third]->_collider->collider());
  }
  // With a fourth hit of any kind in the cast the third brick is not gathered.
  std::vector<zv::CastHit> four = {HitOn(bricks[0], 0.01f, centre[0]),
                                   HitOn(bricks[1], 0.011f, centre[0]),
                                   HitOn(bricks[2], 0.012f, centre[0]), zv::CastHit{}};
  CombineCast r;
  EXPECT_EQ(GatherBrickContacts(four, r), 2);
  EXPECT_EQ(r.brick_3, nullptr);
}

}  // namespace
