// Line removal: in the first two turns of a stage the lowest lines of bricks are destroyed or
// the board is stepped down, a line at a time, for a price of 100 or 200 carat.
#include <cmath>
#include <string>
#include <vector>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/stage_rules.h"
#include "playfield/board/board_sound.h"
#include "playfield/stage/stage_score.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"

namespace {

// Positions are floats, so two heights closer than this count as the same row.
constexpr float kSameY = 0.0001f;

}  // namespace

void Game::Item_LineDestroy() {
  if (m_leaving || state != State::Control || noclickobj->active_self() || isitem || isballreturn ||
      islinedestroy || ItemRoutineRunning())
    return;
  if (_gamemode != 0 || (start_plusballcount != 0 && start_plusballcount != 1)) return;
  const int price = stage_rules::LineRemovalPrice(start_plusballcount);
  // The test uses the balance less what is already owed: with 250 carat and 100 pending, 150 is
  // available and a price of 200 opens the shop instead.
  if (AvailableCarat() < price) {
    OnClickShop_inner();
    PlayClickSound();
    return;
  }
  // The charge is marked pending before the routine starts, because the routine is what books or
  // drops it. With 300 carat and a price of 100, the label shows 200 while the record still holds
  // 300.
  m_charge_linedestroy = {true, false, price};
  ShowCaratLabel();
  m_item_routine = StartRoutine(LineDestroyAni());
  PlayClickSound();
}

zv::Routine Game::LineDestroyAni() {
  noclickobj->SetActive(true);
  // This flag stays set when the routine ends, which blocks a second removal in the same turn;
  // islinedestroy_aniplay covers only the running time.
  islinedestroy = true;
  islinedestroy_aniplay = true;
  ShowLineRemovalUsed(true);
  PlayServices::LogEvent("Ingame_Item_Use_LineDestroy");

  Account& account = *Account::Instance();
  const int lines = StageScore::Instance()->GetStageLine(account.select_stagenum);
  const int n = stage_rules::LineRemovalCount(lines, start_plusballcount);
  for (int r = 0; r < n; ++r) {
    addscore = 10;
    const int last = Check_LastLine();
    bool refill = true;
    // The lowest occupied line decides the round. At 5 or less nothing is destroyed and the board
    // only steps down; at 6 the line is destroyed and the board steps down as well; at 7 or more
    // the line is destroyed without a step.
    if (last > 5) {
      co_await LastLineDestroyAni_AD(0, last);
      refill = last == 6;
    }
    // The last argument is true only in the final round: with n = 3 that is r = 2.
    if (refill) co_await CreateStage(std::to_string(account.select_stagenum), false, r + 1 == n);

    // Settle: the bottom row's items are collected or released.
    save_current_blockstate();
    const float loss_y = lastline_tf->position().y;
    const float bottom_y =
        m_savestart_pos_col1[13] != nullptr ? m_savestart_pos_col1[13]->position().y : loss_y;
    // Items are gathered first and handled after the walk, so that collecting or destroying them
    // cannot disturb the child list being read.
    std::vector<Item*> balls, others;
    for (const auto& child : itemContainer->children()) {
      const float y = child->position().y;
      // An item must lie below the loss line and also level with the bottom row; items elsewhere
      // on the board stay.
      if (!(y < loss_y && std::fabs(y - bottom_y) < kSameY)) continue;
      if (Item* it = child->GetComponent<Item>())
        (it->itemType == ItemType::Ball ? balls : others).push_back(it);
    }
    for (Item* it : balls) CollectLineRemovalBall(it);
    for (Item* it : others) it->Destroy2();

    // Only bricks can lose the stage here, and the test comes after the items have been settled.
    // The lowest brick is enough, since no other lies further down.
    if (brickContainer->child_count() > 0) {
      zv::Node* lowest = GetBlockChildFirst();
      if (lowest != nullptr && lowest->position().y < loss_y) {
        // Lost before the charge was booked: nothing is charged, and the flags, the blocker
        // and the carat label are put back so that the stage end is not stuck behind them.
        m_charge_linedestroy = {};
        islinedestroy_aniplay = false;
        noclickobj->SetActive(false);
        ShowCaratLabel();
        ChangeState(State::GameOver);
        co_return;
      }
    }
    co_await zv::WaitSeconds{0.005f};
  }

  // Booked once, after all rounds have passed the loss test, and saved straight afterwards so that
  // the stored balance matches the changed board.
  BookItemCharge(m_charge_linedestroy);
  SaveDataUtility::Save();
  noclickobj->SetActive(false);
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::UseItem);
  Save_StageData(false);
  // The blocker is already down, but islinedestroy_aniplay stays set for these 0.8 s, so no other
  // item can start yet.
  co_await zv::WaitSeconds{0.8f};

  islinedestroy_aniplay = false;
  co_await zv::NextFrame{};
}

