// The play scene driven headless through its real input: scripted turns in the three modes,
// the end screens, the pump's order and its motion steps under pause and speed-up, the aim
// through the controller, the back key, the recall, refused stages and volleys of 1, 100 and
// 101 balls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include "core/account.h"
#include "core/app_context.h"
#include "core/message_box_panel.h"
#include "core/object_pool_manager.h"
#include "core/panel_manager.h"
#include "core/player_notices.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/item.h"
#include "screens/game_clear_panel.h"
#include "tests/play/end_screens_press.h"
#include "tests/play/pause_menu_press.h"
#include "tests/play/play_driver.h"
#include "tests/playfield/log_capture.h"

namespace {

// Drawing is off because these tests read positions, labels and counters from the running game and
// take no screenshots.
HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

// Adds up bricks and the wall and skips items, whose container is 1. The active flag is not looked
// at, so a listed brick counts whether shown or hidden, and a row coming into view does not by
// itself raise the sum.
int BrickHp(const std::vector<BoardCell>& cells) {
  int hp = 0;
  for (const BoardCell& c : cells)
    if (c.container != 1) hp += c.hp;
  return hp;
}

class PlayTest : public ::testing::Test {
 protected:
  PlayTest() : h_(LogicOnly()), d_(h_) {}
  // Looks the controller up on each call and dereferences it unchecked, so it may be used only
  // while the play scene is up. A reference kept from it goes stale when the scene changes.
  Game& game() { return *d_.game(); }
  // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
  // The helper has to return void for ASSERT to compile.
  void Start(int stage, int mode = 0, uint64_t seed = 7) {
    ASSERT_TRUE(d_.StartPlay(stage, mode, seed));
    ASSERT_TRUE(d_.WaitUntilCanAim());
  }
  // Waits for the end-of-play screen the stage-end flow opens.
  GameClearPanel* WaitForEndScreen() {
    // Set from inside the wait's condition and still null if 1200 frames pass without an end
    // screen, so callers check it before use.
    GameClearPanel* panel = nullptr;
    h_.WaitFor(
        [&] {
          // Fetched anew on every pass, because the controller can be gone while scenes change.
          Game* g = d_.game();
          if (g == nullptr) return false;
          // A game over may offer a continue first: decline it.
          if (g->isgameResultPanelOn && g->gameResultPanel != nullptr)
            end_screens::PressOnOffer(h_, *g, end_screens::kOfferGiveUp);
          if (g->isgameClearPanelOn && g->gameClearPanel != nullptr)
            panel = static_cast<GameClearPanel*>(g->gameClearPanel);
          return panel != nullptr;
        },
        60 * 20);
    return panel;
  }
  // Fires and recalls the volley as soon as the recall can be pressed, so it hits little.
  PlayOutcome FireAndRecall(float theta) {
    // A failure to aim or to fire comes back as Timeout, so a caller looping while the outcome is
    // Aim stops at once.
    if (!d_.WaitUntilCanAim() || !d_.FireAt(theta)) return PlayOutcome::Timeout;
    // The recall needs both its button enabled and the in-flight button group shown. The wait's
    // result is not checked; the recall is called after at most 120 frames either way.
    h_.WaitFor([&] { return !game().ballresetBtn->disabled && game().btngroup2->active_self(); },
               120);
    game().BallReset();
    return d_.StepUntilNextAim();
  }

