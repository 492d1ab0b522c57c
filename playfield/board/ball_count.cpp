// The volley's ball count turned into balls of powers 1 to 50, the ball size with its physics
// constants and launcher height, the starting counts of the modes, and the display sprites.
#include <algorithm>
#include <cmath>

#include "core/account.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/character.h"

namespace {

// Starting balls of a numbered stage.
int StageStartBalls(int stage) {
  // Each test relies on those above it having failed, so the bounds must stay ascending: stage 20
  // gives 60, stage 21 gives 57. Stage 0 or below also gets 60.
  if (stage == 1) return 40;
  if (stage <= 20) return 60;
  if (stage <= 100) return 57;
  if (stage <= 200) return 69;
  if (stage <= 300) return 80;
  if (stage <= 440) return 92;
  if (stage <= 530) return 103;
  if (stage <= 620) return 115;
  if (stage <= 710) return 120;
  return 132;
}

// CalCulateFireBallCount writes counts up to the first constant into a store whose top power is
// the second, so the two must agree.
static_assert(Game::m_fireball_type_Max == FireBallPowers::kMaxPower);

}  // namespace

// Spreads the count over at most m_ballmaxcount1 balls so that count times power, summed, equals
// it. With batches of 100, 250 puts 100 at power 1 and leaves 150; the next 100 move the batch to
// power 2, and the last 50 lift half of it, giving 50 balls of power 2 and 50 of power 3: 100 +
// 150 = 250. Whatever exceeds a full batch at the top power is dropped: with 50 powers, all above
// 5000.
void Game::CalCulateFireBallCount() {
  // A negative count is read as none: it must not leave negative ball counts to fire.
  const int n = std::max(basicBallCount, 0);
  FireBallPowers& left = m_fireball_typeDic;
  // Old counts must go first, as the loop below can stop early and leave higher powers untouched.
  for (int k = 1; k <= m_fireball_type_Max; ++k) left.set(k, 0);
  left.set(1, std::min(n, m_ballmaxcount1));
  int rest = n >= m_ballmaxcount1 ? n - m_ballmaxcount1 : 0;
  // Each further hundred lifts the whole volley one power up; a part hundred lifts that many.
  for (int k = 1; k < m_fireball_type_Max; ++k) {
    if (rest >= m_ballmaxcount1) {
      left.set(k + 1, m_ballmaxcount1);
      left.set(k, 0);
      rest -= m_ballmaxcount1;
    } else if (rest < 1) {
      break;
    } else {
      left.set(k + 1, rest);
      // Power k holds a full batch here, filled before the loop or by the previous pass, so the
      // difference stays positive.
      left.set(k, left.count(k) - rest);
      rest = 0;
    }
  }
}