zv::Routine Game::LastLineDestroyAni_AD(int /*first_lastline*/, int lastlinenum) {
  // A line number outside the board skips the destruction, while the counters and layers below are
  // still brought up to date.
  if (lastlinenum >= 0 && lastlinenum < BOARD_ROW_COUNT) {
    // The bricks are held by reference objects because a frame passes before they are hit, and
    // hitting one may remove another. One that has gone gives null and is skipped.
    std::vector<zv::Ref<Brick>> row;
    for (int col = 0; col < BOARD_COLUMN_COUNT; ++col)
      if (zv::Node* cell = m_screen_brick_array[col][lastlinenum])
        if (Brick* b = cell->GetComponent<Brick>()) row.emplace_back(b);
    co_await zv::NextFrame{};
    for (const zv::Ref<Brick>& ref : row) {
      Brick* b = ref.get();
      if (b == nullptr) continue;
      // The damage effect is for a brick that took the hit and survived it.
      if (b->Damage(Brick::kSureHit, false) && !b->IsDead()) PlayDamageEffect(b);
    }
    co_await zv::WaitSeconds{0.005f};
  }
  ChangeLayer();
  noclickobj->SetActive(false);
  currentturn_addscore = 0;
  // The counts left after this line become the new baselines, so the next comparison does not
  // count these bricks again.
  before_blockcount = blockcount;
  before_blockhpcount = blockhpcount;
  co_await zv::NextFrame{};
}

void Game::CollectLineRemovalBall(Item* item) {
  if (item == nullptr || item->node() == nullptr) return;
  // Zeroed first so that it holds only the gain of this call. The same gain is then added to each
  // ball total: with a gain of 1, a basicBallCount of 20 becomes 21 and the other totals also rise
  // by 1.
  m_addlastplusballcount = 0;
  ChangeBasicBallCount(11);
  before_ballcount += m_addlastplusballcount;
  m_beforepassballcount += m_addlastplusballcount;
  m_destroylineballcount += static_cast<float>(m_addlastplusballcount);
  basicBallCount += m_addlastplusballcount;
  UpdateUI();
  item->DesTroyAniOneFrame();
  // An item whose animation is already playing gets no second icon, though its balls have been
  // counted above.
  if (!item->_aniplay) {
    item->ChangeAniPlay();
    zv::Node* under = ballContainer->node()->parent();
    Item_Get* icon = GameUnitFactory::Instance()->CreateItem_Get(
        "Item_Ball_Get", item->node()->position(), false, under);
    if (icon != nullptr) {
      const zv::Vec3 p = icon->node()->local_position();
      // The icon starts 25 units below the item and then moves to the height of the ball line.
      icon->node()->set_local_position({p.x, p.y - 25.0f, 0.0f});
      icon->PlayAni(m_Item_Ball_Get_Line->local_position().y);
      icon->FirstBallDown(ballContainer->node()->position().x, m_Item_Ball_Get_Line->position().y);
      m_thisturn_useeffect4.push_back(icon);
    }
  }
  SetBallCountLabels(basicBallCount);
}
