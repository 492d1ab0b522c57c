// Bomb bricks blast their row, their column, their neighbours, or row and column, from inside
// the hit that destroyed them; a bomb met by a blast blasts at once (depth first). The
// line-damage items' own animations and sound.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/board_sound.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/non_visual_effect.h"

namespace {

// Null is an ordinary input here: HitBrick gives null for the walls and items a line crosses. The
// dead check has to follow Damage, so the damage effect goes only to a brick that took the hit and
// survived it.
void Blast(Game& g, Brick* brick) {
  if (brick == nullptr) return;
  if (brick->Damage(Brick::kSureHit, false) && !brick->IsDead()) g.PlayDamageEffect(brick);
}

// Every brick on the segment, in order from its start. The list is the blast's own: a bomb
// blasting inside the loop casts again.
void BlastLine(Game& g, zv::Vec2 from, zv::Vec2 to) {
  std::vector<zv::CastHit> hits;
  zv::Physics2D::World().LineCastAll(from, to, kDefaultCastLayers, hits);
  for (const zv::CastHit& hit : hits) Blast(g, HitBrick(hit));
}

// The one name picks the effect from the factory and, when animate is set, the animation it plays.
// The effect joins m_thisturn_useeffect6 before its sound and animation are started.
void ShowBlast(Game& g, const char* name, zv::Vec3 at, bool animate) {
  zv::Node* parent = g._temppanel;
  NonVisualEffect_Effect_Item* effect =
      GameUnitFactory::Instance()->CreateNonVisualEffect_Item(name, at, false, parent);
  if (effect == nullptr) return;
  g.m_thisturn_useeffect6.push_back(effect);
  effect->CheckSound();
  if (animate) effect->PlayAni(name);
}

}  // namespace

void Game::OnBrickDestroyRange(Brick& d_brick) {
  if (d_brick.node() == nullptr) return;
  // Copied before any blast, so the lines and the effects keep the bomb's place whatever the
  // nested blasts do to the board.
  const zv::Vec3 at = d_brick.node()->position();
  const zv::Vec2 board_scale = brickBoard != nullptr ? brickBoard->lossy_scale() : zv::Vec2{1, 1};
  const float sc = brickContainer != nullptr ? brickContainer->lossy_scale().x : 1.0f;
  const float sx = board_scale.x;
  const float sy = board_scale.y;

  auto row = [&] {
    // The line starts one scaled brick width left of brickPosition.x and runs
    // BOARD_COLUMN_COUNT_BOMB widths, so it ends that count minus one widths to the right of it.
    // Only the height comes from the bomb.
    const zv::Vec2 from{brickPosition.x - BRICK_WIDTH * sx, at.y};
    BlastLine(*this, from,
              from + zv::Vec2{BRICK_WIDTH * static_cast<float>(BOARD_COLUMN_COUNT_BOMB) * sx, 0});
    ShowBlast(*this, "Block_X", {0.0f, at.y, at.z}, true);
  };
  auto column = [&] {
    // Runs downward from brickPosition.y for BOARD_ROW_COUNT scaled brick heights, so the whole
    // column is struck from the top, wherever in it the bomb stands.
    const zv::Vec2 from{at.x, brickPosition.y};
    BlastLine(*this, from,
              from + zv::Vec2{0, -BRICK_HEIGHT * static_cast<float>(BOARD_ROW_COUNT) * sy});
    ShowBlast(*this, "Block_Y", {at.x, effect_XYAttack1_YPos, at.z}, true);
  };

  switch (d_brick.brickType) {
    case BrickType::HorizontalBomb:
      row();
      return;
    case BrickType::VerticalBomb:
      column();
      return;
    case BrickType::SurroundBomb: {
      std::vector<zv::Collider*> found;
      zv::Physics2D::World().OverlapCircleAll(at.xy(), BRICK_WIDTH * sc, kDefaultCastLayers, found);
      std::vector<Brick*> bricks;
      for (zv::Collider* collider : found) {
        // HitTag and HitBrick read only the collider of a hit, so a probe with nothing else filled
        // in is enough. The bricks are gathered before the first one is damaged, so nested blasts
        // cannot change which bricks this bomb reaches.
        zv::CastHit probe;
        probe.collider = collider;
        if (HitTag(probe) == kTagBrick) bricks.push_back(HitBrick(probe));
      }
      for (Brick* brick : bricks) Blast(*this, brick);
      lastBrickTouchTime = static_cast<float>(zv::Engine::current().time().time);
      ShowBlast(*this, "Bomb", at, false);
      return;
    }
    case BrickType::HoriVerticalBomb:
      // The row, with every bomb it sets off, is finished before the column is cast, so the
      // column's cast meets the board the row left behind.
      row();
      column();
      return;
    default:
      return;
  }
}

void Game::PlayItemDamageEffect(int xory, Item* item) {
  if (item == nullptr) return;
  bool started = false;
  if (xory == 1) {
    started = item->CheckPlayEffect_X();
  } else if (xory == 2) {
    started = item->CheckPlayEffect_Y();
  }
  // Heard only when an animation really started; an xory other than 1 or 2 starts none and stays
  // silent. The limiter merges items struck within 0.15 seconds into one sound.
  if (started) PlayBoardEffectLimited(SoundManager::EffectType::sound_Item_X, 0.15f);
}
