/*
 * Exercises single bricks from creation through hits, recolouring and release, mostly without a
 * ball or a full board. Bricks come from the factory, and the fixture's two callbacks write
 * "score" and "range" into a shared list, so tests can check how often and in which order a brick
 * reports. Colour tests first hand the brick eight tier limits through ChangeBlock, since the tier
 * depends on them. Tests of clips and blends step the engine between checks. The last test places
 * bricks under the play scene's scale and queries the physics world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "playfield/stage/board_geometry.h"
#include "playfield/stage/world_scale.h"
#include "playfield/units/brick.h"
#include "playfield/units/brick_colors.h"
#include "unit_fixture.h"

namespace {

class BrickTest : public UnitTest {
 protected:
  BrickTest() { factory().CreatePool2(); }

  // The callbacks capture the fixture, so all bricks made here report into the same list; a test
  // that makes several must clear it before checking the next one.
  Brick* Make(BrickType type, int hp, bool startani = false, bool reverse = false) {
    return factory().CreateRandomBrick(
        type, hp, {0, 0, 0}, true, board_, [this](Brick&) { calls.push_back("score"); },
        [this](Brick&) { calls.push_back("range"); }, 0, 0, 1, reverse, startani, {0, 0, 0, 0},
        true, false);
  }
  static std::string LabelOf(const Brick& b) { return b.hpText ? b.hpText->text : "<none>"; }
  // Returns -1 for a brick without a shutter, which cannot be confused with the open scale of 0.2
  // or the closed scale of 1.
  static float ShutterScale(const Brick& b) {
    return b.BrickTurnChange_part1 ? b.BrickTurnChange_part1->local_scale().x : -1.0f;
  }

  std::vector<std::string> calls;
};

TEST_F(BrickTest, AKillingHitEmptiesTheLabelReleasesTheBrickAndScoresOnce) {
  Brick* b = Make(BrickType::Normal, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(LabelOf(*b), "3");
  // Damage returns whether the hit was accepted, not whether it killed. Taking 5 from 3 stops at 0
  // rather than going to -2.
  EXPECT_TRUE(b->Damage(5, false));
  EXPECT_EQ(b->GetHP(), 0);
  EXPECT_EQ(LabelOf(*b), "");
  EXPECT_TRUE(b->IsDead());
  EXPECT_FALSE(b->node()->active_self());  // back in its pool
  EXPECT_EQ(calls, std::vector<std::string>{"score"});
  EXPECT_FALSE(b->Damage(1, false));  // a dead brick refuses further hits
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BrickTest, ASurvivedHitCountsDownAndPlaysTheHitSound) {
  std::vector<std::string> sounds;
  // std::to_string prints six decimals, so a delay of 0.07 becomes "0.070000" and its first four
  // characters are "0.07".
  CurrentUnitHooks().play_effect = [&](std::string_view s, float delay) {
    sounds.push_back(std::string(s) + "@" + std::to_string(delay).substr(0, 4));
  };
  Brick* b = Make(BrickType::Triangle_LT, 12);
  EXPECT_TRUE(b->Damage(5, false));
  EXPECT_EQ(LabelOf(*b), "7");
  EXPECT_TRUE(b->node()->active_self());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(sounds, std::vector<std::string>{"sound_brick_hit@0.07"});
  // A negative amount is still an accepted hit, so the result is true although the hit points stay
  // at 7.
  EXPECT_TRUE(b->Damage(-4, false));  // a negative hit does not heal
  EXPECT_EQ(b->GetHP(), 7);
}

// The loss is 40 percent of the current hit points rounded up: 7 gives 2.8 and loses 3, while 1
// gives 0.4 and loses 1, so even the weakest brick is hurt. 10 must lose exactly 4, which guards
// against a rounding error pushing it to 5.
TEST_F(BrickTest, PercentDamageTakesTheCeilingOfFortyPercent) {
  struct Case {
    int hp, taken;
  } cases[] = {{10, 4}, {7, 3}, {1, 1}, {3, 2}, {1000, 400}};
  for (const auto& c : cases) {
    Brick* b = Make(BrickType::Normal, c.hp);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Damage(1, true));
    EXPECT_EQ(b->GetHP(), c.hp - c.taken) << c.hp;
    b->Destroy2();
  }
}

// changemode is true while the shutter is open, and only then do ordinary and percent hits land.
// The sure hit ignores both the shutter and the 9999 hit points.
TEST_F(BrickTest, ClosedShutterRefusesOrdinaryHitsButNotTheSureHit) {
  Brick* closed = Make(BrickType::TurnChange_Close, 9999, /*startani=*/true);
  ASSERT_NE(closed, nullptr);
  EXPECT_FALSE(closed->changemode);
  EXPECT_FLOAT_EQ(ShutterScale(*closed), 1.0f);
  EXPECT_FLOAT_EQ(closed->hpText->alpha(), kHiddenAlpha);
  EXPECT_FALSE(closed->Damage(1, false));
  EXPECT_FALSE(closed->Damage(50, true));
  EXPECT_EQ(closed->GetHP(), 9999);
  EXPECT_TRUE(closed->Damage(Brick::kSureHit, false));
  EXPECT_TRUE(closed->IsDead());
  EXPECT_EQ(calls, std::vector<std::string>{"score"});

  Brick* open = Make(BrickType::TurnChange, 5, /*startani=*/true);
  EXPECT_TRUE(open->changemode);
  EXPECT_FLOAT_EQ(ShutterScale(*open), 0.2f);
  // Closing takes effect at once: the scale and the refusal are checked without stepping the
  // engine.
  open->TurnChange(false);
  EXPECT_FALSE(open->changemode);
  EXPECT_FLOAT_EQ(ShutterScale(*open), 1.0f);
  EXPECT_FALSE(open->Damage(1, false));
  open->TurnChange(true);  // animated: the opening clip widens the gap
  // Long enough for the opening clip to finish; the scale is then compared with a tolerance
  // because the clip moves it there.
  StepSeconds(0.4f);
  EXPECT_TRUE(open->changemode);
  EXPECT_NEAR(ShutterScale(*open), 0.2f, 1e-4);
  EXPECT_TRUE(open->Damage(1, false));
}