  // The driver keeps a reference to the harness, so the harness must be declared first: it is then
  // built before the driver and destroyed after it.
  Harness h_;
  PlayDriver d_;
};

TEST_F(PlayTest, StageOneScriptedTurnStepsTheBoardAndDamagesBricks) {
  Start(1);
  EXPECT_EQ(game().state, Game::State::Control);
  EXPECT_EQ(d_.ball_count(), 40);
  const auto before = d_.Board();
  const int bricks = d_.bricks_left();
  // Taken before the shot, since the turn's end moves the board. One finished turn must lower it
  // by exactly 64 units.
  const float board_y = game().brickBoard->local_position().y;
  // The first stages show the aiming hint until the first aim.
  ASSERT_NE(game().tutorial_finger, nullptr);
  EXPECT_TRUE(game().tutorial_finger->active_self());

  // FireAt returns once the first ball is launched, so the next three checks see the volley still
  // in flight. The end-of-turn checks have to wait for StepUntilNextAim.
  ASSERT_TRUE(d_.FireAt(20.0f));
  EXPECT_FALSE(game().tutorial_finger->active_self());
  EXPECT_NEAR(game().m_aim_angle, 20.0f, 0.01f);
  EXPECT_EQ(game().isjustwait, true);
  ASSERT_EQ(d_.StepUntilNextAim(), PlayOutcome::Aim);

  EXPECT_EQ(game().m_volleys_fired, 1u);
  EXPECT_EQ(game().state, Game::State::Control);
  EXPECT_FLOAT_EQ(game().brickBoard->local_position().y, board_y - 64.0f);
  EXPECT_LT(BrickHp(d_.Board()), BrickHp(before));
  EXPECT_LT(d_.bricks_left(), bricks);
  EXPECT_GT(d_.score(), 0);
  EXPECT_GE(d_.stars(), 1);
  // The two button groups swap with the phase: the first is shown while aiming, the second while a
  // volley is out, which is also what FireAndRecall waits for.
  EXPECT_TRUE(game().btngroup1->active_self());
  EXPECT_FALSE(game().btngroup2->active_self());
}

TEST_F(PlayTest, BricksComingIntoViewShowTheirNumbers) {
  Start(1);
  ASSERT_EQ(d_.PlayTurn(20.0f), PlayOutcome::Aim);
  h_.Step(30);  // past the appear animation
  // Counts the bricks of the new line, so the test cannot pass merely because no such line
  // appeared and the loop had only older bricks to look at.
  int revealed = 0;
  for (const auto& child : game().brickContainer->children()) {
    const Brick* b = child->GetComponent<Brick>();
    if (b == nullptr || !child->active_self()) continue;
    // Stage 1's eighth line was hidden above the board until this turn's step.
    if (b->currentline == 8) ++revealed;
    EXPECT_FLOAT_EQ(b->hpText->alpha(), 1.0f) << "line " << b->currentline;
    EXPECT_FLOAT_EQ(b->brickSprite->alpha(), 1.0f) << "line " << b->currentline;
  }
  EXPECT_GT(revealed, 0);
}

TEST_F(PlayTest, ItemsComingIntoViewShowThemselves) {
  Start(4, 0, 1);
  for (int turn = 0; turn < 2; ++turn) ASSERT_EQ(d_.PlayTurn(d_.BotAngle(turn)), PlayOutcome::Aim);
  h_.Step(30);  // past the appear animation
  int items = 0;
  for (const auto& child : game().itemContainer->children()) {
    const Item* it = child->GetComponent<Item>();
    // Children without an Item component, hidden ones and those of type None have nothing to show,
    // so their alpha is not judged.
    if (it == nullptr || !child->active_self() || it->itemType == ItemType::None) continue;
    ++items;
    EXPECT_FLOAT_EQ(it->itemSprite->alpha(), 1.0f) << "item at y " << child->local_position().y;
  }
  EXPECT_GT(items, 0);
}

TEST(PlayStart, StartingBallsByStageAndMode) {
  struct Case {
    int stage, mode, balls;
  };
  // Stages 21 to 100 start with fewer balls than 2 to 20, as intended.
  const Case cases[] = {{1, 0, 40},    {20, 0, 60}, {21, 0, 57},
                        {711, 0, 132}, {1, 1, 100}, {1, 2, 1}};
  // Each case gets a harness of its own, so nothing an earlier stage or mode left in the running
  // game can change the next starting count.
  for (const Case& c : cases) {
    Harness h(LogicOnly());
    PlayDriver d(h);
    ASSERT_TRUE(d.StartPlay(c.stage, c.mode, 1)) << c.stage;
    ASSERT_TRUE(d.WaitUntilCanAim()) << c.stage;
    EXPECT_EQ(d.ball_count(), c.balls) << "stage " << c.stage << " mode " << c.mode;
    EXPECT_EQ(d.game()->_gamemode, c.mode);
    EXPECT_NE(d.game()->state, Game::State::Ready_Classic);
  }
}

TEST_F(PlayTest, BotClearsStageOneAndTheClearScreenLeadsToStageTwo) {
  const BotResult r = PlayStageWithBot(d_, 1, 0, 7);
  ASSERT_EQ(r.outcome, PlayOutcome::Clear) << r.turns << " turns";
  EXPECT_GT(r.score, 0);
  GameClearPanel* panel = WaitForEndScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->iscleared);
  EXPECT_EQ(h_.LabelText(end_screens::Below(panel, "GameClear/mode_top2/mode_normal/Label_stage")),
            "Stage  1");
  // The star record exists only because the stage was cleared. The lost-stage test expects null
  // for the same stage.
  ASSERT_NE(Account::Instance()->GetMapStarData(1), nullptr);
  EXPECT_GE(Account::Instance()->GetMapStarData(1)->clearstar, 1);
  auto* pools = ObjectPoolManager::Instance();
  auto* balls = ObjectPoolManager_Ball::Instance();
  // Counted while stage 1's scene is still up, as the baseline for the checks after Next. Equal
  // numbers later mean that the scene change neither destroyed units nor made the pools create
  // more for stage 2.
  const int bricks = pools->LiveCount("Prefab/Unit/Brick", "Brick0");
  const int items = pools->LiveCount("Prefab/Unit/Item", "Item_Ball");
  EXPECT_GT(bricks, 0);
  EXPECT_EQ(balls->LiveCount("Prefab/Unit/NewBall", "Ball"), 110);
  ASSERT_TRUE(end_screens::PressOnClearScreen(h_, *d_.game(), end_screens::kNext));
  // The stage number is part of the condition so that stage 1's controller cannot satisfy it, and
  // the null check covers the frames between the two scenes.
  ASSERT_TRUE(h_.WaitFor(
      [&] { return d_.game() != nullptr && d_.game()->current_stage == 2 && d_.CanAim(); }, 600));
  EXPECT_EQ(Account::Instance()->select_stagenum, 2);
  EXPECT_EQ(d_.ball_count(), 60);
  // Leaving the scene gave every unit back: the pools kept all their copies.
  EXPECT_EQ(pools->LiveCount("Prefab/Unit/Brick", "Brick0"), bricks);
  EXPECT_EQ(pools->LiveCount("Prefab/Unit/Item", "Item_Ball"), items);
  EXPECT_EQ(balls->LiveCount("Prefab/Unit/NewBall", "Ball"), 110);
}

