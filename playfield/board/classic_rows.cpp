// The classic mode's board: at every turn start one random row at the top, with one extra-ball
// item, four to six bricks worth the turn number, more triangles as the game goes on, and every
// four or five turns a line-damage item; then the board steps down one cell.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/account.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/board_sound.h"
#include "playfield/board/classic_row.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"

// Coroutine that builds rows and then slides the board one cell for each. The level and the item
// test are read once, before the first wait, so each row of one call uses the same level however
// long the slides take.
zv::Routine Game::GenerateBrick(int rowCount) {
  const int level_now = level;
  const bool item_level = level_now == next_classicitem_line;
  GameUnitFactory& factory = *GameUnitFactory::Instance();
  const auto on_score = BrickScoreCallback();
  const auto on_range = BrickDestroyRangeCallback();

  for (int r = 0; r < rowCount; ++r) {
    const ClassicRow row = DrawClassicRow(BoardRandom(), level_now, item_level);
    // Each level places its row one cell higher than the last, which balances the one-cell drop
    // made further down.
    const float y = BRICK_HEIGHT * static_cast<float>(level_now + 6) - 470.0f;
    for (int i = 0; i < BOARD_COLUMN_COUNT; ++i) {
      const ClassicCell& cell = row.cells[static_cast<size_t>(i)];
      const zv::Vec3 at{BRICK_WIDTH * static_cast<float>(i) + 14.0f, y, brickPosition.z};
      if (cell.item != ItemType::None) {
        factory.CreateItem(cell.item, at, true, itemContainer, true);
      } else if (cell.brick != BrickType::None) {
        // The level counts from zero, so the value passed is level + 1: 1 on the first turn, 8 at
        // level 7.
        factory.CreateRandomBrick(cell.brick, level_now + 1, at, true, brickContainer, on_score,
                                  on_range, 1, 1, static_cast<int16_t>(r), false, true,
                                  {0.0f, 0.0f, 0.0f, 0.0f}, true, true);
      }
    }

    if (score_label_classic_best != nullptr) {
      const Account& account = *Account::Instance();
      score_label_classic_best->text = std::to_string(account.m_classicbestscore);
      score_label_classic_best->font_size = account.m_LastLanguage == "AR" ? 34 : 24;
    }
    if (level_now == 0) {
      for (zv::Node* n : {brickBoard, wallContainer}) {
        if (n == nullptr) continue;
        n->SetActive(false);
        n->SetActive(true);
      }
    }
    ChangeColorBlock(level_now > 0, false, true, false);
    co_await zv::WaitSeconds{0.01f};

    // Tested after the wait, so a ball return begun meanwhile counts. A skipped slide also skips
    // the sound, the warning and the turn animation.
    if (brickBoard != nullptr && brickContainer != nullptr && brickContainer->child_count() > 0 &&
        !isballreturn && level_now != 0) {
      // Fixed once from the starting position, so the frame steps below cannot add up to more than
      // one cell.
      const zv::Vec3 target = brickBoard->local_position() + zv::Vec3{0.0f, -BRICK_HEIGHT, 0.0f};
      for (;;) {
        // Within 0.01 the board snaps to the exact target, which keeps small remainders from
        // piling up over many turns.
        if (std::sqrt(SqLength3(target - brickBoard->local_position())) <= 0.01f) {
          PlayBoardEffect(SoundManager::EffectType::sound_bricks_turn);
          brickBoard->set_local_position(target);
          break;
        }
        const float dt = zv::Engine::current().time().delta;
        brickBoard->set_local_position(MoveTowards(brickBoard->local_position(), target,
                                                   static_cast<float>(BOARD_MOVE_SPEED) * dt));
        co_await zv::NextFrame{};
      }
      co_await zv::WaitSeconds{0.01f};
      RefreshWarning(true, false, false, true);
      co_await zv::WaitSeconds{0.01f};
      TurnChangeAni();
    }
  }
  // Range leaves out its upper end, so a line of 10 becomes 14 or 15. This draw follows those of
  // the rows, and moving it would change what a seed gives.
  if (item_level) next_classicitem_line += BoardRandom().Range(4, 6);
}
