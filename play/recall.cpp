// The recall: every ball still flying stops and goes home at once, two a side per frame, so a
// turn that has become useless ends quickly. The turn state is left to the firing phase and
// the waiting routine, which see the recall and end the turn once the balls are home.
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/item_get.h"

// Starts the recall when balls are being fired or the turn is waiting for them; in other states
// there is nothing to call back. A repeated press replays the sound, but isresetclick keeps a
// second BallReseting from running over the same balls.
void Game::BallReset() {
  if (_GameFireState == GameFireType::None && state != State::Waiting) return;
  if (!isresetclick) {
    isresetclick = true;
    StartRoutine(BallReseting());
  }
  SoundManager::Instance()->PlayEffect(SoundManager::EffectType::sound_ball_collect);
}

// Takes one random ball out of `side` and sends it home. The ball leaves the list whatever branch
// it takes, so a non-empty list shrinks by one per call, which is what lets the loop in
// BallReseting end.
void Game::SendOneHome(std::vector<Ball*>& side, bool move_left) {
  if (side.empty()) return;
  const int index = BoardRandom().Range(0, static_cast<int>(side.size()));
  Ball* ball = side[static_cast<size_t>(index)];
  // Before any ball has landed the target is the old firing position, and downballcount is left as
  // it is.
  if (firstFallenBall == nullptr) {
    ball->SetTargetPosition_new(before_firepos, downballcount - 1.0f, move_left);
  } else {
    const zv::Vec3 d = ball->node()->position() - firstFallenBall->node()->position();
    // Compares the squared distance, so on the spot means closer than 0.00001 units. Such a ball
    // needs no flight: if its group differs from the first fallen ball's, its attack points are
    // counted here and it goes straight to removedBalls.
    const bool on_spot = d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
    if (on_spot) {
      if (ball->group_num != firstFallenBall->group_num) {
        arrivedballcount += ball->ballattackpoint();
        SetBallCountLabels(arrivedballcount);
        ball->WaitDeleteTime = 0.0f;
        ball->State(BallState::WaitDelete);
        removedBalls.push_back(ball);
      }
    } else if (ball->State() != BallState::WaitDelete) {
      ball->SetTargetPosition_new(firstFallenBall->node()->position(), downballcount - 1.0f,
                                  move_left);
      downballcount -= 1.0f;
      if (ball->IsClone()) ball->Destroy();
    }
  }
  std::erase(clonedBalls, ball);
  side.erase(side.begin() + index);
}

zv::Routine Game::BallReseting() {
  co_await zv::NextFrame{};
  ballresetBtn->disabled = true;
  ballreturnBtn->disabled = true;
  noclickobj->SetActive(true);

  std::vector<Ball*> templeftlist, temprightlist;
  for (const auto& child : ballContainer->node()->children()) {
    Ball* ball = child->GetComponent<Ball>();
    if (ball == nullptr || ball->State() == BallState::Waiting ||
        ball->State() == BallState::WaitDelete)
      continue;
    // A ball at exactly x = 0 goes to the left list. Waiting and WaitDelete balls were skipped
    // above, so they are not sent a second time.
    ball->State(BallState::MovingForceStop);
    (child->local_position().x <= 0.0f ? templeftlist : temprightlist).push_back(ball);
  }
  co_await zv::EndOfFrame{};
  co_await zv::NextFrame{};

  for (;;) {
    // Two passes take up to four balls a frame. With 5 on the left and 2 on the right, the left
    // goes 3, 1, 0 over three frames while the right is empty after the first.
    for (int twice = 0; twice < 2; ++twice) {
      SendOneHome(templeftlist, true);
      SendOneHome(temprightlist, false);
    }
    if (templeftlist.empty() && temprightlist.empty()) {
      const float x = firstFallenBall != nullptr ? firstFallenBall->node()->position().x
                                                 : ballContainer->node()->position().x;
      const float y = m_Item_Ball_Get_Line->position().y;
      // The icons return to the x of the first landed ball, or to the container's x when none has
      // landed; icons no longer alive are passed over.
      for (Item_Get* icon : m_thisturn_useeffect4)
        if (icon != nullptr && icon->alive()) icon->PlayReturn(x, y);
      if (waitingBall != nullptr) waitingBall->node()->set_local_scale({0.0f, 0.0f, 0.0f});
      co_await zv::WaitSeconds{0.5f};
      break;
    }
    co_await zv::NextFrame{};
  }

  TimeManager::Instance()->AccelEnd();
  noclickobj->SetActive(false);
  isballplus_changepanel = false;
  StartRoutine(ChangeBtnPlay2());
}