TEST_F(PlayTest, StageLostWhenBricksPassTheLastLine) {
  Start(1);
  PlayOutcome o = PlayOutcome::Aim;
  int turns = 0;
  // Each volley is recalled early, so most of the bricks survive and come one step lower per turn
  // until they pass the last line. The limit of 20 turns turns a board that stops descending into
  // a failed assertion instead of an endless loop.
  while (o == PlayOutcome::Aim && turns < 20) {
    o = FireAndRecall(0.0f);
    ++turns;
  }
  ASSERT_EQ(o, PlayOutcome::Loss) << turns << " turns";
  EXPECT_GT(d_.recalls() + turns, 0);
  GameClearPanel* panel = WaitForEndScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->iscleared);
  EXPECT_EQ(Account::Instance()->GetMapStarData(1), nullptr);
}

// The mode's single turn must come back as Clear, not Aim. The stage in _100ballstage and the
// launcher's x are checked as ranges, 1 to 10 and -200 to 200, so the test does not depend on
// which values seed 11 gives.
TEST_F(PlayTest, HundredBallModeEndsAfterItsOneVolley) {
  Start(1, 1, 11);
  EXPECT_EQ(d_.ball_count(), 100);
  EXPECT_GE(game()._100ballstage, 1);
  EXPECT_LE(game()._100ballstage, 10);
  EXPECT_FALSE(game().starsgroup->active_self());
  // The header's title line shows the best score.
  EXPECT_TRUE(game().StageName->node()->active_in_hierarchy());
  EXPECT_NE(game().StageName->text.find(std::to_string(Account::Instance()->_100ballbestscore)),
            std::string::npos);
  const float x = game().character->node()->local_position().x;
  EXPECT_GE(x, -200.0f);
  EXPECT_LE(x, 200.0f);
  EXPECT_EQ(d_.PlayTurn(10.0f), PlayOutcome::Clear);
  // Read before the wait for the end screen, then compared with the stored best score, which this
  // first result must have set.
  const int score = d_.score();
  GameClearPanel* panel = WaitForEndScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_gamemode, 1);
  EXPECT_EQ(Account::Instance()->_100ballbestscore, score);
}

