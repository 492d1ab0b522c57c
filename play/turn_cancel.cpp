// The turn cancel: while a volley flies the player pays 200 carat to put the board, the score
// and the stars back to the snapshot of the turn start and play the turn again.
#include <algorithm>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/replace_arabic.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/stage_rules.h"
#include "playfield/board/board_sound.h"
#include "playfield/board/star_gauge.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/visual_effect.h"

namespace {

void ShowNode(zv::Component* c, bool on) {
  if (c != nullptr && c->node() != nullptr) c->node()->SetActive(on);
}

// Reads the node's own flag, not that of its parents, so the star count taken from it does not
// depend on whether a panel above is hidden.
bool Shown(const zv::Component* c) {
  return c != nullptr && c->node() != nullptr && c->node()->active_self();
}

}  // namespace

// Raises isballreturn before starting the routine, so a second click during the cancel falls
// through to the sound. The balance is only tested here; BallReturning takes the carat later. With
// too little carat the warning runs instead, one at a time, since WarnNeedRuby_playon holds off a
// repeat for its 2 seconds.
void Game::BallReturn() {
  if (!isballreturn && !m_leaving) {
    if (AvailableCarat() >= stage_rules::kTurnCancelPrice) {
      isballreturn = true;
      ++Account::Instance()->useReturnCounter;
      StartRoutine(BallReturning());
    } else if (!WarnNeedRuby_playon) {
      StartRoutine(BallReturning_WarnNeedRuby(zv::Localization::Get("needcarat")));
    }
  }
  PlayClickSound();
}