// The flag swaps the starting state that the kind implies, so a closed kind with the flag starts
// open. Without the start animation the label is fully visible even on a closed brick.
TEST_F(BrickTest, ReverseFlagStartsATurnChangeBrickInTheOtherState) {
  struct Case {
    BrickType type;
    bool reverse;
    bool open;
  } cases[] = {
      {BrickType::TurnChange, false, true},        {BrickType::TurnChange, true, false},
      {BrickType::TurnChange_Close, false, false}, {BrickType::TurnChange_Close, true, true},
      {BrickType::TurnChange_NM, false, true},     {BrickType::TurnChange_NM_Close, true, true}};
  for (const auto& c : cases) {
    Brick* b = Make(c.type, 4, /*startani=*/false, c.reverse);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->changemode, c.open) << ToInt(c.type) << " " << c.reverse;
    EXPECT_FLOAT_EQ(ShutterScale(*b), c.open ? 0.2f : 1.0f);
    EXPECT_FLOAT_EQ(b->hpText->alpha(), 1.0f);
    b->Destroy2();
  }
}

// The 50 passed in is dropped, so IsDead is true for a steel brick that is still standing on the
// board. Code looking for bricks that have gone cannot rely on IsDead alone for these kinds.
TEST_F(BrickTest, NoDamageKindsHaveNoHitPointsAndRefuseEveryHit) {
  Brick* steel = Make(BrickType::NMNormal_ND, 50);
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(steel->GetHP(), 0);
  EXPECT_TRUE(steel->IsDead());
  EXPECT_EQ(steel->GetSpritecolor(), kBrickColorWall);
  EXPECT_FALSE(steel->Damage(Brick::kSureHit, false));
  steel->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
  EXPECT_EQ(steel->GetSpritecolor(), kBrickColorWall);  // never changes colour
  EXPECT_TRUE(steel->node()->active_self());

  // The reserved wall kind has no hit points either.
  Brick* wall = factory().CreateBrick("Brick0", BrickType::BrickWall, 5, {}, true, board_, nullptr,
                                      nullptr, 0, 0, 1, false, false, {0, 0, 0, 0}, true, false);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->GetHP(), 0);
  EXPECT_FALSE(wall->Damage(Brick::kSureHit, false));
}

TEST_F(BrickTest, ABombReportsItsBlastBeforeItsScoreAndOnlyOnce) {
  for (BrickType bomb : {BrickType::HorizontalBomb, BrickType::VerticalBomb,
                         BrickType::SurroundBomb, BrickType::HoriVerticalBomb}) {
    // All four bombs report into one list, so it is emptied before each of them.
    calls.clear();
    Brick* b = Make(bomb, 2);
    ASSERT_NE(b, nullptr);
    // A hit equal to the remaining 2 hit points is enough to kill.
    EXPECT_TRUE(b->Damage(2, false));
    EXPECT_EQ(calls, (std::vector<std::string>{"range", "score"})) << ToInt(bomb);
  }
  calls.clear();
  Brick* plain = Make(BrickType::Normal, 1);
  plain->Damage(1, false);
  EXPECT_EQ(calls, std::vector<std::string>{"score"});
}

