/*
 * Drives board items and pick-up icons frame by frame and checks when they leave play. The
 * fixture's factory hands out a unit, a touch or a removal call starts its exit, and stepping the
 * engine carries it on until its node goes inactive. The icon tests follow _state as well, from
 * flying up through waiting to flying home and idle. The sound test builds its own engine and
 * template, since it needs an audio source on the item's mark and a hook it can switch.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/ui/sprite.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/unit_animation.h"
#include "unit_fixture.h"

namespace {

class ItemTest : public UnitTest {
 protected:
  // IconTest relies on this as well: a base constructor runs first, so the pools are there when it
  // asks for its icon.
  ItemTest() {
    factory().CreatePool2();
    factory().CreatePool3();
  }
  Item* Make(ItemType type, bool active = true) {
    return factory().CreateItem(type, {0, 0, 0}, true, board_, active);
  }
};

TEST_F(ItemTest, TheFirstTouchTakesTheItemWhichLeavesHalfASecondLater) {
  Item* item = Make(ItemType::Ball);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->PlayAni());
  // A taken item turns down the second touch, so one item cannot be picked up twice.
  EXPECT_FALSE(item->PlayAni());
  EXPECT_TRUE(unit_anim::IsClipPlaying(item->_animator.get(), "Item_Ball"));
  // 0.45 s falls short of the half second and 0.45 + 0.1 = 0.55 s goes past it, which brackets the
  // moment of leaving.
  StepSeconds(0.45f);
  EXPECT_TRUE(item->node()->active_self());
  StepSeconds(0.1f);
  EXPECT_FALSE(item->node()->active_self());
  EXPECT_EQ(item->itemType, ItemType::None);

  Item* marked = Make(ItemType::Ball);
  marked->ChangeAniPlay();
  EXPECT_FALSE(marked->PlayAni());
}

TEST(ItemSound, ThePickUpSoundFollowsTheEffectSwitch) {
  zv::Engine engine(UnitEngineOptions());
  zv::RegisterUiComponents(engine.component_types());
  RegisterPlayfieldComponents(engine.component_types());
  engine.component_types().Register<PooledObject>("PooledObject");
  engine.component_types().Register<zv::AudioSource>("AudioSource");
  // The extra-ball item with a sound source on its mark.
  engine.templates().Define("Test/Item/Item_Ball", zv::Json::parse(R"({
    "name": "Item_Ball", "components": [{"type": "Item"}, {"type": "PooledObject"}],
    "children": [{"name": "Item_Ball", "components": [{"type": "Sprite"}, {"type": "AudioSource"}]}]})"));
  zv::Node* node = engine.templates().Instantiate("Test/Item/Item_Ball");
  auto* item = node->GetComponent<Item>();
  auto* sound = node->Find("Item_Ball")->GetComponent<zv::AudioSource>();
  bool effects_on = true;
  // The lambda reads effects_on by reference, so changing the local below changes the hook's
  // answer.
  CurrentUnitHooks().effect_sound_on = [&] { return effects_on; };
  item->Initialize(ItemType::Ball, true);
  EXPECT_FALSE(sound->enabled());
  EXPECT_FLOAT_EQ(sound->volume(), 0.0f);
  EXPECT_TRUE(item->PlayAni());
  EXPECT_TRUE(sound->enabled());
  EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
  // Set up afresh, because a taken item would turn down another touch.
  item->Initialize(ItemType::Ball, true);
  effects_on = false;
  item->PlayAni();
  EXPECT_FLOAT_EQ(sound->volume(), 0.0f);
  // The hook refers to a local of this test, so it must be gone before the test returns.
  CurrentUnitHooks() = {};
}

TEST_F(ItemTest, HiddenItemsAreNearlyTransparentAndInactive) {
  Item* item = Make(ItemType::Spread, /*active=*/false);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->node()->active_self());
  EXPECT_FLOAT_EQ(item->itemSprite->alpha(), kHiddenAlpha);
}

TEST_F(ItemTest, ThreeBeamsADirectionAreReusedInTurn) {
  Item* item = Make(ItemType::HoriVerticalDamage);
  ASSERT_NE(item, nullptr);
  // The result reads the other way round from PlayAni: false means a beam started, true means none
  // was free.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(item->CheckPlayEffect_X()) << i;
  EXPECT_TRUE(item->CheckPlayEffect_X());  // all busy: nothing started
  EXPECT_TRUE(item->effect_ItemX_animation->active_self());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(item->CheckPlayEffect_Y()) << i;
  EXPECT_TRUE(item->CheckPlayEffect_Y());
  StepSeconds(0.5f);  // the beams' clips end
  EXPECT_FALSE(item->CheckPlayEffect_X());
  EXPECT_TRUE(unit_anim::IsClipPlaying(item->effect_ItemX_animation.get(), "Item_X"));
  EXPECT_FALSE(unit_anim::IsClipPlaying(item->effect_ItemX_animation_1.get(), "Item_X"));

  Item* row = Make(ItemType::HorizontalDamage);
  EXPECT_TRUE(row->CheckPlayEffect_Y());  // no column beams on a row item
  EXPECT_FALSE(row->CheckPlayEffect_X());
}