// Restores the turn, charges for it and hands over to the Ready state. isballreturn stays up after
// that hand-over because ProcessReady reads it to replay the old launcher and ball count; clearing
// it sooner would make the replay a fresh turn.
zv::Routine Game::BallReturning() {
  co_await zv::NextFrame{};
  Account& account = *Account::Instance();

  noclickobj->SetActive(true);
  ballresetBtn->disabled = true;
  ballreturnBtn->disabled = true;

  acceltime = 0.0f;
  isaccel = false;
  isaccelboost = false;
  StartRoutine(AccelEnd());
  // When this test fails, the speed-up in TimeManager is ended by the unconditional call after the
  // 0.2 second wait.
  if (account._StreamBG_Accel != 10.0f && firedBalls.empty()) TimeManager::Instance()->AccelEnd();

  if (VisualEffect* fx = GameUnitFactory::Instance()->CreateVisualEffect(
          "item_turncancel", {0.0f, 0.0f, -150.0f}, true, _temppanel)) {
    m_thisturn_useeffect.push_back(fx);
    fx->CheckSound();
  }

  // The faded labels fall below the 0.1 that FadeInCountLabelsIfHidden tests, so the next
  // ProcessReady fades them in again.
  if (firstFallenBall != nullptr) {
    FadeCountLabels(1.0f, 0.0f);
  }

  // Every ball flies home; the clones made in this volley go back to the pool.
  std::vector<Ball*> balls;
  // Collected into a list first, so that destroying a clone cannot disturb the child list while it
  // is walked.
  for (const auto& child : ballContainer->node()->children())
    if (Ball* b = child->GetComponent<Ball>()) balls.push_back(b);
  for (Ball* b : balls) {
    b->SetTargetPosition(before_firepos, downballcount);
    downballcount -= 1.0f;
    if (b->IsClone()) {
      // Taken out of firedBalls before the release, so that no later pass over the volley,
      // AnyBallFlying for one, meets a released clone.
      std::erase(firedBalls, b);
      b->Destroy();
    }
    std::erase(clonedBalls, b);
  }
  if ((_GameFireState != GameFireType::None || state == State::Waiting) &&
      firstFallenBall != nullptr) {
    std::erase(firedBalls, firstFallenBall);
    firstFallenBall->Destroy();
    firstFallenBall = nullptr;
  }
  for (Item_Get* icon : m_thisturn_useeffect4)
    if (icon != nullptr && icon->alive()) icon->Destroy();
  m_thisturn_useeffect4 = {};

  // The score gained in this volley is taken off before its counter is zeroed: 5200 with 700
  // gained returns to 4500. The star row below is then worked out from the reduced score.
  currentscore -= currentturn_addscore;
  addscore = 10;
  if (_gamemode != 2) UpdateScore(currentscore);
  currentturn_addscore = 0;
  // Zeroed so that ProcessReady has no bonus balls of the cancelled volley to add through its
  // m_changeairplane step, which also runs on a replay.
  playbonusballcount = 0;
  PlayServices::LogEvent("item_return");

  if (_gamemode == 0) {
    const int score = currentscore;
    if (score < 1) {
      ShowNode(stars[0], false);
      ShowNode(star_GageInner, false);
    } else {
      star_GageInner->width = static_cast<float>(StarGaugeWidth(score, first_star, second_star));
      ShowNode(star_GageInner, true);
      ShowNode(stars[0], true);
    }
    // Both limits are strict: with first_star at 3000, a score of 3000 shows one star and 3001
    // shows two.
    ShowNode(stars[1], score > first_star);
    ShowNode(stars[2], score > second_star);
    starcount = static_cast<int>(
        std::count_if(stars.begin(), stars.end(), [](zv::Sprite* s) { return Shown(s); }));
  }

  blockcount = before_blockcount;
  m_remainblock->text = std::to_string(blockcount);
  if (waitingBall != nullptr) waitingBall->node()->set_local_scale({0.0f, 0.0f, 0.0f});

  // The board goes back to the snapshot: the live units are released, then rebuilt.
  std::vector<Item*> items;
  std::vector<Brick*> bricks;
  for (zv::Node* container : {itemContainer, wallContainer, brickContainer})
    for (const auto& child : container->children()) {
      if (!child->active_self()) continue;
      if (Item* it = child->GetComponent<Item>()) items.push_back(it);
      if (Brick* b = child->GetComponent<Brick>()) bricks.push_back(b);
    }
  for (Item* it : items) it->Destroy2();
  for (Brick* b : bricks) b->Destroy2();

  GameUnitFactory& factory = *GameUnitFactory::Instance();
  const auto on_score = BrickScoreCallback();
  const auto on_range = BrickDestroyRangeCallback();
  const float loss_y = lastline_tf->position().y;
  auto make_brick = [&](const StateIn& r, zv::Node* parent) -> Brick* {
    Brick* b = factory.CreateRandomBrick(
        r.bricktype, r.hp, {r.brickpos_x, r.brickpos_y, brickPosition.z}, true, parent, on_score,
        on_range, r.multi_x, r.multi_y, r.currentline, r.reverse_onoff, false, r.before_color, true,
        false);
    if (b != nullptr) {
      // Numbers above 1 are passed on one higher: 0 and 1 stay, 2 becomes 3 and 5 becomes 6, so 2
      // itself is never passed.
      const int sprite = r.bricksprite_num > 1 ? r.bricksprite_num + 1 : r.bricksprite_num;
      b->ChangeBlock(newBLOCK_1, newBLOCK_2, newBLOCK_3, newBLOCK_4, newBLOCK_5, newBLOCK_6,
                     newBLOCK_7, newBLOCK_8, true, sprite, true, true);
    }
    return b;
  };
  const std::vector<StateIn> snapshot = saveddata_forreturn;
  for (const StateIn& r : snapshot) {
    const ItemType item = ItemTypeFromMapCode(r.bricktype);
    const zv::Vec3 at{r.brickpos_x, r.brickpos_y, 0.0f};
    if (item != ItemType::None) {
      // An extra-ball item already past the loss line is not brought back.
      if (item != ItemType::Ball || r.brickglobalpos_y > loss_y)
        factory.CreateItem(item, at, true, r.belongwall ? wallContainer : itemContainer, true);
    } else {
      make_brick(r, r.belongwall ? wallContainer : brickContainer);
    }
  }
  touchedItems.clear();

  // Charged at once; the balance is checked where it is taken.
  const int take = std::min(stage_rules::kTurnCancelPrice, std::max(account.m_myjewel, 0));
  if (take < stage_rules::kTurnCancelPrice)
    spdlog::warn("turn cancel: 200 carat owed but only {} left; took {}", account.m_myjewel, take);
  account.m_myjewel -= take;
  SaveDataUtility::Save();
  ShowCaratLabel();
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::UseItem);

  co_await zv::WaitSeconds{0.2f};
  ballresetBtn->disabled = false;
  ballreturnBtn->disabled = false;
  TimeManager::Instance()->AccelEnd();
  RefreshWarning(true, false, true, true);
  // ChangeState stops only the routine stored in stateCoroutine. This one was started by
  // BallReturn without being stored, so it runs on beside the new Ready routine.
  ChangeState(State::Ready);

  co_await zv::WaitSeconds{0.7f};
  isballplus_changepanel = isballplus;
  StartRoutine(ChangeBtnPlay2());

  co_await zv::WaitSeconds{0.5f};
  isballreturn = false;
  noclickobj->SetActive(false);
  co_await zv::NextFrame{};
}

// The message is taken by value because the routine outlives the temporary string its caller
// passes.
zv::Routine Game::BallReturning_WarnNeedRuby(std::string message) {
  WarnNeedRuby_playon = true;
  zv::Node* banner = m_warningobj != nullptr ? m_warningobj->node() : nullptr;
  if (banner != nullptr) {
    banner->SetActive(true);
    banner->set_local_position({0.0f, 0.0f, 0.0f});
  }
  if (m_warningtxt != nullptr) {
    const bool arabic = Account::Instance()->m_LastLanguage == "AR";
    if (arabic) {
      ReplaceArabic::SetRightToLeftText(*m_warningtxt, message);
    } else {
      m_warningtxt->text = message;
      m_warningtxt->direction = zv::TextDirection::Auto;
    }
    m_warningtxt->font_size = arabic ? 42 : 32;
  }
  if (m_warningobj != nullptr) m_warningobj->Play("WarningRuby");
  co_await zv::WaitSeconds{2.0f};
  WarnNeedRuby_playon = false;
  if (banner != nullptr) banner->SetActive(false);
}