// The first call to either method settles the outcome. Destroy on a bomb sets off its blast
// without a score, and Destroy2 removes the brick without any callback; whatever follows does
// nothing.
TEST_F(BrickTest, DestroyIsIdempotentAndDestroy2IsSilent) {
  Brick* b = Make(BrickType::SurroundBomb, 8);
  b->Destroy();
  b->Destroy();
  b->Destroy2();
  EXPECT_EQ(calls, std::vector<std::string>{"range"});  // no score: nothing hit it
  EXPECT_FALSE(b->Damage(Brick::kSureHit, false));

  calls.clear();
  Brick* quiet = Make(BrickType::SurroundBomb, 8);
  quiet->Destroy2();
  quiet->Destroy();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(quiet->node()->active_self());
}

// Each limit is the first value of the next tier: 9 is below 10 and stays in tier 1, 10 starts
// tier 2, and 35 lies between 30 and 40 for tier 4. Tier 8 starts at 70 and has no upper end, so
// 500 still belongs to it.
TEST_F(BrickTest, TiersFollowTheThresholds) {
  Brick* b = Make(BrickType::Normal, 1);
  b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
  struct Case {
    int hp, tier;
  } cases[] = {{0, 1}, {5, 1}, {9, 1}, {10, 2}, {35, 4}, {69, 7}, {70, 8}, {500, 8}};
  for (const auto& c : cases) EXPECT_EQ(b->TierOf(c.hp), c.tier) << c.hp;
}

// The shown tier and the tier of the hit points can differ. 55 lies between 50 and 60, so both
// start at 6; the hit leaves 5 points, which is tier 1, yet the brick shows tier 5 until it is
// recoloured.
TEST_F(BrickTest, AHitLightensByOneTierAndTheRecolourJumpsToTheTier) {
  Brick* b = Make(BrickType::Normal, 55);
  b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
  EXPECT_EQ(b->bricksprite_num, 6);
  EXPECT_EQ(b->GetSpritecolor(), TierColor(6));
  EXPECT_TRUE(b->Damage(50, false));
  EXPECT_EQ(b->GetHP(), 5);
  EXPECT_EQ(b->bricksprite_num, 5);  // one step, not straight to tier 1
  EXPECT_EQ(b->GetSpritecolor(), TierColor(5));
  b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, false, 0, true, false);
  EXPECT_EQ(b->bricksprite_num, 1);
  EXPECT_EQ(b->GetSpritecolor(), TierColor(1));

  // A shown tier above the hit points' tier steps down one per recolour.
  b->ChangeBlock(0, 0, 0, 0, 0, 0, 0, 0, false, 4, true, false);
  // The zeros passed above do not replace the earlier limits: 5 hit points still count as tier 1,
  // so the given tier 4 goes down to 3.
  EXPECT_EQ(b->bricksprite_num, 3);
  EXPECT_EQ(b->GetSpritecolor(), TierColor(3));

  // One below the tier of the hit points is kept as given, with no new colour.
  Brick* strong = Make(BrickType::Normal, 55);
  strong->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
  strong->ChangeBlock(0, 0, 0, 0, 0, 0, 0, 0, false, 3, true, false);
  // Here 55 points mean tier 6, above the given 3, so the number changes while the colour stays
  // that of tier 6.
  EXPECT_EQ(strong->bricksprite_num, 3);
  EXPECT_EQ(strong->GetSpritecolor(), TierColor(6));
}

TEST_F(BrickTest, BombsShowTheBombColourAtEveryTier) {
  Brick* b = Make(BrickType::HoriVerticalBomb, 45);
  // Shown at once in the bomb violet; its tier colour comes with the first recolour.
  const zv::Color shown{kBrickColorBombDefault.r, kBrickColorBombDefault.g,
                        kBrickColorBombDefault.b, 1.0f};
  EXPECT_EQ(b->GetSpritecolor(), shown);
  b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
  // The tier number is still tracked for bombs, 45 lying between 40 and 50, although it does not
  // affect their colour.
  EXPECT_EQ(b->bricksprite_num, 5);
  EXPECT_EQ(b->GetSpritecolor(), kBrickColorBomb);
  b->Damage(40, false);
  EXPECT_EQ(b->GetSpritecolor(), kBrickColorBomb);
}

// The last argument of ChangeBlock asks for a blend. After 6 steps it is still between colours,
// and after 14 it has reached tier 2, the tier of 15 points.
TEST_F(BrickTest, AnimatedRecolourBlendsInAboutAFifthOfASecond) {
  Brick* b = Make(BrickType::Normal, 15);
  b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, true);
  EXPECT_TRUE(b->is_img_change);
  Step(6);
  EXPECT_TRUE(b->is_img_change);
  EXPECT_NE(b->GetSpritecolor(), TierColor(2));
  Step(8);
  EXPECT_FALSE(b->is_img_change);
  EXPECT_EQ(b->GetSpritecolor(), TierColor(2));
}

