// Whether two bricks met by one cast form one hit: flat seams, excluded triangle corners, and
// every row of the diagonal table.
#include "board_fixture.h"
#include "playfield/board/combine_cast.h"
#include "playfield/board/diagonal_table.h"

namespace {

// Brick kinds by shape digit: the square and the triangles of templates 1 to 4.
BrickType KindOfShape(int shape) {
  // Digit 0 and anything outside 1 to 4 fall to the default, the square, so the loops over 0 to 4
  // below meet each of the five shapes once.
  switch (shape) {
    case 1:
      return BrickType::Triangle_LT;
    case 2:
      return BrickType::Triangle_RT;
    case 3:
      return BrickType::Triangle_RB;
    case 4:
      return BrickType::Triangle_LB;
    default:
      return BrickType::Normal;
  }
}

// Gives a direction with length one on each axis, y pointing up, so scaling it by a distance moves
// a point equally far in x and y. None would fall into the default and come out as down-left, so a
// caller must rule it out first, as the skipped-quadrant check below does.
zv::Vec2 QuadrantSign(Quadrant q) {
  switch (q) {
    case Quadrant::UpLeft:
      return {-1.0f, 1.0f};
    case Quadrant::UpRight:
      return {1.0f, 1.0f};
    case Quadrant::DownRight:
      return {1.0f, -1.0f};
    default:
      return {-1.0f, -1.0f};
  }
}

// Puts two real bricks on the board and asks the game's own decision about contacts made up by
// hand, with no ball in flight. Each test places a pair, calls Decide for one or more contact
// points, then clears the pair.
class ContactGeometry : public BoardTest {
 protected:
  static constexpr int kColumn = 5, kRow = 3;