TEST_F(ItemTest, RemovalOnTheNextFrameWaitsForTimeToRun) {
  Item* item = Make(ItemType::VerticalDamage);
  // The type is cleared at once, while the node stays until a frame in which time runs.
  item->DesTroyAniOneFrame();
  EXPECT_EQ(item->itemType, ItemType::None);  // a ball touching it now finds nothing
  // Four frames at time scale 0 leave the item in place, then one normal frame removes it.
  engine_.time().time_scale = 0.0f;
  Step(4);
  EXPECT_TRUE(item->node()->active_self());
  engine_.time().time_scale = 1.0f;
  Step();
  EXPECT_FALSE(item->node()->active_self());
}

TEST_F(ItemTest, RemovalWithTheAppearClipBackwards) {
  Item* item = Make(ItemType::Ball);
  item->DesTroyAniStart();
  Step(3);
  EXPECT_TRUE(item->node()->active_self());
  StepSeconds(0.4f);
  EXPECT_FALSE(item->node()->active_self());
}

// An item that has waited for a ball (left out of the update walk) still leaves each way.
TEST_F(ItemTest, AnItemThatWaitedStillLeavesEachWay) {
  struct Case {
    const char* way;
    void (*start)(Item&);
    int frames;  // until it is back in the pool
  } cases[] = {{"pick-up", [](Item& i) { i.PlayAni(); }, 31},
               {"marked taken", [](Item& i) { i.ChangeAniPlay(); }, 31},
               {"appear clip backwards", [](Item& i) { i.DesTroyAniStart(); }, 30},
               {"next frame", [](Item& i) { i.DesTroyAniOneFrame(); }, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Item* item = Make(ItemType::Ball);
    // Idle frames first, or the item would leave straight after being made and never have waited.
    Step(5);
    c.start(*item);
    Step(c.frames);
    EXPECT_FALSE(item->node()->active_self());
  }
}

class IconTest : public ItemTest {
 protected:
  IconTest() {
    icon = factory().CreateItem_Get("Item_Ball_Get", {0.0f, -0.5f, 0.0f}, true, board_);
  }
  Item_Get* icon = nullptr;
};

TEST_F(IconTest, GivenTheLandingPointEarlyItGoesOnWithoutWaiting) {
  ASSERT_NE(icon, nullptr);
  icon->PlayAni(0.5f);
  // Handed over while the icon is still rising, so the waiting state lasts a single frame.
  icon->FirstBallDown(-0.3f, 0.5f);
  int frames = 0;
  while (icon->_state == Item_Get::kFlyingUp && frames++ < 200) Step();
  EXPECT_EQ(icon->_state, Item_Get::kWaiting);
  EXPECT_FLOAT_EQ(icon->node()->local_position().y, 0.5f);
  Step();
  EXPECT_EQ(icon->_state, Item_Get::kFlyingHome);
}

TEST_F(IconTest, FadesNearTheLandingPointAndGoesBackToThePool) {
  icon->PlayReturn(0.6f, -0.5f);
  bool fading_before_arrival = false;
  int frames = 0;
  while (icon->node()->active_self() && frames++ < 600) {
    Step();
    if (icon->_state == Item_Get::kFlyingHome &&
        unit_anim::IsTweenRunning(icon->node(), unit_anim::TweenKind::Scale))
      fading_before_arrival = true;
  }
  // A count under 600 shows that the loop ended because the node went inactive and not because of
  // the cap.
  EXPECT_LT(frames, 600);
  EXPECT_TRUE(fading_before_arrival);
  EXPECT_EQ(icon->_state, Item_Get::kIdle);
  EXPECT_NEAR(icon->node()->position().x, 0.6f, 1e-5);
}

TEST_F(IconTest, StepsGrowEveryFrameEvenWhileTimeStandsStill) {
  icon->PlayAni(0.5f);
  engine_.time().time_scale = 0.0f;
  Step(10);
  EXPECT_FLOAT_EQ(icon->node()->local_position().y, -0.5f);
  // Ten frames add 0.8, or 0.08 a frame, to the starting 12, though y has not moved from -0.5.
  EXPECT_NEAR(icon->_anitime, 12.0f + 0.8f, 1e-4);
}

}  // namespace
