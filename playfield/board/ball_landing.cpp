// Landing and arrival: the first ball down fixes the next launch point and shows the count;
// every later ball slides to it, is counted when it arrives and is released.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/item_get.h"

namespace {

// The count label holders switch sides at this x (in the ball container's parent's units).
constexpr float kCountSideSwitchX = 275.0f;
// A ball landing this close to the first one (world x, strictly) joins it at once.
constexpr float kSnapToFirst = 0.04f;

void ShowCount(Game& g) {
  // Appended rather than concatenated: GCC 12 at -O3 warns falsely on "X" + string.
  std::string text = "X";
  text += std::to_string(g.arrivedballcount);
  if (g.ballCountText_L != nullptr) g.ballCountText_L->text = text;
  if (g.ballCountText_R != nullptr) g.ballCountText_R->text = text;
}

void Restart(zv::TweenAlpha* tween) {
  if (tween == nullptr) return;
  tween->from = 0.0f;
  tween->to = 1.0f;
  tween->ResetToBeginning();
  tween->PlayForward();
}

void SetShown(zv::Label* label, bool shown) {
  if (label != nullptr && label->node() != nullptr) label->node()->SetActive(shown);
}

}  // namespace

void Game::OnBallTouchGround(Ball* ball) {
  if (ball == nullptr || ball->node() == nullptr) return;
  zv::Node& node = *ball->node();
  if (firstFallenBall == nullptr) {
    firstFallenBall = ball;
    removedBalls.push_back(ball);
    arrivedballcount += ball->attackPoint;
    ShowCount(*this);
    Restart(changeairplane_tweenalpha_L);
    Restart(changeairplane_tweenalpha_R);
    const zv::Node* container = node.parent();
    const float x =
        node.local_position().x + (container != nullptr ? container->local_position().x : 0.0f);
    const bool right = x < kCountSideSwitchX;
    SetShown(ballCountText_R, right);
    SetShown(ballCountText_L, !right);
    if (ballCountObj_L != nullptr) ballCountObj_L->mutable_local_position().x = x;
    if (ballCountObj_R != nullptr) ballCountObj_R->mutable_local_position().x = x;
    node.set_local_rotation(0.0f);
    node.mutable_local_position().z = downballcount;
    if (m_Item_Ball_Get_Line != nullptr) {
      const float line_y = m_Item_Ball_Get_Line->position().y;
      for (Item_Get* icon : m_thisturn_useeffect4) {
        if (icon != nullptr) icon->FirstBallDown(node.position().x, line_y);
      }
    }
  } else if (firstFallenBall->node() != nullptr) {
    const zv::Vec3 home = firstFallenBall->node()->position();
    ball->SetTargetPosition(home, downballcount - 1.0f);
    if (std::fabs(node.position().x - home.x) < kSnapToFirst) {
      node.set_position(home);
      node.mutable_local_position().z = downballcount;
      ball->m_nextmyZpos = downballcount;
      node.set_local_rotation(0.0f);
      downballcount -= 1.0f;
    }
  }
  touchgroundcount += ball->attackPoint;
  if (touchgroundcount >= basicBallCount) {
    // Recall and turn cancel are over for this volley.
    if (ballresetBtn != nullptr) ballresetBtn->set_enabled(false);
    if (ballreturnBtn != nullptr) ballreturnBtn->set_enabled(false);
  }
  std::erase(clonedBalls, ball);
}

void Game::OnBallArrivedAtTargetPosition(Ball* ball) {
  if (ball == nullptr || ball->node() == nullptr) return;
  if (firstFallenBall == nullptr && isresetclick) {
    ball->node()->set_position(before_firepos);
    firstFallenBall = ball;
    removedBalls.push_back(ball);
  }
  if (firstFallenBall != nullptr) {
    firstFallenBall->ChangeSprite(ball->GetSpriteName());
    ChangeDummyImg(ball->_myscale, ball->_myballcolor);
    ChangeRefelctImg(ball->_myscale, ball->_myballcolor);
  }
  if (!isballreturn) {
    arrivedballcount += ball->attackPoint;
    ShowCount(*this);
  }
  ball->ChangeWaitDelete();
  removedBalls.push_back(ball);
}