TEST_F(PlayTest, ClassicModeRaisesTheLevelEachTurnAndEndsInALoss) {
  Start(1, 2, 5);
  EXPECT_EQ(game().level, 1);
  EXPECT_EQ(d_.ball_count(), 1);
  EXPECT_FALSE(game().m_remainblockcountobj->active_self());
  PlayOutcome o = PlayOutcome::Aim;
  int turns = 0;
  while (o == PlayOutcome::Aim && turns < 40) {
    // Remembered before the shot, because a turn that ends in another aim raises the level by
    // exactly one. The losing turn is left out of that check.
    const int level = game().level;
    o = d_.PlayTurn(0.0f);
    ++turns;
    if (o == PlayOutcome::Aim) {
      EXPECT_EQ(game().level, level + 1);
    }
  }
  ASSERT_EQ(o, PlayOutcome::Loss) << turns << " turns";
  // The level at the loss is one below the stored best: losing at level 12 must store 13.
  const int level = game().level;
  GameClearPanel* panel = WaitForEndScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_gamemode, 2);
  EXPECT_EQ(Account::Instance()->m_classicbestscore, level + 1);  // the score shown is level + 1
}

TEST_F(PlayTest, PumpRunsItsStepsInOrderEveryFrame) {
  // StartPlay is used without waiting for the aim, so the loop below also checks the pump during
  // the opening.
  ASSERT_TRUE(d_.StartPlay(1, 0, 3));
  // Indexed by the numeric value of PumpStep with no bounds check, so the array must grow if a
  // step with a value of 4 or more is added.
  std::array<bool, 4> seen{};
  auto check = [&] {
    const Game* g = d_.game();
    if (g == nullptr) return;
    const auto& trace = g->m_pump_trace;
    // Strictly rising neighbours prove both rules at once: a swapped pair fails, and so does a
    // repeated step, since a step is not less than itself. A failed ASSERT leaves only the lambda.
    for (size_t i = 1; i < trace.size(); ++i) {
      // Every step appears at most once, in order.
      ASSERT_TRUE(trace[i - 1] < trace[i]) << "frame " << g->m_pump_frames;
    }
    for (auto step : trace) seen[static_cast<size_t>(step)] = true;
  };
  for (int turn = 0; turn < 3; ++turn) {
    while (!d_.CanAim()) {
      h_.Step();
      check();
    }
    // The three turns fire at -15, 0 and 15 degrees: to the right, straight up and to the left.
    ASSERT_TRUE(d_.FireAt(turn * 15.0f - 15.0f));
    check();
    // Switch the speed-up on early, so its timer runs beside the flying balls.
    game().isaccel = true;
    // Just under the 3 s at which the automatic speed-up starts, so the timer crosses it a tenth
    // of a second into the count instead of after a full three seconds.
    game().acceltime = 2.9f;
    // A cleared stage has no next aim, so GameClear must end the loop too.
    while (!d_.CanAim() && game().state != Game::State::GameClear) {
      h_.Step();
      check();
    }
  }
  using S = Game::PumpStep;
  // BackKey is the step left out, because this test presses no back key.
  for (S s : {S::SpeedUpTimer, S::Balls, S::Firing})
    EXPECT_TRUE(seen[static_cast<size_t>(s)]) << static_cast<int>(s);
  // Beside the pump the opening's routines ran to their end: the start cover is gone, the
  // sequence and the drop-in are over.
  EXPECT_FALSE(game().isstart);
  EXPECT_FALSE(game().m_ingamestart);
  EXPECT_EQ(game().m_playstart_ani_state, Game::StartStep::None);
  EXPECT_FALSE(game().m_startblockanditem_start);
}

// One ball in flight for long enough to count its motion steps frame by frame.
class OneBallVolley : public PlayTest {
 protected:
  // The ball count is replaced after Start, which leaves the stage's own 40, and before FireAt,
  // which launches from it. The two extra frames let the ball get under way before a test measures
  // it.
  void SetUp() override {
    Start(1);
    game().basicBallCount = 1;
    ASSERT_TRUE(d_.FireAt(0.0f));
    ASSERT_EQ(game().firedBalls.size(), 1u);
    h_.Step(2);
  }
  // Motion steps taken in the next frame, with the ball still flying.
  uint64_t StepsInNextFrame() {
    // The counter runs on across frames, so only its difference over one frame tells how many
    // steps that frame took.
    const uint64_t before = game().m_motion_steps;
    h_.Step();
    return game().m_motion_steps - before;
  }
  bool Flying() {
    // Takes the first fired ball without checking for an empty list; SetUp has asserted that there
    // is exactly one.
    const BallState s = game().firedBalls.front()->State();
    return s == BallState::Moving || s == BallState::MovingStart;
  }
};