TEST_F(BrickTest, HiddenAndRestoredBricks) {
  Brick* hidden = factory().CreateRandomBrick(BrickType::Normal, 4, {}, true, board_, nullptr,
                                              nullptr, 0, 0, 9, false, false, {0, 0, 0, 0},
                                              /*_active=*/false, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->node()->active_self());
  // A brick created inactive also has its sprite faded out, so showing it needs the alpha restored
  // as well as the node switched on.
  EXPECT_FLOAT_EQ(hidden->brickSprite->alpha(), kHiddenAlpha);
  EXPECT_EQ(hidden->currentline, 9);

  const zv::Color kept = TierColor(3);
  Brick* restored = factory().CreateRandomBrick(BrickType::Normal, 4, {}, true, board_, nullptr,
                                                nullptr, 0, 0, 1, false, false, kept, true, false);
  // A colour handed in at creation is shown as it is, with no ChangeBlock call needed.
  EXPECT_EQ(restored->GetSpritecolor(), kept);
}

// Locked and no-damage variants share the digit of their plain shape, such as 3 for both
// Triangle_RB and NMTriangle_RB_ND; square kinds give 0.
TEST_F(BrickTest, ShapeDigitComesFromTheTemplateName) {
  struct Case {
    BrickType type;
    int digit;
  } cases[] = {{BrickType::Normal, 0},
               {BrickType::Triangle_LT, 1},
               {BrickType::Triangle_RT, 2},
               {BrickType::Triangle_RB, 3},
               {BrickType::Triangle_LB, 4},
               {BrickType::NMTriangle_RB_ND, 3},
               {BrickType::NMTriangle_LT, 1},
               {BrickType::SurroundBomb, 0},
               {BrickType::TurnChange_NM_Close, 0}};
  for (const auto& c : cases) {
    Brick* b = Make(c.type, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_bricktype_byname, c.digit) << b->node()->name();
  }
}

// The call returns true when it starts a flash and false while one is running, so quick repeated
// hits do not restart it.
TEST_F(BrickTest, DamageFlashRestartsOnlyWhenNotRunning) {
  Brick* b = Make(BrickType::Normal, 30);
  EXPECT_TRUE(b->PlayDamageEffect_Ison());
  Step(2);
  EXPECT_FALSE(b->PlayDamageEffect_Ison());
  StepSeconds(0.3f);
  EXPECT_TRUE(b->PlayDamageEffect_Ison());
}

TEST_F(BrickTest, UnderThePlaySceneScaleACellIsATenthOfAWorldUnit) {
  zv::Node* scene_root = engine_.scenes().active().CreateRoot("Panel_Game");
  scene_root->set_local_scale({kWorldUnitsPerUiUnit, kWorldUnitsPerUiUnit, 1});
  zv::Node* container = scene_root->CreateChild("BrickContainer");
  // Column 3, row 2 is at 64·3 + 14 = 206 and 64·2 − 470 = −342 in UI units. The containers have
  // no offset, so the world position is only this value scaled.
  const zv::Vec2 cell = CellLocalPosition(3, 2);
  Brick* square = factory().CreateRandomBrick(BrickType::Normal, 5, {cell.x, cell.y, 0}, true,
                                              container, nullptr, nullptr, 0, 0, 3, false, false,
                                              {0, 0, 0, 0}, true, false);
  ASSERT_NE(square, nullptr);
  ASSERT_TRUE(square->_collider);
  const zv::Bounds b = square->_collider->collider()->bounds();
  EXPECT_NEAR(b.size().x, kCellWorldSize, 1e-6);
  EXPECT_NEAR(b.size().y, kCellWorldSize, 1e-6);
  EXPECT_NEAR(b.center().x, UiToWorld(cell.x), 1e-6);
  EXPECT_EQ(square->node()->layer, 8);  // "Brick"

  // A triangle covers half its cell: its top-right corner is cut off.
  Brick* tri =
      factory().CreateRandomBrick(BrickType::Triangle_LT, 5, {0, 0, 0}, true, container, nullptr,
                                  nullptr, 0, 0, 1, false, false, {0, 0, 0, 0}, true, false);
  const zv::Vec2 origin = tri->node()->position().xy();
  // A quarter cell along both axes lies well inside one half of the square, away from the diagonal
  // edge and the borders, so the tiny query circle gives a clear answer.
  const float q = kCellWorldSize / 4;
  auto& world = zv::Physics2D::World();
  std::vector<zv::Collider*> hits;
  world.OverlapCircleAll(origin + zv::Vec2{-q, -q}, 0.001f, zv::kAllLayers, hits);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), tri->_collider->collider()), 1);
  // Emptied so that the hit from the solid corner cannot be counted for the cut one.
  hits.clear();
  world.OverlapCircleAll(origin + zv::Vec2{q, q}, 0.001f, zv::kAllLayers, hits);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), tri->_collider->collider()), 0);
}

}  // namespace