void Game::ChangeBallSize() {
  m_defaultballsize = Account::Instance()->m_use_millile;
  const int code = m_defaultballsize;
  // A code that is no ball leaves constants and heights as they were, though m_defaultballsize
  // already holds it.
  if (!IsBallCode(code)) return;

  float c = m_container_y1_diff;
  switch (BallSizeClass(code)) {
    case 1:
      BALL_RADIUS = BALL_RADIUS_18;
      BALL_FIRE_CYCLE = BALL_FIRE_CYCLE_18;
      BALL_RADIUS_Check_Part0 = BALL_RADIUS_Check_Part0_18;
      BALL_RADIUS_Check_Part1 = BALL_RADIUS_Check_Part1_18;
      BALL_RADIUS_Check_Part_N0_2 = BALL_RADIUS_Check_Part_N0_2_18;
      BALL_RADIUS_Check_Part_N0_3 = BALL_RADIUS_Check_Part_N0_3_18;
      BALL_RADIUS_Check_Part_N0_3_1 = BALL_RADIUS_Check_Part_N0_3_1_18;
      BALL_RADIUS_Check_Part_N0_4 = BALL_RADIUS_Check_Part_N0_4_18;
      // The group ranges carry suffixes two above the other constants: 20 goes with 18, 24 with
      // 22, 28 with 26, 32 with 30.
      BallGroupCheck_Range = BallGroupCheck_Range_20;
      BallGroupCheck_Range2 = BallGroupCheck_Range2_20;
      BallGroupCheck_Range3 = BallGroupCheck_Range3_20;
      c = m_container_y1_diff;
      break;
    case 2:
      BALL_RADIUS = BALL_RADIUS_22;
      BALL_FIRE_CYCLE = BALL_FIRE_CYCLE_22;
      BALL_RADIUS_Check_Part0 = BALL_RADIUS_Check_Part0_22;
      BALL_RADIUS_Check_Part1 = BALL_RADIUS_Check_Part1_22;
      BALL_RADIUS_Check_Part_N0_2 = BALL_RADIUS_Check_Part_N0_2_22;
      BALL_RADIUS_Check_Part_N0_3 = BALL_RADIUS_Check_Part_N0_3_22;
      BALL_RADIUS_Check_Part_N0_3_1 = BALL_RADIUS_Check_Part_N0_3_1_22;
      BALL_RADIUS_Check_Part_N0_4 = BALL_RADIUS_Check_Part_N0_4_22;
      BallGroupCheck_Range = BallGroupCheck_Range_24;
      BallGroupCheck_Range2 = BallGroupCheck_Range2_24;
      BallGroupCheck_Range3 = BallGroupCheck_Range3_24;
      c = m_container_y2_diff;
      break;
    case 3:
      BALL_RADIUS = BALL_RADIUS_26;
      BALL_FIRE_CYCLE = BALL_FIRE_CYCLE_26;
      BALL_RADIUS_Check_Part0 = BALL_RADIUS_Check_Part0_26;
      BALL_RADIUS_Check_Part1 = BALL_RADIUS_Check_Part1_26;
      BALL_RADIUS_Check_Part_N0_2 = BALL_RADIUS_Check_Part_N0_2_26;
      BALL_RADIUS_Check_Part_N0_3 = BALL_RADIUS_Check_Part_N0_3_26;
      BALL_RADIUS_Check_Part_N0_3_1 = BALL_RADIUS_Check_Part_N0_3_1_26;
      BALL_RADIUS_Check_Part_N0_4 = BALL_RADIUS_Check_Part_N0_4_26;
      BallGroupCheck_Range = BallGroupCheck_Range_28;
      BallGroupCheck_Range2 = BallGroupCheck_Range2_28;
      BallGroupCheck_Range3 = BallGroupCheck_Range3_28;
      c = m_container_y3_diff;
      break;
    // Takes class 4 and any class not listed, so the constants are set as one matching group on
    // every path.
    default:
      BALL_RADIUS = BALL_RADIUS_30;
      BALL_FIRE_CYCLE = BALL_FIRE_CYCLE_30;
      BALL_RADIUS_Check_Part0 = BALL_RADIUS_Check_Part0_30;
      BALL_RADIUS_Check_Part1 = BALL_RADIUS_Check_Part1_30;
      BALL_RADIUS_Check_Part_N0_2 = BALL_RADIUS_Check_Part_N0_2_30;
      BALL_RADIUS_Check_Part_N0_3 = BALL_RADIUS_Check_Part_N0_3_30;
      BALL_RADIUS_Check_Part_N0_3_1 = BALL_RADIUS_Check_Part_N0_3_1_30;
      BALL_RADIUS_Check_Part_N0_4 = BALL_RADIUS_Check_Part_N0_4_30;
      BallGroupCheck_Range = BallGroupCheck_Range_32;
      BallGroupCheck_Range2 = BallGroupCheck_Range2_32;
      BallGroupCheck_Range3 = BallGroupCheck_Range3_32;
      c = m_container_y4_diff;
      break;
  }

  // Launcher height: the ball rests on the same floor whatever its size.
  float g = fY_Reverse * c;
  // Shrinking g by 1.5 percent raises the line: a g of 200 becomes 197, so line_y is 3 higher.
  if (aosapi >= 35 && m_safearea_inset) g = g * 0.985f;
  const float line_y = m_container_y - g;
  zv::Node* container = ballContainer != nullptr ? ballContainer->node() : nullptr;
  if (container != nullptr) container->mutable_local_position().y = line_y;
  if (airplaneObj != nullptr) airplaneObj->mutable_local_position().y = line_y;
  if (character != nullptr && character->node() != nullptr) {
    zv::Node& launcher = *character->node();
    launcher.mutable_local_position().y = line_y;
    if (container != nullptr) {
      // Taking x and z from the container puts launcher and balls at one spot; with no container
      // only the height changes.
      launcher.mutable_local_position().x = container->local_position().x;
      launcher.mutable_local_position().z = container->local_position().z;
    }
  }

  if (dummyBall != nullptr) {
    dummyBall->ChangeScale(code);
    const zv::Vec3 at = dummyBall->node()->position();
    // Taken after the launcher has its new height; OnBallArrivedAtTargetPosition puts a recalled
    // ball here when none has landed.
    before_firepos = {at.x, at.y, 0.0f};
  }
  if (refelctBall != nullptr) refelctBall->ChangeScale(code);

  const int p = GetNextFireBallType2();
  if (dummyBall != nullptr) ChangeDummyImg(code, p);
  if (refelctBall != nullptr) ChangeRefelctImg(code, p);
}

void Game::ChangeBasicBallCount(int _state) {
  switch (_state) {
    case 1:
      // Any other mode keeps the count it had.
      if (_gamemode == 2) {
        basicBallCount = 1;
      } else if (_gamemode == 1) {
        basicBallCount = 100;
      } else if (_gamemode == 0) {
        basicBallCount = StageStartBalls(Account::Instance()->select_stagenum);
      }
      return;
    case 11:
      // Both tallies grow by one ball; basicBallCount is not raised here.
      m_addlastplusballcount += 1;
      m_sum_playbonusballcount += 1;
      return;
    case 25:
      m_beforepassballcount = before_ballcount;
      // Only records an amount, three times the current count here (60 gives 180) and the plain
      // count in state 26; basicBallCount itself does not change.
      m_buyball_count = 3 * basicBallCount;
      return;
    case 26:
      m_beforepassballcount = before_ballcount;
      m_buyball_count = basicBallCount;
      return;
    default:
      return;
  }
}

void Game::ChangeDummyImg(int _m_defaultballsize, int _firetype) {
  if (dummyBall_sprite != nullptr) ApplyBallSprite(dummyBall_sprite, _m_defaultballsize, _firetype);
}

void Game::ChangeRefelctImg(int _m_defaultballsize, int _firetype) {
  if (refelctBall_sprite != nullptr)
    ApplyBallSprite(refelctBall_sprite, _m_defaultballsize, _firetype);
}

// Called when firing starts and while it runs, with the next power to show; without a sprite the
// call does nothing.
void Game::ChangeWaitingImg(int _m_defaultballsize, int _firetype) {
  if (waitingBall_sprite != nullptr)
    ApplyBallSprite(waitingBall_sprite, _m_defaultballsize, _firetype);
}