TEST_F(OneBallVolley, StepsPerFrameUnderPauseAndSpeedUps) {
  ASSERT_TRUE(Flying());
  EXPECT_EQ(StepsInNextFrame(), 1u);

  TimeManager::Instance()->Pause();
  // Kept as a value before the paused frame, so the comparison after it shows whether the ball
  // moved.
  const zv::Vec3 at = game().firedBalls.front()->node()->position();
  EXPECT_EQ(StepsInNextFrame(), 0u);
  EXPECT_EQ(game().firedBalls.front()->node()->position(), at);
  TimeManager::Instance()->Resume();
  EXPECT_EQ(StepsInNextFrame(), 1u);

  // The automatic speed-up: two steps a frame from the frame its timer passes 3 s.
  game().isaccel = true;
  // Set exactly to the threshold, so the next frame's addition carries the timer past it, and that
  // same frame must already take two steps.
  game().acceltime = 3.0f;
  EXPECT_EQ(StepsInNextFrame(), 2u);
  EXPECT_TRUE(game().isballaccelon);
  EXPECT_FLOAT_EQ(h_.engine().time().time_scale, 1.5f);
  EXPECT_TRUE(game().acceliconobj->active_self());
  // Checked again because a ball that has landed would make the following step count meaningless.
  ASSERT_TRUE(Flying());
  EXPECT_EQ(StepsInNextFrame(), 2u);
}

TEST_F(OneBallVolley, ManualSpeedUpRaisesTimeOnlyAndItsIconDoesNotStick) {
  ASSERT_TRUE(h_.WaitFor([&] { return !game().ballaccelBtn->disabled; }, 60));
  game().BallAccelBoost();
  EXPECT_TRUE(game().acceliconobj->active_self());
  EXPECT_FLOAT_EQ(h_.engine().time().time_scale, 1.5f);
  EXPECT_FALSE(game().isballaccelon);
  // The wait for the button can last up to 60 frames and the ball may be home by then, so the step
  // count is checked only if it still flies. One step at a time scale of 1.5 sets this speed-up
  // apart from the automatic one, which takes two.
  if (Flying()) {
    EXPECT_EQ(StepsInNextFrame(), 1u);
  }

  // The turn ends: the badge is taken away and time runs at 1 again.
  ASSERT_EQ(d_.StepUntilNextAim(), PlayOutcome::Aim);
  h_.Step(30);
  EXPECT_FALSE(game().acceliconobj->active_self());
  EXPECT_FLOAT_EQ(h_.engine().time().time_scale, 1.0f);

  // Both speed-ups work again in the next volley.
  ASSERT_TRUE(d_.FireAt(5.0f));
  h_.Step(30);
  game().BallAccelBoost();
  EXPECT_TRUE(game().acceliconobj->active_self());
  EXPECT_FLOAT_EQ(h_.engine().time().time_scale, 1.5f);
}

TEST_F(OneBallVolley, ASingleBallEndsTheFiringPhaseInItsFirstFrame) {
  EXPECT_EQ(game().fireballcount_1, 1);
  EXPECT_EQ(game().fireballcounttype, 1);
  EXPECT_EQ(game().state, Game::State::Waiting);
}

// The balls owned, the balls that must be launched and the attack of the first. With 101 owned
// only 100 fly, and the ball above the limit shows up as power: the first hits with 2 instead of
// 1.
struct VolleyCase {
  int count;
  int balls;
  int first_power;
};

class VolleySize : public PlayTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleySize, LaunchesAtMostAHundredBallsStrongestFirst) {
  const VolleyCase c = GetParam();
  Start(1);
  game().basicBallCount = c.count;
  ASSERT_TRUE(d_.FireAt(10.0f));
  ASSERT_FALSE(game().firedBalls.empty());
  // Read right after the launch, while the front of the list is the volley's first ball.
  EXPECT_EQ(game().firedBalls.front()->ballattackpoint(), c.first_power);
  ASSERT_TRUE(h_.WaitFor([&] { return game()._GameFireState == GameFireType::None; }, 60 * 30));
  // fireballcount_1 holds the balls launched and fireballcounttype the number asked for, so for
  // 101 they must differ: 100 against 101.
  EXPECT_EQ(game().fireballcount_1, c.balls);
  EXPECT_EQ(game().fireballcounttype, c.count);
  EXPECT_EQ(game().state, Game::State::Waiting);
  EXPECT_EQ(d_.StepUntilNextAim(), PlayOutcome::Aim);
}

INSTANTIATE_TEST_SUITE_P(Counts, VolleySize,
                         ::testing::Values(VolleyCase{1, 1, 1}, VolleyCase{100, 100, 1},
                                           VolleyCase{101, 100, 2}));