  // The board owns both bricks; after Clear the pointers must not be used again.
  struct Pair {
    Brick* one;
    Brick* two;
  };
  // Brick 1 in the middle, brick 2 diagonally off the given corner of it.
  Pair Diagonal(BoxCorner corner, int s1, int s2) {
    // Rows count upwards here: TopLeft gives dx -1 and dy 1, so brick 2 stands at column 4, row 4
    // when brick 1 is at 5, 3.
    const int dx = corner == BoxCorner::TopLeft || corner == BoxCorner::BottomLeft ? -1 : 1;
    const int dy = corner == BoxCorner::TopLeft || corner == BoxCorner::TopRight ? 1 : -1;
    return {rig().PutBrick(KindOfShape(s1), 9, kColumn, kRow),
            rig().PutBrick(KindOfShape(s2), 9, kColumn + dx, kRow + dy)};
  }
  zv::Vec2 Corner(BoxCorner corner) {
    // The shared corner lies half a cell from brick 1's centre on each axis. The contact points in
    // the tests are offsets from it, so they don't depend on where the board stands.
    const zv::Vec2 c = Cell(kColumn, kRow);
    const float sx = corner == BoxCorner::TopLeft || corner == BoxCorner::BottomLeft ? -1 : 1;
    const float sy = corner == BoxCorner::TopLeft || corner == BoxCorner::TopRight ? 1 : -1;
    return c + zv::Vec2{sx * kHalfCell, sy * kHalfCell};
  }
  // Both contacts' centroids at `at` and `at2`; the record as the motion step hands it over.
  CombineCast Decide(const Pair& p, zv::Vec2 at, zv::Vec2 at2) {
    // The two normals differ on purpose of the checks: newhitnormal then shows which contact it
    // was taken from.
    CombineCast r;
    r.info_1.collider = p.one->_collider->collider();
    r.info_1.centroid = at;
    r.info_1.normal = {0.0f, -1.0f};
    r.info_2.collider = p.two->_collider->collider();
    r.info_2.centroid = at2;
    r.info_2.normal = {-1.0f, 0.0f};
    r.brick_1 = p.one;
    r.brick_2 = p.two;
    // The contacts are passed as parts of the same record that receives the verdict, so the result
    // is read from r afterwards.
    game().CheckDistance_New(r.info_1, r.info_2, r);
    return r;
  }
  // Frees both copies for the next pair. The tests reuse the same cells many times, and a leftover
  // brick would stay in the way and keep its pool short.
  void Clear(const Pair& p) {
    p.one->Destroy2();
    p.two->Destroy2();
  }
};

TEST_F(ContactGeometry, EveryDiagonalRowCombinesWithinItsDistanceOutsideItsSkippedQuadrant) {
  // With equal offsets on both axes the sums are 0.016 for near and 0.023 for far. The assertions
  // below keep the game's constants around them: the single-axis limit under 0.008, the near sum
  // between 0.016 and 0.023, and the far sum above 0.023. If a constant moves, these fail before
  // the table is blamed.
  const float a = game().BALL_RADIUS_Check_Part_N0_3_1;
  // Per axis: well inside the near sum; past the near sum but inside the far one.
  const float near = 0.008f, far = 0.0115f;
  ASSERT_GT(near, a);
  ASSERT_LT(2 * near, game().BALL_RADIUS_Check_Part_N0_3);
  ASSERT_GT(2 * far, game().BALL_RADIUS_Check_Part_N0_3);
  ASSERT_LT(2 * far, game().BALL_RADIUS_Check_Part_N0_4);
  // Pins the table's size, so a lost or added row is noticed even when the remaining rows pass.
  ASSERT_EQ(DiagonalRules().size(), 50u);
  for (const DiagonalRule& rule : DiagonalRules()) {
    SCOPED_TRACE(testing::Message() << "corner " << int(rule.corner) << " shapes "
                                    << int(rule.shape1) << "/" << int(rule.shape2));
    const Pair p = Diagonal(rule.corner, rule.shape1, rule.shape2);
    const zv::Vec2 t = Corner(rule.corner);
    // Picks the first quadrant the row does not skip: UpRight if UpLeft is skipped, otherwise
    // UpLeft.
    Quadrant open = Quadrant::UpLeft;
    for (Quadrant q :
         {Quadrant::UpLeft, Quadrant::UpRight, Quadrant::DownRight, Quadrant::DownLeft}) {
      if (q != rule.skip) {
        open = q;
        break;
      }
    }
    const zv::Vec2 s = QuadrantSign(open);
    CombineCast r = Decide(p, t + s * near, t + s * near);
    EXPECT_TRUE(r.use_combine_case);
    EXPECT_EQ(r.hitorder, 1);
    EXPECT_TRUE(r.diagonal_group);
    EXPECT_EQ(r.diagonal_linegroup, rule.linegroup);

    // Same direction but a sum of 0.023, which only rows with the Far test still accept.
    r = Decide(p, t + s * far, t + s * far);
    EXPECT_EQ(r.use_combine_case, rule.test == DiagonalTest::Far);

    // A row may skip no quadrant; then there is nothing to refuse. Otherwise the near distance is
    // used again, so the quadrant alone causes the refusal.
    if (rule.skip != Quadrant::None) {
      const zv::Vec2 k = QuadrantSign(rule.skip);
      r = Decide(p, t + k * near, t + k * near);
      EXPECT_FALSE(r.use_combine_case);
      EXPECT_EQ(r.hitorder, 0);
      EXPECT_FALSE(r.diagonal_group);
    }
    Clear(p);
  }
}

TEST_F(ContactGeometry, DiagonalPairsOutsideTheTableNeverCombine) {
  for (BoxCorner corner :
       {BoxCorner::TopLeft, BoxCorner::BottomLeft, BoxCorner::TopRight, BoxCorner::BottomRight}) {
    for (int s1 = 0; s1 <= 4; ++s1) {
      for (int s2 = 0; s2 <= 4; ++s2) {
        // Walks all 100 combinations of four corners and 25 shape pairs and keeps those without a
        // rule. They are tried at the near distance, where table rows do combine, so distance
        // cannot be the reason for a refusal.
        if (FindDiagonalRule(corner, s1, s2) != nullptr) continue;
        const Pair p = Diagonal(corner, s1, s2);
        const zv::Vec2 t = Corner(corner);
        for (Quadrant q :
             {Quadrant::UpLeft, Quadrant::UpRight, Quadrant::DownRight, Quadrant::DownLeft}) {
          const CombineCast r =
              Decide(p, t + QuadrantSign(q) * 0.008f, t + QuadrantSign(q) * 0.008f);
          EXPECT_FALSE(r.use_combine_case) << int(corner) << " " << s1 << "/" << s2;
        }
        Clear(p);
      }
    }
  }
}

TEST_F(ContactGeometry, FlatSeamsCombineOnlyPastTheSeamLineAndNotAtAnExcludedCorner) {
  const zv::Vec2 tl = Corner(BoxCorner::TopLeft);
  struct Case {
    const char* what;
    BrickType two;
    int column, row;  // brick 2's cell
    zv::Vec2 c1, c2;  // offsets from brick 1's top-left corner
    bool combined;
  };
  // For neighbours side by side the seam is the line x = 0, so c1 at 0.003 lies on brick 1's side
  // and c2 at -0.003 on brick 2's. Their height decides: 0.009 combines, 0.005 does not. For
  // stacked bricks the axes swap, and x = -0.009 is the distance out from the seam.
  const Case cases[] = {
      {"side by side, over the seam",
       BrickType::Normal,
       kColumn - 1,
       kRow,
       {0.003f, 0.009f},
       {-0.003f, 0.009f},
       true},
      {"side by side, a corner graze",
       BrickType::Normal,
       kColumn - 1,
       kRow,
       {0.003f, 0.005f},
       {-0.003f, 0.005f},
       false},
      {"left neighbour missing that corner",
       BrickType::Triangle_LT,
       kColumn - 1,
       kRow,
       {0.003f, 0.009f},
       {-0.003f, 0.009f},
       false},
      {"stacked, beside the seam",
       BrickType::Normal,
       kColumn,
       kRow + 1,
       {-0.009f, -0.003f},
       {-0.009f, 0.003f},
       true},
      {"diagonal squares",
       BrickType::Normal,
       kColumn - 1,
       kRow + 1,
       {0.008f, 0.008f},
       {0.008f, 0.008f},
       false},
  };
  for (const Case& c : cases) {
    const Pair p{rig().PutBrick(BrickType::Normal, 9, kColumn, kRow),
                 rig().PutBrick(c.two, 9, c.column, c.row)};
    const CombineCast r = Decide(p, tl + c.c1, tl + c.c2);
    EXPECT_EQ(r.use_combine_case, c.combined) << c.what;
    EXPECT_EQ(r.hitorder, c.combined ? 1 : 0) << c.what;
    EXPECT_FALSE(r.diagonal_group) << c.what;
    // The first contact's normal is written whether or not the pair combines.
    EXPECT_EQ(r.newhitnormal, zv::Vec3(0.0f, -1.0f, 0.0f)) << c.what;
    Clear(p);
  }
  // Brick 1 is a triangle missing the corner the ball is nearest: never combined.
  const Pair p{rig().PutBrick(BrickType::Triangle_LB, 9, kColumn, kRow),
               rig().PutBrick(BrickType::Normal, 9, kColumn - 1, kRow)};
  EXPECT_FALSE(
      Decide(p, tl + zv::Vec2{0.003f, 0.009f}, tl + zv::Vec2{-0.003f, 0.009f}).use_combine_case);
  Clear(p);
}

TEST_F(ContactGeometry, CornersCoincideBelowTheSquaredTolerance) {
  const zv::Vec2 tl = Corner(BoxCorner::TopLeft);
  // The shift applies to both axes, so the squared gap is about 5e-11 for the first case and 2e-6
  // for the second; the tolerance lies between them.
  for (const auto& [shift, combined] : {std::pair{0.000005f, true}, std::pair{0.001f, false}}) {
    const Pair p{rig().PutBrick(BrickType::Normal, 9, kColumn, kRow),
                 rig().PutBrick(BrickType::Normal, 9, kColumn - 1, kRow)};
    zv::Node* n = p.two->node();
    n->set_position(n->position() + zv::Vec3{shift, shift, 0.0f});
    const CombineCast r = Decide(p, tl + zv::Vec2{0.003f, 0.009f}, tl + zv::Vec2{-0.003f, 0.009f});
    EXPECT_EQ(r.use_combine_case, combined) << shift;
    Clear(p);
  }
}

TEST_F(ContactGeometry, RecordWithABrickMissingIsLeftAsItWas) {
  Brick* one = rig().PutBrick(BrickType::Normal, 9, kColumn, kRow);
  CombineCast r;
  r.info_1.collider = one->_collider->collider();
  r.info_1.normal = {0.0f, -1.0f};
  // Both contacts are complete and only brick_2 stays null. The normal is not zero, so a zero
  // newhitnormal afterwards proves that nothing was written.
  r.info_2 = r.info_1;
  r.brick_1 = one;
  game().CheckDistance_New(r.info_1, r.info_2, r);
  EXPECT_EQ(r.hitorder, 0);
  EXPECT_EQ(r.newhitnormal, zv::Vec3{});
}

}  // namespace
