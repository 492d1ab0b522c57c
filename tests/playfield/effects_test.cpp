/*
 * Takes effects from their pools, steps the engine's time and checks when each one shows, ends and
 * can be handed out again. An effect has a maxDuration and goes inactive once that has passed; a
 * looping one keeps running until it is stopped. Most time checks come in pairs, one just before
 * the deadline and one just after. The later tests leave the pools aside and drive a launcher's
 * states and turning, and a clip handle shared by several nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/particle_system.h"
#include "platform/ui/sprite.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/brick_missile_plus_manager.h"
#include "playfield/units/character.h"
#include "playfield/units/non_visual_effect.h"
#include "playfield/units/pass_navi_effect.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/visual_effect.h"
#include "playfield/units/visual_effect_effect_item.h"
#include "unit_fixture.h"

namespace {

// The pools are filled before each test body, because a request without a pool returns null.
class EffectTest : public UnitTest {
 protected:
  EffectTest() {
    factory().CreatePool3();
    factory().CreatePool4();
  }
  VisualEffect_Effect_Item* Burst() {
    return factory().CreatePooledObject_Effect_Item("bricks_hit_02", {}, true, board_);
  }
  // Shown digits as "name@x" from left to right.
  static std::vector<std::string> Digits(VisualEffect_Effect_Item& burst) {
    // The three fixed sprites are read first and the extra digits after them, without sorting by
    // x. The expected lists therefore also fix which sprite carries which digit.
    std::vector<std::string> out;
    std::vector<zv::Sprite*> places = {burst.m_bricks_hit_02_score_1.get(),
                                       burst.m_bricks_hit_02_score_2.get(),
                                       burst.m_bricks_hit_02_score_3.get()};
    for (auto& d : burst.extra_score_digits) places.push_back(d.get());
    for (zv::Sprite* s : places) {
      if (s == nullptr || !s->node()->active_self()) continue;
      // Dropping seven characters removes the "nomber_" prefix and leaves the digit; the end of
      // the score test checks that prefix. The x position is cut to a whole number.
      out.push_back(s->sprite_name.substr(7) + "@" +
                    std::to_string(static_cast<int>(s->node()->local_position().x)));
    }
    return out;
  }
};

// Digits stand 14 apart and centred on zero, so n digits start at -7 * (n - 1): two at -7, five at
// -28. One burst serves all cases in turn, so the digits that 12340 needed have to be hidden again
// for 450.
TEST_F(EffectTest, ScoreBurstShowsEveryDigit) {
  VisualEffect_Effect_Item* burst = Burst();
  ASSERT_NE(burst, nullptr);
  struct Case {
    int score;
    std::vector<std::string> shown;
  } cases[] = {
      {40, {"4@-7", "0@7"}},
      {10, {"1@-7", "0@7"}},
      {90, {"9@-7", "0@7"}},
      {100, {"1@-14", "0@0", "0@14"}},
      {990, {"9@-14", "9@0", "0@14"}},
      {1000, {"1@-21", "0@-7", "0@7", "0@21"}},
      {12340, {"1@-28", "2@-14", "3@0", "4@14", "0@28"}},
      {450, {"4@-14", "5@0", "0@14"}},  // a shorter score after a longer one
  };
  for (const auto& c : cases) {
    burst->ChangeScoreImage(c.score);
    EXPECT_EQ(Digits(*burst), c.shown) << c.score;
  }
  EXPECT_EQ(burst->m_bricks_hit_02_score_1->sprite_name.rfind("nomber_", 0), 0u);
}

TEST_F(EffectTest, BurstIsDressedByShapeAndColour) {
  VisualEffect_Effect_Item* burst = Burst();
  // Shape 3 has no part of its own in these checks: both parts go dark, and the next call with 2
  // has to bring the second one back.
  burst->Set_bricks_hit_02_OnOff(3);
  EXPECT_FALSE(burst->m_bricks_hit_02_1->active_self());
  EXPECT_FALSE(burst->m_bricks_hit_02_2->active_self());
  burst->Set_bricks_hit_02_OnOff(2);
  EXPECT_TRUE(burst->m_bricks_hit_02_2->active_self());
  burst->Set_bricks_hit_02_Scale(2, 1.3f);
  EXPECT_FLOAT_EQ(burst->m_bricks_hit_02_2->local_scale().y, 1.3f);
  burst->Set_bricks_hit_02_Set2(2, 3);
  // The last argument picks the offset of the part; 3 moves it to 10, 10.
  EXPECT_EQ(burst->m_bricks_hit_02_2->local_position(), zv::Vec3(10, 10, 0));
  auto* shards = burst->m_bricks_hit_02_1->GetComponent<zv::ParticleSystem>();
  // Colour 0 is treated like tier 1, while 6 gives its own tier. The bomb colour comes from a
  // separate call that overwrites the tier colour on the same particle system.
  burst->Set_bricks_hit_02(1, 0);
  EXPECT_EQ(shards->start_color, TierColor(1));
  burst->Set_bricks_hit_02(1, 6);
  EXPECT_EQ(shards->start_color, TierColor(6));
  burst->Set_bricks_hit_02_1(1);
  EXPECT_EQ(shards->start_color, kBurstColorBomb);
}

TEST_F(EffectTest, ParticleEffectsReleaseAfterTheirLongestRun) {
  VisualEffect_Effect_Item* burst = Burst();
  ASSERT_NE(burst, nullptr);
  // A burst that doesn't loop counts as stopped from the start, with its release already
  // scheduled, so nobody has to call Stop on it.
  EXPECT_TRUE(burst->isStopped);
  EXPECT_TRUE(burst->release_pending());
  const float run = burst->maxDuration;
  EXPECT_GE(run, 0.5f);
  // Stops 0.05 s short of the end; the next 0.1 s carries it 0.05 s past.
  StepSeconds(run - 0.05f);
  EXPECT_TRUE(burst->node()->active_self());
  StepSeconds(0.1f);
  EXPECT_FALSE(burst->node()->active_self());

  // Stop on a scheduled effect adds nothing.
  VisualEffect* atk = factory().CreateVisualEffect("item_whole_atk", {}, true, board_);
  ASSERT_NE(atk, nullptr);
  atk->Stop();
  atk->Stop();
  StepSeconds(atk->maxDuration + 0.05f);
  EXPECT_FALSE(atk->node()->active_self());
}

TEST_F(EffectTest, ShortAndLoopingParticleEffects) {
  // Duration and lifetime together make only 0.05 s here, below the smallest allowed run of 0.1 s.
  // The templates have to be defined before CreatePool, which builds its copies from them.
  engine_.templates().Define("Prefab/Effect/short_fx", zv::Json::parse(R"({
    "name": "short_fx", "components": [{"type": "VisualEffect"}, {"type": "PooledObject"}],
    "children": [{"name": "p", "components": [
      {"type": "ParticleSystem", "duration": 0.02, "lifetime": [0.03, 0.03]}]}]})"));
  engine_.templates().Define("Prefab/Effect/loop_fx", zv::Json::parse(R"({
    "name": "loop_fx", "components": [{"type": "VisualEffect"}, {"type": "PooledObject"}],
    "children": [{"name": "p", "components": [
      {"type": "ParticleSystem", "duration": 0.2, "looping": true}]}]})"));
  ObjectPoolManager::Instance()->CreatePool(kEffectFolder, "short_fx", 1);
  ObjectPoolManager::Instance()->CreatePool(kEffectFolder, "loop_fx", 1);
  VisualEffect* quick = factory().CreateVisualEffect("short_fx", {}, true, board_);
  VisualEffect* loop = factory().CreateVisualEffect("loop_fx", {}, true, board_);
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(loop, nullptr);
  EXPECT_FLOAT_EQ(quick->maxDuration, 0.1f);  // at least a tenth of a second
  EXPECT_TRUE(loop->isLooping);
  EXPECT_FALSE(loop->isStopped);
  StepSeconds(0.12f);
  EXPECT_FALSE(quick->node()->active_self());
  // Fifteen times the particle system's 0.2 s duration: a loop must not be given a deadline when
  // it is created.
  StepSeconds(3.0f);
  EXPECT_TRUE(loop->node()->active_self());
  // For a loop the wait begins here: it disappears maxDuration after Stop, not at once.
  loop->Stop();
  StepSeconds(loop->maxDuration + 0.05f);
  EXPECT_FALSE(loop->node()->active_self());
}

TEST_F(EffectTest, ClipEffectsLastTheirClipAndTheBrickPassTwoSeconds) {
  NonVisualEffect_Effect_Item* bomb =
      factory().CreateNonVisualEffect_Item("Bomb", {}, true, board_);
  ASSERT_NE(bomb, nullptr);
  EXPECT_FLOAT_EQ(bomb->maxDuration, 0.4f);
  StepSeconds(0.45f);
  EXPECT_FALSE(bomb->node()->active_self());
  // Taken again, it plays its clip again without being asked.
  ASSERT_EQ(factory().CreateNonVisualEffect_Item("Bomb", {}, true, board_), bomb);
  // The pool returned the same copy whose clip had already run out, so the clip must be restarted
  // on each take and not just when the copy is built.
  EXPECT_TRUE(unit_anim::IsClipPlaying(bomb->node(), "Bomb"));

  BrickMissilePlusManager* pass =
      factory().CreateVisualEffect_BallPlusPass("brick_pass", {}, true, board_);
  ASSERT_NE(pass, nullptr);
  pass->StartPass();
  EXPECT_FLOAT_EQ(pass->_uisprite->alpha(), 1.0f);
  // Together the two waits cross the two-second mark: 1.95 s is still showing, 2.05 s is gone.
  StepSeconds(1.95f);
  EXPECT_TRUE(pass->node()->active_self());
  StepSeconds(0.1f);
  EXPECT_FALSE(pass->node()->active_self());

  NonVisualEffect* start = factory().CreateNonVisualEffect("ingame_fx_start", {}, true, board_);
  ASSERT_NE(start, nullptr);
  EXPECT_FLOAT_EQ(start->maxDuration, 1.6f);
  EXPECT_TRUE(start->node()->Find("Labe/Label_5_t") != nullptr);
}

TEST_F(EffectTest, AReleaseFromAnEarlierUseDoesNotCutTheNextShort) {
  // The first use would end at D, the beam's maxDuration. It is released at 0.1 s and taken again
  // at once, so the second use ends at D + 0.1.
  NonVisualEffect_Effect_Item* beam =
      factory().CreateNonVisualEffect_Item("Block_X", {}, true, board_);
  ASSERT_NE(beam, nullptr);
  StepSeconds(0.1f);
  beam->Destroy();  // released early by its owner
  std::vector<NonVisualEffect_Effect_Item*> again;
  for (int i = 0; i < 20; ++i)
    again.push_back(factory().CreateNonVisualEffect_Item("Block_X", {}, true, board_));
  // Makes sure the released copy itself was reused; with a different copy the check below would
  // prove nothing.
  ASSERT_EQ(again.front(), beam);
  // The clock now stands at 0.1 + (D - 0.1) = D, when the first use's release would have fired.
  // The second use has 0.1 s left.
  StepSeconds(beam->maxDuration - 0.1f);  // past the old use's deadline
  EXPECT_TRUE(beam->node()->active_self());
}

TEST_F(EffectTest, PassIconBendsTowardsThePauseButton) {
  zv::Node* pause = board_->CreateChild("Button_Pause");
  pause->set_local_position({200, 500, 0});
  // The effect finds its target through this hook, so it has to be set before SetStart.
  CurrentUnitHooks().pause_button = [pause] { return pause; };
  zv::Node* navi = engine_.templates().Instantiate("Prefab/Effect/PassNaviEffect", board_);
  ASSERT_NE(navi, nullptr);
  auto* effect = navi->GetComponent<PassNaviEffect>();
  effect->SetStart({100, 0, 0});  // 100 left of the button
  // The bend leans towards the button from either side: from x = 100 it lies at 175, and from 600
  // it lies at 450. The target is 5 above the button's own position.
  EXPECT_FLOAT_EQ(effect->firstDestinationPos.x, 175.0f);
  EXPECT_FLOAT_EQ(effect->firstDestinationPos.y, -300.0f);
  EXPECT_EQ(effect->targetPos, zv::Vec3(200, 505, 0));
  effect->SetStart({600, 0, 0});  // 400 right of it
  EXPECT_FLOAT_EQ(effect->firstDestinationPos.x, 450.0f);
  // The limit of 600 frames is ten seconds at 60 a second, so a flight that never ends fails the
  // test instead of hanging it.
  int frames = 0;
  while (effect->isStart && frames++ < 600) Step();
  EXPECT_LT(frames, 600);
  // The flight takes half its duration of scaled time.
  EXPECT_NEAR(frames / 60.0f, effect->duration / 2.0f, 0.05f);
  // Its last place is the curve's point of the last frame before the end, near the button.
  const zv::Vec3 at = effect->iconTran->local_position();
  EXPECT_NEAR(at.x, 200.0f, 30.0f);
  EXPECT_NEAR(at.y, 505.0f, 30.0f);
}

class CharacterTest : public UnitTest {
 protected:
  CharacterTest() { character = board_->CreateChild("Character")->AddComponent<Character>(); }
  Character* character = nullptr;
};

TEST_F(CharacterTest, ChangingStateStopsTheRunningRoutine) {
  character->ChangeState(Character::State::Idle);
  // Keep the id now: the next ChangeState replaces stateCoroutine, and the old routine could no
  // longer be asked about.
  const zv::RoutineId idle = character->stateCoroutine;
  EXPECT_TRUE(engine_.routines().IsRunning(idle));
  character->ChangeState(Character::State::Ready);
  EXPECT_FALSE(engine_.routines().IsRunning(idle));
  const zv::RoutineId ready = character->stateCoroutine;
  // Ready's routine ends by itself but leaves the state alone, while Shoot's hands back to Idle
  // within the same two steps.
  Step(2);
  EXPECT_FALSE(engine_.routines().IsRunning(ready));
  EXPECT_EQ(character->state, Character::State::Ready);
  character->ChangeState(Character::State::Shoot);
  Step(2);
  EXPECT_EQ(character->state, Character::State::Idle);
}

TEST_F(CharacterTest, MoveIsInstantAndEndsIdle) {
  character->Move({0.25f, -0.8f, 0});
  // Read without a step in between, so the move cannot be spread over frames.
  EXPECT_EQ(character->node()->position(), zv::Vec3(0.25f, -0.8f, 0));
  EXPECT_EQ(character->state, Character::State::Idle);
}

// A settled launcher rests out of the frame walk; a new facing asked for after that, however
// long it rested, turns it again at the same speed.
TEST_F(CharacterTest, FacingTurnsAtThreeHundredDegreesASecond) {
  // The node's own rotation must stay as it was; the facing is kept in the character's own value.
  const float rotation = character->node()->local_rotation();
  auto seconds_to_turn = [&](float z_degrees) {
    character->Look2(z_degrees);
    int frames = 0;
    while (character->isRotating && frames++ < 120) Step();
    return frames / 60.0f;
  };
  // 90 degrees at 300 a second take 0.3 s. The second turn runs from 90 to -30, which is 120
  // degrees and 0.4 s. The tolerance is about two frames.
  EXPECT_NEAR(seconds_to_turn(90.0f), 0.3f, 0.03f);
  // Ten idle frames let the launcher settle and leave the frame walk, so the next Look2 has to
  // bring it back.
  Step(10);
  EXPECT_NEAR(seconds_to_turn(-30.0f), 0.4f, 0.03f);
  EXPECT_FLOAT_EQ(character->node()->local_rotation(), rotation);  // its own value only
}

// A kept clip answers for the node it is asked about: a clip added after the first ask is
// found, another node gets its own clip, and a node made after the first one went gets its own.
TEST_F(EffectTest, AKeptClipFollowsTheNodeItIsAskedAbout) {
  auto with_clip = [&](const char* name, bool add_clip) {
    zv::Node* n = board_->CreateChild(name);
    auto* a = n->AddComponent<zv::Animation>();
    // Without this the clip might start by itself, and the checks that nothing is playing would
    // mean little.
    a->play_automatically = false;
    if (add_clip) {
      auto clip = std::make_shared<zv::AnimationClip>();
      clip->name = "Flash";
      clip->length = 0.5f;
      a->AddClip(clip);
    }
    return n;
  };
  // One handle is used for all the nodes below, so an answer kept for one of them could leak into
  // another.
  unit_anim::ClipHandle flash("Flash");
  zv::Node* late = with_clip("Late", false);
  // An empty answer must not be kept, or the clip added a few lines later would never be found.
  EXPECT_EQ(flash.Find(late), nullptr);
  EXPECT_TRUE(unit_anim::RestartClipUnlessRunning(late, flash));  // nothing to play
  auto clip = std::make_shared<zv::AnimationClip>();
  clip->name = "Flash";
  late->GetComponent<zv::Animation>()->AddClip(clip);
  EXPECT_EQ(flash.Find(late), late->GetComponent<zv::Animation>()->State("Flash"));

  zv::Node* other = with_clip("Other", true);
  unit_anim::RestartClip(other, flash);
  EXPECT_TRUE(unit_anim::IsClipPlaying(other, flash));
  EXPECT_FALSE(unit_anim::IsClipPlaying(late, flash));
  // False means the clip was left running; true is also the answer when there is nothing to play.
  EXPECT_FALSE(unit_anim::RestartClipUnlessRunning(other, flash));  // still short of its end

  // Destroyed at once, so the next node may be given the same memory. A handle that compared only
  // addresses could then return the dead node's clip.
  zv::Node::DestroyImmediate(other);
  zv::Node* next = with_clip("Next", true);
  EXPECT_EQ(flash.Find(next), next->GetComponent<zv::Animation>()->State("Flash"));
  EXPECT_FALSE(unit_anim::IsClipPlaying(next, flash));
}

}  // namespace