TEST_F(PlayTest, AimThroughTheBoardAndTheBarClampsAt83Degrees) {
  Start(1);
  auto& input = h_.engine().input();
  // Pointer events use reference coordinates, so the muzzle and the bar's corners are converted
  // before any press is built from them.
  const zv::Vec2 muzzle = game().m_uiroot->ToReference(game().weapon->position());
  const zv::Vec2 lb = game().m_uiroot->ToReference(game().dragpositionLeftBottom);
  const zv::Vec2 rt = game().m_uiroot->ToReference(game().dragpositionRightTop);
  const float bar_y = (lb.y + rt.y) / 2;
  struct Case {
    zv::Vec2 at;
    float angle;
    const char* what;
  };
  // Angles count from 0 at straight up, growing to the left and wrapping at 360, so the right-hand
  // limit is 360 - 83 = 277. A press straight below the muzzle goes to the right-hand limit. Half
  // way along the bar gives 360 - 42.5 = 317.5, more than half of 83, so the limit is not simply
  // scaled by the distance.
  const Case cases[] = {
      {{muzzle.x - 200, muzzle.y}, 83.0f, "board sideways left"},
      {{muzzle.x + 200, muzzle.y}, 277.0f, "board sideways right"},
      {{muzzle.x, muzzle.y - 5}, 277.0f, "board straight down"},
      {{muzzle.x - 100, muzzle.y + 100}, 45.0f, "board up-left"},
      {{0.0f, bar_y}, 0.0f, "bar centre"},
      {{lb.x, bar_y}, 83.0f, "bar left end"},
      {{rt.x, bar_y}, 277.0f, "bar right end"},
      {{rt.x / 2, bar_y}, 317.5f, "bar half right"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(d_.WaitUntilCanAim()) << c.what;
    input.QueuePointer(zv::PointerPhase::Down, c.at);
    h_.Step();
    ASSERT_TRUE(game().isDragging) << c.what;
    EXPECT_NEAR(game().m_aim_angle, c.angle, 0.01f) << c.what;
    EXPECT_NEAR(game().weapon->rotation(), c.angle, 0.01f) << c.what;
    // Beyond the bar's end the angle stays at the limit.
    if (game().isDraggingBar) {
      input.QueuePointer(zv::PointerPhase::Move, {c.at.x * 1.5f, bar_y});
      h_.Step();
      // Only the two end cases are held to the same angle. The half-right press moves on to three
      // quarters of the bar, where its angle may change, and the centre stays at 0 when multiplied
      // by 1.5.
      if (std::fabs(c.at.x) >= rt.x) {
        EXPECT_NEAR(game().m_aim_angle, c.angle, 0.01f) << c.what;
      }
      // Leaving the bar upwards cancels without firing.
      input.QueuePointer(zv::PointerPhase::Move, {c.at.x, rt.y + 200});
    } else {
      // Leaving the board downwards cancels without firing.
      input.QueuePointer(zv::PointerPhase::Move, {c.at.x, lb.y - 40});
    }
    h_.Step();
    // The release comes after the drag was cancelled and must not fire. The volley count has to
    // stay 0 through all eight cases, because they share one game.
    input.QueuePointer(zv::PointerPhase::Up, {0, 0});
    h_.Step(2);
    EXPECT_EQ(game()._GameFireState, GameFireType::None) << c.what;
    EXPECT_EQ(game().m_volleys_fired, 0u) << c.what;
  }
}

TEST_F(PlayTest, BackKeyDuringADragSkipsTheFrameAndOtherwiseTogglesThePause) {
  Start(1);
  auto& input = h_.engine().input();
  const zv::Vec2 muzzle = game().m_uiroot->ToReference(game().weapon->position());
  input.QueuePointer(zv::PointerPhase::Down, {muzzle.x, muzzle.y + 200});
  h_.Step();
  ASSERT_TRUE(game().isDragging);
  input.QueueBackKey();
  h_.Step();
  // The back key must be the only step in this frame's trace: the aim, the balls and the timers
  // are left alone, and the pause menu stays closed.
  EXPECT_EQ(game().m_pump_trace, std::vector<Game::PumpStep>{Game::PumpStep::BackKey});
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());
  input.QueuePointer(zv::PointerPhase::Up, {muzzle.x, muzzle.y + 200});
  h_.Step();
  // Allows up to 1200 frames, enough for a volley if the release fired one. The pause half of the
  // test needs the controller back at aiming, with no drag under way.
  ASSERT_TRUE(h_.WaitFor([&] { return d_.CanAim(); }, 60 * 20));

  input.QueueBackKey();
  h_.Step();
  EXPECT_TRUE(TimeManager::Instance()->IsPaused());
  EXPECT_TRUE(game().gamePausePanel->IsOpen());
  input.QueueBackKey();
  h_.Step();
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());
  EXPECT_FALSE(game().gamePausePanel->IsOpen());
}

