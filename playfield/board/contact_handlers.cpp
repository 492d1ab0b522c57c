// What a ball's contact means for the game once the motion step has chosen it: brick hits,
// items fired on the way, the two rebound corrections, and the ball-group counters.
#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/angle.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/board_sound.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"

namespace {

constexpr zv::Vec3 kForwardAxis{0.0f, 0.0f, 1.0f};

float Now() {
  return static_cast<float>(zv::Engine::current().time().time);
}

// Normals of the board's flat faces and diagonals, which a rebound never needs corrected.
bool IsAxisOrDiagonal(zv::Vec3 n) {
  const bool x_unit = n.x == 1.0f || n.x == -1.0f;
  const bool y_unit = n.y == 1.0f || n.y == -1.0f;
  return (n.x == 0.0f && y_unit) || (x_unit && n.y == 0.0f) || (x_unit && y_unit);
}

}  // namespace

void Game::CheckHit(Ball* ball, Brick* brick) {
  if (ball != nullptr && brick != nullptr && BALL_SPEED > 0.0f &&
      brick->Damage(ball->attackPoint, false)) {
    if (brick->IsDead()) {
      screenblockcount -= 1;
      if (screenblockcount == 0 && ballresetBtn_scale != nullptr)
        ballresetBtn_scale->set_enabled(true);
    }
    PlayDamageEffect(brick);
  }
  lastBrickTouchTime = Now();
}

void Game::PlayDamageEffect(Brick* brick, float) {
  if (brick == nullptr || !brick->PlayDamageEffect_Ison()) return;
  brick->SetScale_brick_hit(fY_Reverse);
  brick->Play_brick_hit();
}

void Game::OnBallTouchItem(Ball* ball, Item* item) {
  if (ball == nullptr || item == nullptr || item->node() == nullptr) return;
  const zv::Vec3 at = item->node()->position();
  const int power = ball->attackPoint;

  // Every brick a beam crosses takes twice the ball's power. Only bricks count, so the cast
  // looks at their layer alone (at every layer before the controller has read the layers).
  auto beam = [&](zv::Vec2 from, zv::Vec2 to) {
    std::vector<zv::CastHit> hits = std::move(m_beam_hits);
    zv::Physics2D::World().LineCastAll(
        from, to, muzzleCollisionLayerMask3 != 0 ? muzzleCollisionLayerMask3 : kDefaultCastLayers,
        hits);
    for (const zv::CastHit& hit : hits) {
      Brick* brick = HitBrick(hit);
      if (brick == nullptr) continue;
      if (brick->Damage(2 * power, false) && !brick->IsDead()) PlayDamageEffect(brick);
    }
    m_beam_hits = std::move(hits);
  };
  const zv::Vec2 scale = brickBoard != nullptr ? brickBoard->lossy_scale() : zv::Vec2{1, 1};
  const float w = BRICK_WIDTH * scale.x;
  const float h = BRICK_HEIGHT * scale.y;
  auto row_beam = [&] {
    const zv::Vec2 from{brickPosition.x - w, at.y};
    beam(from, from + zv::Vec2{static_cast<float>(BOARD_COLUMN_COUNT_BOMB) * w, 0.0f});
  };
  auto column_beam = [&] {
    const zv::Vec2 from{at.x, brickPosition.y};
    beam(from, from + zv::Vec2{0.0f, -static_cast<float>(BOARD_ROW_COUNT) * h});
  };

  switch (item->itemType) {
    case ItemType::Ball: {
      if (!item->PlayAni()) return;
      arrivedballcount += 1;
      playbonusballcount += 1;
      zv::Node* icon_parent = ballContainer != nullptr ? ballContainer->node()->parent() : nullptr;
      Item_Get* icon =
          GameUnitFactory::Instance()->CreateItem_Get("Item_Ball_Get", at, false, icon_parent);
      if (icon != nullptr) {
        zv::Node& n = *icon->node();
        n.set_position(at);
        n.mutable_local_position().y -= 25.0f;
        n.mutable_local_position().z = 0.0f;
        if (m_Item_Ball_Get_Line != nullptr) {
          icon->PlayAni(m_Item_Ball_Get_Line->local_position().y);
          if (firstFallenBall != nullptr && firstFallenBall->node() != nullptr)
            icon->FirstBallDown(firstFallenBall->node()->position().x,
                                m_Item_Ball_Get_Line->position().y);
        }
        m_thisturn_useeffect4.push_back(icon);
      }
      lastBrickTouchTime = Now();
      return;
    }
    case ItemType::HorizontalDamage:
      row_beam();
      touchedItems.push_back(item);
      PlayItemDamageEffect(1, item);
      BallSoundItem();
      return;
    case ItemType::VerticalDamage:
      column_beam();
      touchedItems.push_back(item);
      PlayItemDamageEffect(2, item);
      BallSoundItem();
      return;
    case ItemType::HoriVerticalDamage:
      row_beam();
      touchedItems.push_back(item);
      PlayItemDamageEffect(1, item);
      column_beam();
      touchedItems.push_back(item);
      PlayItemDamageEffect(2, item);
      BallSoundItem();
      return;
    default:
      return;  // the spread item is the motion step's own contact
  }
}

void Game::BallSoundItem() {
  PlayBoardEffectLimited(SoundManager::EffectType::sound_Item_X, 0.15f);
}

void Game::CheckEdgeControl(zv::Vec3 n, zv::Vec3& r, zv::Vec3 d) {
  const float g = zv::SignedAngle(d, r, kForwardAxis);
  const float h = zv::SignedAngle(d, n, kForwardAxis);
  const bool opposite = (g < 0.0f && h > 0.0f) || (g > 0.0f && h < 0.0f);
  if (!opposite || IsAxisOrDiagonal(n)) return;
  // Mirror r about the line of d, so it lies on the normal's side of the incoming direction.
  const float k = 2.0f * Dot3(d, r);
  r = {k * d.x - r.x, k * d.y - r.y, k * d.z - r.z};
}

void Game::CheckEdgeControl2(const zv::CastHit& hit, zv::Vec3& r, const std::string& diff,
                             const std::string& diff_2) {
  if (HitName(hit) != "Sprite") return;
  if (diff != "Sprite" && diff_2 != "Sprite") return;
  // A nearly flat rebound between the side walls gets steeper at each wall.
  if (std::fabs(r.y) < 0.035f && r.y != 0.0f) {
    r.y = r.y * 1.5f;
    r.z = 0.0f;
  }
}

void Game::ChangeWaitingBall_Scale() {
  if (waitingBall == nullptr || waitingBall->node() == nullptr) return;
  if (firecount_1 <= fireballcount_1 || fireballcounttype == basicBallCount)
    waitingBall->node()->set_local_scale({0.0f, 0.0f, 0.0f});
}

void Game::Initialize_Ball() {
  groupcount = {};
}

void Game::ClearBallGroup() {
  groupcount = {};
}

int Game::SetBallGroup(int group, zv::Vec3, zv::Vec3) {
  auto it = groupcount.find(group);
  if (it != groupcount.end()) return ++it->second;
  groupcount.emplace(group, 0);
  return 0;
}

void Game::OnBallTouchBrick(Ball*) {
  lastBrickTouchTime = Now();
}
