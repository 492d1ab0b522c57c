/*
 * Checks the tables that turn brick and item kinds into template names and pool sizes, and the
 * factory that hands out pooled copies by them. A request goes from kind to template name to pool,
 * and the copy found there is placed under the given parent. The pools must be created first; a
 * kind without a template, a missing or empty pool or a copy without the wanted component all end
 * in null. A released copy can be handed out again, so the tests count live and used copies to see
 * that none are lost.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "log_capture.h"
#include "playfield/units/ball.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/non_visual_effect.h"
#include "playfield/units/unit_name.h"
#include "playfield/units/visual_effect.h"
#include "playfield/units/visual_effect_effect_item.h"
#include "unit_fixture.h"

namespace {

using Factory = UnitTest;

// Fixes every argument except the kind and the parent, so tests differ only in those. Null comes
// back when the kind has no template or its pool is empty.
Brick* MakeBrick(GameUnitFactory& f, BrickType type, zv::Node* parent) {
  return f.CreateRandomBrick(type, 3, {}, true, parent, nullptr, nullptr, 0, 0, 1, false, false,
                             {0, 0, 0, 0}, true, false);
}

TEST(UnitTables, BrickKindsMapToTheirTemplates) {
  // The position in this list is the kind's numeric value, so reordering the enum breaks the test.
  // Several kinds share a template: 1, 24 and 25 all use Brick0, and 22 and 23 repeat the names of
  // 10 and 21.
  const std::string expected[] = {"",
                                  "Brick0",
                                  "Brick3",
                                  "Brick4",
                                  "Brick1",
                                  "Brick2",
                                  "Brick_HBomb",
                                  "Brick_VBomb",
                                  "Brick_SBomb",
                                  "Brick_HVBomb",
                                  "Brick_TurnChange",
                                  "Brick0_lock",
                                  "Brick3_lock",
                                  "Brick4_lock",
                                  "Brick1_lock",
                                  "Brick2_lock",
                                  "Brick_lock_0",
                                  "Brick_lock_3",
                                  "Brick_lock_4",
                                  "Brick_lock_1",
                                  "Brick_lock_2",
                                  "Brick_TurnChange_lock",
                                  "Brick_TurnChange",
                                  "Brick_TurnChange_lock",
                                  "Brick0",
                                  "Brick0"};
  for (int v = 0; v <= 25; ++v)
    EXPECT_EQ(BrickTemplateName(static_cast<BrickType>(v)), expected[v]) << v;
  // Values just outside the table, -1 and 26, and some far beyond it must give an empty name
  // instead of reading past the end.
  for (int v : {-1, 26, 40, 41, 42, 101, 105})
    EXPECT_EQ(BrickTemplateName(static_cast<BrickType>(v)), "") << v;
  EXPECT_EQ(ItemTemplateName(ItemType::Ball), "Item_Ball");
  EXPECT_EQ(ItemTemplateName(ItemType::HoriVerticalDamage), "Item_HoriVerticalDamage");
  EXPECT_EQ(ItemTemplateName(ItemType::None), "");
  // Count marks the end of the enum and is not an item, so it has no template either.
  EXPECT_EQ(ItemTemplateName(ItemType::Count), "");
}

TEST(UnitTables, PoolsHoldTwelveHundredFifteenCopiesInTheirOrder) {
  // The ball pool is not in the three lists, so the sum has to start with its copies.
  int total = kBallPoolCopies;
  for (const auto& list : {BrickAndItemPools(), IconBallAndEffectPools(), HitBurstPools()})
    for (const auto& spec : list) total += spec.copies;
  EXPECT_EQ(total, 1215);

  const auto bricks = BrickAndItemPools();
  std::vector<std::string> first;
  // Each shape takes three places in a row: plain, then the two locked forms. Five shapes fill 0
  // to 14, which is why the bombs begin at 15 and the items at 21.
  for (size_t i = 0; i < 6; ++i) first.push_back(bricks[i].name);
  EXPECT_EQ(first, (std::vector<std::string>{"Brick0", "Brick0_lock", "Brick_lock_0", "Brick1",
                                             "Brick1_lock", "Brick_lock_1"}));
  EXPECT_EQ(bricks[0].copies, 210);
  EXPECT_EQ(bricks[3].copies, 60);
  EXPECT_EQ(bricks[15].name, "Brick_HBomb");
  EXPECT_EQ(bricks[20].name, "Brick_TurnChange_lock");
  EXPECT_EQ(bricks[21].name, "Item_Ball");
  EXPECT_EQ(bricks[21].copies, 30);
  EXPECT_EQ(bricks[22].name, "Item_Spread");
  EXPECT_EQ(bricks[22].copies, 40);
  EXPECT_EQ(IconBallAndEffectPools()[4].pool, UnitPool::EffectItem);  // "Bomb"
}

TEST_F(Factory, EveryPooledTemplateLoadsWithItsUnitComponent) {
  // Capturing starts before the pools are built, so every line logged while loading becomes a
  // failure that shows its text.
  LogCapture log;
  factory().CreatePool2();
  factory().CreatePool3();
  factory().CreatePool4();
  factory().CreatePool(1);
  for (const std::string& line : log.lines()) ADD_FAILURE() << line;
  // Each kind of pool has its own manager type, so the table's pool field decides which one to
  // ask. The -1 at the end is also what Live gives for a pool that doesn't exist, so it can't
  // match a real count.
  auto live = [](const UnitPoolSpec& spec) {
    switch (spec.pool) {
      case UnitPool::Main:
        return Live<ObjectPoolManager>(spec.folder, spec.name);
      case UnitPool::Ball:
        return Live<ObjectPoolManager_Ball>(spec.folder, spec.name);
      case UnitPool::EffectItem:
        return Live<ObjectPoolManager_Effect_Item>(spec.folder, spec.name);
    }
    return -1;
  };
  for (const auto& list : {BrickAndItemPools(), IconBallAndEffectPools(), HitBurstPools()})
    for (const auto& spec : list) EXPECT_EQ(live(spec), spec.copies) << spec.name;
  EXPECT_EQ((Live<ObjectPoolManager_Ball>(kBallFolder, "Ball")), 110);
}

TEST_F(Factory, TurnChangeAndPlainKindsShareTemplates) {
  factory().CreatePool2();
  struct Case {
    BrickType type;
    const char* copy;
  } cases[] = {{BrickType::TurnChange_Close, "Brick_TurnChange"},
               {BrickType::TurnChange_NM_Close, "Brick_TurnChange_lock"},
               {BrickType::NormalHp2, "Brick0"},
               {BrickType::NormalBonus, "Brick0"},
               {BrickType::Triangle_RB, "Brick3"}};
  for (const auto& c : cases) {
    Brick* b = MakeBrick(factory(), c.type, board_);
    ASSERT_NE(b, nullptr) << ToInt(c.type);
    EXPECT_EQ(TemplateNameOf(b->node()->name()), c.copy);
    // The template alone can't tell these kinds apart, so the brick has to keep the kind it was
    // asked for.
    EXPECT_EQ(b->brickType, c.type);
    EXPECT_EQ(b->node()->parent(), board_);
    EXPECT_EQ(b->node()->tag, "Brick");
  }
}

TEST_F(Factory, KindsWithoutTemplateGiveNothingAndTouchNoPool) {
  factory().CreatePool2();
  LogCapture log;
  for (BrickType t :
       {BrickType::None, static_cast<BrickType>(26), BrickType::BrickWall, BrickType::ItemPlus1})
    EXPECT_EQ(MakeBrick(factory(), t, board_), nullptr) << ToInt(t);
  // No copy may be taken and then dropped on the way to null. The log stays empty too: a kind
  // without a template is an ordinary answer, not an error.
  for (const auto& spec : BrickAndItemPools())
    EXPECT_EQ(InUse<ObjectPoolManager>(spec.folder, spec.name), 0) << spec.name;
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Factory, AnEmptyPoolIsLoggedOnceAndGivesNothing) {
  factory().CreatePool2();
  std::vector<Brick*> squares;
  // Three kinds take 70 copies each from the one Brick0 pool and empty it exactly: 3 * 70 = 210.
  for (int i = 0; i < 210; ++i) {
    const BrickType t = i % 3 == 0   ? BrickType::Normal
                        : i % 3 == 1 ? BrickType::NormalHp2
                                     : BrickType::NormalBonus;
    squares.push_back(MakeBrick(factory(), t, board_));
    ASSERT_NE(squares.back(), nullptr) << i;
  }
  LogCapture log;
  EXPECT_EQ(MakeBrick(factory(), BrickType::Normal, board_), nullptr);
  EXPECT_EQ(MakeBrick(factory(), BrickType::NormalBonus, board_), nullptr);
  // Two different kinds were refused, but both draw on the same pool, so only the first refusal is
  // logged.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Prefab/Unit/Brick/Brick0"), std::string::npos) << log.lines()[0];
  // Other pools still give, and a released square is handed out again.
  EXPECT_NE(MakeBrick(factory(), BrickType::Triangle_LB, board_), nullptr);
  squares[7]->Destroy2();
  // Every other copy is still in use, so the square just released is the only one the pool can
  // give.
  Brick* again = MakeBrick(factory(), BrickType::Normal, board_);
  EXPECT_EQ(again, squares[7]);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Factory, ABoardThatNeedsMoreCopiesThanArePooledGrowsThosePoolsByWhatIsMissing) {
  factory().CreatePool2();
  zv::Node* bricks = board_->CreateChild("BrickContainer");
  // With the hidden square below, 209 of the 210 copies are taken and one is left.
  for (int i = 0; i < 208; ++i) ASSERT_NE(MakeBrick(factory(), BrickType::Normal, bricks), nullptr);
  // A square the board only hid is not free for the board.
  Brick* hidden = MakeBrick(factory(), BrickType::Normal, bricks);
  // Switched off but not released: it still belongs to the board, and counting it as free would
  // leave the board one square short.
  hidden->node()->SetActive(false);
  BoardUnitNeeds needs;
  for (BrickType t : {BrickType::Normal, BrickType::NormalHp2, BrickType::NormalBonus,
                      BrickType::Triangle_RB, BrickType::None, static_cast<BrickType>(41)})
    needs.AddBrick(t);
  needs.AddItem(ItemType::Ball);
  needs.AddItem(ItemType::None);
  // Normal, NormalHp2 and NormalBonus add up under their shared template. None and 41 have no
  // template and add nothing.
  EXPECT_EQ(needs.bricks().at("Brick0"), 3);
  factory().MakeRoomFor(needs, bricks);
  // Three needed less one free means two new copies: 210 + 2 = 212. Pools that already have enough
  // keep their size, as Brick3 and Item_Ball show.
  EXPECT_EQ(Live<ObjectPoolManager>(kBrickFolder, "Brick0"), 212);  // one was free, two made
  EXPECT_EQ(Live<ObjectPoolManager>(kBrickFolder, "Brick3"), 60);
  EXPECT_EQ(Live<ObjectPoolManager>(kItemFolder, "Item_Ball"), 30);
  // 209 + 3 = 212 uses up the grown pool, so the request after these gets null: the pool grew by
  // what was missing and no more.
  for (int i = 0; i < 3; ++i) EXPECT_NE(MakeBrick(factory(), BrickType::Normal, bricks), nullptr);
  EXPECT_EQ(MakeBrick(factory(), BrickType::Normal, bricks), nullptr);
}

TEST_F(Factory, RequestsWithoutPoolOrWithTheWrongComponentGiveNothing) {
  LogCapture log;
  EXPECT_EQ(factory().CreateItem(ItemType::Ball, {}, true, board_, true), nullptr);  // no pools yet
  EXPECT_EQ(factory().CreateItem(ItemType::None, {}, true, board_, true), nullptr);
  // Fills the main pool with a template that carries a different effect component. The copy is
  // found, then refused for lacking the one CreateVisualEffect needs.
  ObjectPoolManager::Instance()->CreatePool(kEffectFolder, "bricks_hit_02", 1);
  EXPECT_EQ(factory().CreateVisualEffect("bricks_hit_02", {}, true, board_), nullptr);
  // The requests before this one may log lines of their own, so all lines are searched instead of
  // expecting the message at a fixed place.
  bool wrong_component_logged = false;
  for (const std::string& line : log.lines())
    wrong_component_logged |= line.find("no unit component") != std::string::npos;
  EXPECT_TRUE(wrong_component_logged);
  // The copy went back, so its pool is whole again.
  EXPECT_EQ(InUse<ObjectPoolManager>(kEffectFolder, "bricks_hit_02"), 0);
}

TEST_F(Factory, ItemsIconsBallsAndEffectsComeFromTheirPools) {
  factory().CreatePool2();
  factory().CreatePool3();
  factory().CreatePool4();
  factory().CreatePool(1);
  Item* item = factory().CreateItem(ItemType::Ball, {64, 0, 0}, true, board_, true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TemplateNameOf(item->node()->name()), "Item_Ball");
  EXPECT_EQ(item->itemType, ItemType::Ball);
  // The position is taken as local to the parent, unlike the ball's angle further down.
  EXPECT_EQ(item->node()->local_position(), zv::Vec3(64, 0, 0));
  EXPECT_EQ(item->node()->tag, "Item");
  for (ItemType t : {ItemType::Spread, ItemType::HorizontalDamage, ItemType::VerticalDamage,
                     ItemType::HoriVerticalDamage})
    EXPECT_NE(factory().CreateItem(t, {}, true, board_, true), nullptr);
  EXPECT_NE(factory().CreateItem_Get("Item_Ball_Get", {}, true, board_), nullptr);

  // Turning the parent by 30 degrees separates the two readings of the angle: a local 15 would
  // show as 45 in the world.
  board_->set_local_rotation(30.0f);
  Ball* ball = factory().CreateBall({0, 0, 0}, 15.0f, board_, true);
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->node()->rotation(), 15.0f);  // a world turn, whatever the parent's
  EXPECT_NE(factory().CreateBall_Dummy({}, 0, board_, true), nullptr);
  EXPECT_NE(factory().CreateBall_Refelct({}, 0, board_, true), nullptr);
  EXPECT_NE(factory().CreateBall_Waiting({}, 0, board_, true), nullptr);
  EXPECT_NE(factory().CreateBall_Waiting({}, 0, board_, true), nullptr);
  EXPECT_EQ(factory().CreateBall_Waiting({}, 0, board_, true), nullptr);  // two copies only

  EXPECT_NE(factory().CreatePooledObject_Effect_Item("bricks_hit_02", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateNonVisualEffect_Item("Bomb", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateNonVisualEffect_Item("Block_X", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateNonVisualEffect("ingame_fx_start", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateNonVisualEffect("Block_3bomb", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateVisualEffect("item_whole_atk", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateVisualEffect("Star_01_Anim_03", {}, true, board_), nullptr);
  EXPECT_NE(factory().CreateVisualEffect_BallPlusMissile("brick_missileplus", {}, true, board_),
            nullptr);
  EXPECT_NE(factory().CreateVisualEffect_BallPlusPass("brick_pass", {}, true, board_), nullptr);
  EXPECT_EQ(factory().CreateVisualEffect("Bomb", {}, true, board_), nullptr);  // effect pool only
}

TEST_F(Factory, ASkinChangeRebuildsOnlyTheBallPool) {
  factory().CreatePool3();
  factory().CreatePool(1);
  std::vector<Ball*> taken;
  // Takes every ball and returns none, so the pool is deleted while all its copies are in use. The
  // pointers are not used after that.
  for (int i = 0; i < 110; ++i) taken.push_back(factory().CreateBall({}, 0, board_, true));
  EXPECT_EQ(factory().CreateBall({}, 0, board_, true), nullptr);
  factory().DeleteBallObj(1);
  // -1 means the pool itself is gone; an empty pool would give 0. CreatePool can then build it
  // anew.
  EXPECT_EQ((Live<ObjectPoolManager_Ball>(kBallFolder, "Ball")), -1);
  factory().CreatePool(1);
  EXPECT_EQ((Live<ObjectPoolManager_Ball>(kBallFolder, "Ball")), 110);
  EXPECT_EQ((InUse<ObjectPoolManager_Ball>(kBallFolder, "Ball")), 0);  // all fresh
  // This pool also belongs to the ball manager but was made by CreatePool3, and it must keep its
  // two copies through the change.
  EXPECT_EQ((Live<ObjectPoolManager_Ball>(kBallFolder, "ball_firstdown")), 2);
  EXPECT_NE(factory().CreateBall({}, 0, board_, true), nullptr);
}

TEST_F(Factory, ItemNamesCoverTheFiveKinds) {
  const auto& names = factory().itemNames;
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(names.at(ItemType::Spread), "Item_Spread");
  // The two markers are left out, so a walk over the map meets only items that have a template.
  EXPECT_EQ(names.count(ItemType::None), 0u);
  EXPECT_EQ(names.count(ItemType::Count), 0u);
}

}  // namespace