TEST_F(PlayTest, RestartingMidStageGivesEveryUnitBackToItsPool) {
  Start(1);
  const int start_bricks = d_.bricks_left();
  ASSERT_EQ(d_.PlayTurn(15.0f), PlayOutcome::Aim);
  auto* pools = ObjectPoolManager::Instance();
  auto* balls = ObjectPoolManager_Ball::Instance();
  // Counted in mid-stage, with units out on the board. The same totals after the restart show that
  // they were reused, not lost or created again.
  const int bricks = pools->LiveCount("Prefab/Unit/Brick", "Brick0");
  const int items = pools->LiveCount("Prefab/Unit/Item", "Item_Ball");
  ASSERT_GT(d_.bricks_left(), 0);
  game().OnClickPause();
  ASSERT_TRUE(game().gamePausePanel->IsOpen());
  ASSERT_TRUE(pause_menu::Leave(h_, /*home=*/false));
  // The new scene's controller may take the old one's address: follow the old one by handle.
  const zv::Ref<Game> before(&game());
  // The old controller must be gone before CanAim is asked; otherwise the old scene could satisfy
  // the wait before the restart happened.
  ASSERT_TRUE(h_.WaitFor([&] { return !before && d_.CanAim(); }, 600));
  EXPECT_EQ(pools->LiveCount("Prefab/Unit/Brick", "Brick0"), bricks);
  EXPECT_EQ(pools->LiveCount("Prefab/Unit/Item", "Item_Ball"), items);
  EXPECT_EQ(balls->LiveCount("Prefab/Unit/NewBall", "Ball"), 110);
  EXPECT_EQ(d_.ball_count(), 40);
  EXPECT_EQ(d_.bricks_left(), start_bricks);  // the stage starts afresh
}

TEST_F(PlayTest, GoingToTheBackgroundPausesUnlessTheStartCoverIsUp) {
  // StartPlay without the wait keeps the start cover up, which the first half needs: going to the
  // background then must not pause. The same event once aiming is possible must pause and open the
  // menu.
  ASSERT_TRUE(d_.StartPlay(1, 0, 7));
  ASSERT_TRUE(game().m_ingamestart);
  h_.engine().SendApplicationPause(true);
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());
  ASSERT_TRUE(d_.WaitUntilCanAim());
  h_.engine().SendApplicationPause(true);
  EXPECT_TRUE(TimeManager::Instance()->IsPaused());
  EXPECT_TRUE(game().gamePausePanel->IsOpen());
  ASSERT_TRUE(pause_menu::Resume(h_));
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());
}

TEST_F(PlayTest, RecallSendsEveryBallHomeAndEndsTheTurn) {
  Start(1);
  ASSERT_TRUE(d_.FireAt(15.0f));
  ASSERT_TRUE(h_.WaitFor(
      [&] { return game().btngroup2->active_self() && !game().ballresetBtn->disabled; }, 120));
  ASSERT_TRUE(h_.Press(
      "Game/Panel_Game/Anchor_Center/Background/BackgroundAni/BackgroundPanel/Btn2/BallReset"));
  EXPECT_TRUE(game().isresetclick);
  // The driver's own recall is put off to the same 1200 frames as the time limit, so it cannot
  // help the turn end early.
  EXPECT_EQ(d_.StepUntilNextAim(60 * 20, 60 * 20), PlayOutcome::Aim);
  EXPECT_EQ(d_.recalls(), 0);  // the turn ended by the recall alone
  EXPECT_EQ(game().ballContainer->node()->child_count(), 0u);
  EXPECT_FALSE(game().isresetclick);  // cleared by the turn start
}

// A stage that cannot be played says so and goes back; it never turns into another stage.
TEST(PlayRefusal, AStageThatCannotBeUsedIsToldAndLeftNotSwappedForStageOne) {
  struct Case {
    int stage;
    const char* why;
  };
  // The fixture's score file knows stages 1 and 2 only, and its map of stage 2 is unreadable.
  const Case cases[] = {{3, "stage 3 has no score record"}, {2, "stage 2 has no readable map"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Created before the harness so that messages logged during start-up are captured as well.
    LogCapture log;
    HarnessOptions o = LogicOnly();
    o.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/play/fixtures"};
    Harness h(o);
    PlayDriver d(h);
    // The result is ignored, because a refused stage need not count as a successful start. What
    // matters is where the run ends up.
    d.StartPlay(c.stage, 0, 7);
    ASSERT_TRUE(h.WaitFor([&] { return h.engine().scenes().active_name() == "Boot"; }, 600));
    // Two more seconds' worth of frames, at 60 a second, give a wrongly started replacement stage
    // time to show itself before the scene is checked again.
    h.Step(120);
    EXPECT_EQ(h.engine().scenes().active_name(), "Boot");
    EXPECT_TRUE(AppContext::current()->notices().WasPosted(notice_keys::kStageMapUnusable));
    // Refusing one stage is not a failure of the run. The next test covers the damage that sets
    // the status to 1.
    EXPECT_EQ(AppContext::current()->notices().exit_status(), 0);
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(c.why) != std::string::npos && l.find("going back") != std::string::npos;
    }));
  }
}

// Without stage 1's map or a usable score file nothing can be played: the player is told and
// the run ends with failure once the box is answered.
TEST(PlayRefusal, AnUnusableFirstStageOrScoreFileEndsTheRunWithFailure) {
  const std::string good_scores = "1,81,42,9\r\n2,81,41,9\r\n";
  struct Case {
    const char* name;
    int stage;
    std::string map1;    // empty: the shipped one
    std::string scores;  // the score file
  };
  const Case cases[] = {{"broken-first-map", 1, "not a stage map", good_scores},
                        {"broken-score-file", 5, "", "not,a score file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The process id and the case name keep test processes running at the same time out of each
    // other's directories.
    const auto root = std::filesystem::temp_directory_path() /
                      ("zv-refusal-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::create_directories(root / "map");
    if (!c.map1.empty()) std::ofstream(root / "map/1.txt", std::ios::binary) << c.map1;
    std::ofstream(root / "map/maps.txt", std::ios::binary) << c.scores;
    {
      HarnessOptions o = LogicOnly();
      o.extra_resource_roots = {root};
      Harness h(o);
      PlayDriver d(h);
      d.StartPlay(c.stage, 0, 7);
      h.Step(5);
      PlayerNotices& notices = AppContext::current()->notices();
      EXPECT_TRUE(notices.WasPosted(notice_keys::kGameDataDamaged));
      EXPECT_EQ(notices.exit_status(), 1);
      EXPECT_EQ(h.engine().scenes().active_name(), "Game");  // no other stage is started
      // The cast gives null while the top panel is of another type, so the wait goes on until the
      // message box itself is on top.
      auto box = [] { return dynamic_cast<MessageBoxPanel*>(PanelManager::Instance()->Peek()); };
      ASSERT_TRUE(h.WaitFor([&] { return box() != nullptr; }, 240));
      box()->SetResult(MessageBox::ResultType::Ok);
      EXPECT_TRUE(h.engine().quit_requested());
    }
    std::filesystem::remove_all(root);
  }
}

#ifdef PLAY_REPLAY
std::string RunReplay(const std::string& args) {
  const std::string command = std::string(PLAY_REPLAY) + " " + args + " 2>/dev/null";
  // The deleter closes the pipe and reaps the child process on every return. It is not run for a
  // null pointer, so a failed popen simply yields the empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char buffer[256];
  // Only the turn lines: the log lines carry clock times.
  while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
    if (std::string(buffer).rfind("turn ", 0) == 0) out += buffer;
  return out;
}

TEST(PlayDeterminism, SameSeedAndAnglesGiveTheSameBoardInTwoProcesses) {
  // Each string is stage, mode, seed and then one angle per turn: the first plays stage 1 in mode
  // 0 with seed 42 for up to four turns. Separate processes share no memory or static state, so
  // equal hashes must come from the arguments alone.
  for (const char* args : {"1 0 42 12.5 -30 4 60", "2 0 9 -20 33 0", "1 2 17 0 10 -10 20 5"}) {
    const std::string first = RunReplay(args);
    const std::string second = RunReplay(args);
    // Without this, two runs that both failed to start would compare equal as empty strings.
    ASSERT_FALSE(first.empty()) << args;
    EXPECT_EQ(first, second) << args;
  }
  // Another angle gives another board.
  EXPECT_NE(RunReplay("1 0 42 12.5"), RunReplay("1 0 42 13.5"));
}
#endif

}  // namespace
