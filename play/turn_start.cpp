// The turn start of the numbered stages and the hundred-ball mode: the board is built or
// stepped, items past the last line are collected, loss and clear are tested, the next
// volley's ball count is worked out and counted up on the labels, and aiming begins.
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>
#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_screens.h"
#include "playfield/stage/map_id.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"

namespace {

// The local heights of rows 0 to 6, the rows a new stage drops in.
constexpr float kDropInRows[7] = {-470.0f, -406.0f, -342.0f, -278.0f, -214.0f, -150.0f, -86.0f};
// Lies above the highest of the seven rows, so each one falls into place: row 0 by 590 units and
// row 6 by 206.
constexpr float kDropInStartY = 120.0f;

// Whether a wall brick keeps a stage from being cleared (the steel kinds 16 to 21 and the
// closed locked shutter 23 do not).
bool BlocksClear(const Brick& b) {
  const int t = static_cast<int>(b.brickType);
  return !((t >= 16 && t <= 21) || t == 23);
}

}  // namespace

// ChangeBasicBallCount reports its gain in m_addlastplusballcount, which is why that is cleared
// before the call and added after it. A numbered stage adds the gain to m_beforepassballcount as
// well, because ProcessReady may reset basicBallCount to that figure later in the same turn start
// and would lose the collected balls.
void Game::CollectPlusItem(Item& item, bool numbered) {
  m_addlastplusballcount = 0;
  ChangeBasicBallCount(11);
  basicBallCount += m_addlastplusballcount;
  if (numbered) m_beforepassballcount += m_addlastplusballcount;
  UpdateUI();
  item.DesTroyAniOneFrame();
  // Guards the flying icon only; the ball count was raised before this test.
  if (item._aniplay) return;
  item.ChangeAniPlay();
  zv::Node* under = ballContainer->node()->parent();
  Item_Get* icon = GameUnitFactory::Instance()->CreateItem_Get(
      "Item_Ball_Get", item.node()->position(), false, under);
  if (icon == nullptr) return;
  if (numbered) {
    const zv::Vec3 p = icon->node()->local_position();
    icon->node()->set_local_position({p.x, p.y - 25.0f, 0.0f});
  } else if (_gamemode == 2) {
    // The classic icon is placed from the item's board position.
    icon->node()->set_local_position(
        {item.node()->local_position().x - 334.0f,
         item.node()->local_position().y + brickBoard->local_position().y,
         item.node()->local_position().z});
  }
  icon->PlayAni(m_Item_Ball_Get_Line->local_position().y);
  icon->FirstBallDown(ballContainer->node()->position().x, m_Item_Ball_Get_Line->position().y);
  // Kept so that BallReturning can destroy an icon still in flight when the turn is cancelled.
  m_thisturn_useeffect4.push_back(icon);
}

// Lists the items strictly below the line before touching any, so that removals cannot disturb the
// walk; one exactly on the line stays. Ball items are collected in either case, remove_others
// releases the other kinds, and remove_all_after then calls Destroy on the whole list, ball items
// included.
void Game::CollectItemsPastLastLine(bool remove_others, bool remove_all_after) {
  const float line = lastline_tf->position().y;
  std::vector<Item*> below;
  for (const auto& child : itemContainer->children())
    if (Item* it = child->GetComponent<Item>(); it != nullptr && child->position().y < line)
      below.push_back(it);
  std::vector<Item*> others;
  for (Item* it : below) {
    if (it->itemType == ItemType::Ball) {
      CollectPlusItem(*it, _gamemode == 0);
    } else if (remove_others) {
      others.push_back(it);
    }
  }
  for (Item* it : others) it->Destroy2();
  if (remove_all_after)
    for (Item* it : below) it->Destroy();
}

// Looks at one node, the one GetBlockChildFirst picks, and tests the child count of brickContainer
// alone, so an empty container is no loss whatever the wall still holds.
bool Game::BrickPastLastLine() {
  if (brickContainer->child_count() == 0) return false;
  zv::Node* lowest = GetBlockChildFirst();
  return lowest != nullptr && lowest->position().y < lastline_tf->position().y;
}

// Sorts the active units by row, notes each one's resting height and lifts it to kDropInStartY
// before DropIn starts.
void Game::SetUpDropIn() {
  std::vector<Cstartblockanditem>* groups[] = {&m_startblockanditem_1, &m_startblockanditem_2,
                                               &m_startblockanditem_3, &m_startblockanditem_4,
                                               &m_startblockanditem_5, &m_startblockanditem_6,
                                               &m_startblockanditem_7};
  auto take = [&](zv::Node& unit, int blocktype) {
    if (!unit.active_in_hierarchy()) return;
    for (int g = 0; g < 7; ++g) {
      // The match is exact, so a unit between rows, say at -300, joins no group and keeps its
      // place.
      if (unit.local_position().y != kDropInRows[g]) continue;
      groups[g]->emplace_back(zv::Ref<zv::Node>(&unit), unit.local_position().y, blocktype);
      unit.mutable_local_position().y = kDropInStartY;
      return;
    }
  };
  for (const auto& child : brickContainer->children()) take(*child, 1);
  for (const auto& child : itemContainer->children()) take(*child, 2);
  for (const auto& child : wallContainer->children())
    take(*child, child->GetComponent<Brick>() != nullptr ? 1 : 2);
  m_startblockanditem_starttime = 0.0f;
  m_startblockanditem_start = true;
  StartRoutine(DropIn());
}

// Puts back what NoteTurnStartBalls recorded at the start of the cancelled turn: position,
// rotation and ball count.
void Game::ReplayLauncherAfterCancel() {
  for (zv::Node* n : {character->node(), ballContainer->node()}) n->set_position(before_firepos);
  if (dummyBall != nullptr) {
    dummyBall->node()->set_position(before_firepos);
    const zv::Node* parent = dummyBall->node()->parent();
    // The recorded angle is a world angle, so the parent's is taken off: 30 under a parent turned
    // by 10 gives a local 20.
    dummyBall->node()->set_local_rotation(before_firerot -
                                          (parent != nullptr ? parent->rotation() : 0.0f));
  }
  basicBallCount = before_ballcount;
  if (const std::optional<int> size = BallSpriteSize(BallSizeClass(m_defaultballsize))) {
    for (Ball* b : {dummyBall, refelctBall}) {
      if (b == nullptr) continue;
      if (zv::Sprite* s = b->m_sprite.get()) s->width = s->height = static_cast<float>(*size);
      b->node()->set_local_scale({1.0f, 1.0f, 1.0f});
    }
  }
  const float cx = character->node()->local_position().x;
  ballCountText_L->node()->SetActive(cx >= 275.0f);
  ballCountText_R->node()->SetActive(cx < 275.0f);
  ballCountObj_R->mutable_local_position().x = cx;
  ballCountObj_L->mutable_local_position().x = cx;
}

// Must run before ProcessReady works out the volley, as before_ballcount is to hold the count
// without pass, bought or line-removal balls.
void Game::NoteTurnStartBalls() {
  before_ballcount = basicBallCount;
  if (dummyBall != nullptr) {
    const zv::Vec3 p = dummyBall->node()->position();
    before_firepos = {p.x, p.y, 0.0f};
    before_firerot = dummyBall->node()->rotation();
  }
}

void Game::FadeInCountLabelsIfHidden() {
  if (changeairplane_tweenalpha_R->value() >= 0.1f && changeairplane_tweenalpha_L->value() >= 0.1f)
    return;
  FadeCountLabels(0.0f, 1.0f);
}

void Game::FadeCountLabels(float from, float to) {
  for (zv::TweenAlpha* t : {changeairplane_tweenalpha_R, changeairplane_tweenalpha_L}) {
    if (t == nullptr) continue;
    t->from = from;
    t->to = to;
    t->PlayForward();
    t->ResetToBeginning();
  }
}

// Counts from the shown number to basicBallCount in a third of a second. ballcountspeed holds
// elapsed seconds, seeded by ProcessReady with one frame. From 10 to 40 at 0.125 s, t is 0.375 and
// the label reads 21, as 21.25 is cut. At t = 1 the target is reached, which ends the loop.
zv::Routine Game::CountUpBallLabels() {
  const int start = m_ball_count_shown;
  if (m_playstart_ani_state != StartStep::None || m_viewvideo_end) co_return;
  for (;;) {
    ballcountspeed += zv::Engine::current().time().delta;
    const float t = std::min(1.0f, std::max(0.0f, 3.0f * ballcountspeed));
    const int shown = static_cast<int>(static_cast<float>(start) +
                                       static_cast<float>(basicBallCount - start) * t);
    SetBallCountLabels(shown);
    if (shown == basicBallCount) break;
    co_await zv::NextFrame{};
  }
  SetBallCountLabels(basicBallCount);
}

void Game::ReArmItemButtons(bool classic) {
  isresetclick = false;
  if (m_buyball_count == 0) {
    if (!classic) isballplus = false;
    ballplus_img->set_alpha(1.0f);
    ballplus_tscale->set_enabled(true);
  } else {
    // A replayed turn skips the reset of m_buyball_count in ProcessReady, so a purchase made for
    // the cancelled turn still counts and its button stays spent.
    isballplus = true;
    ballplus_img->set_alpha(100.0f / 255.0f);
    ballplus_tscale->set_enabled(false);
  }
  // ProcessReady reads isthunder in its clear test, so it can be cleared only after that.
  isthunder = false;
  islinedestroy_aniplay = false;
  // Elsewhere ProcessReady clears this flag, for a new turn only, so a replay keeps the line
  // removal marked as used.
  if (classic) islinedestroy = false;
  ballthunderbtn->disabled = false;
  ballplusbtn->disabled = false;
  ballplusbtn_ad->disabled = false;
  linedestroy_btn->disabled = classic;  // the classic mode has no line removal
  touchgroundcount = 0;
  acceltime = 0.0f;
  arrivedballcount = 0;
  playbonusballcount = 0;
  isaccel = false;
  isaccelboost = false;
}

bool Game::AnyBallFlying() const {
  for (const Ball* b : firedBalls) {
    const BallState s = b->State();
    if (s == BallState::MovingStart || s == BallState::Moving || s == BallState::Sliding ||
        s == BallState::Sliding_Reset || s == BallState::MovingForceStop)
      return true;
  }
  return false;
}

void Game::HandOverToAiming(bool classic) {
  StartRoutine(AccelEnd());
  if (!classic) {
    for (zv::TweenScale* t : {ballresetBtn_scale, ballresetBtn_scale2}) {
      t->set_enabled(false);
      t->node()->set_local_scale({1.0f, 1.0f, 1.0f});
    }
  }
  if (Account::Instance()->_StreamBG_Accel != 10.0f && !AnyBallFlying())
    TimeManager::Instance()->AccelEnd();
  ischangebtnplay_2to1 = false;
  ballresetBtn->disabled = false;
  ballreturnBtn->disabled = false;
  if (m_playstart_ani_state == StartStep::None && !m_viewvideo_end) isjustwait = false;
  if (!classic) {
    if (_gamemode == 0 && _fingerobj_return_state) Check_Finger_ReturnAni(false);
    screenblockcount = 0;
    for (const auto& child : brickContainer->children())
      if (child->active_in_hierarchy()) ++screenblockcount;
  }
}

// Loss, clear and the end of the hundred-ball play are decided before the board is recorded, so a
// finished play leaves no new turn record. A turn replayed after a cancel takes the same path but
// keeps its bought balls, pass multiple and turn-start counts.
zv::Routine Game::ProcessReady() {
  const bool numbered = _gamemode == 0;
  Account& account = *Account::Instance();
  co_await zv::NextFrame{};
  co_await zv::WaitSeconds{0.05f};
  ChangePanelStopMode();

  if (numbered) {
    if (account.select_stagenum >= 1)
      co_await CreateStage(std::to_string(account.select_stagenum), true, false);
  } else {
    co_await CreateStage(*HundredBallMapId(_100ballstage), true, false);
  }
  if (m_stage_build_failed) {
    BoardCannotBeBuilt();
    co_return;
  }
  // The pass multiple lasts one turn: 10 balls raised to 28 are 10 again here. On a replay the
  // flag stays up, because the multiplied count still belongs to the same turn.
  if (numbered && m_passballison) {
    basicBallCount = m_beforepassballcount;
    if (!isballreturn) m_passballison = false;
  }

  CollectItemsPastLastLine(numbered, false);

  if (numbered && BrickPastLastLine()) {
    ChangeState(State::GameOver);
    co_return;
  }
  ChangeLayer();
  if (numbered && brickContainer->child_count() == 0) {
    bool wall_holds = false;
    for (const auto& child : wallContainer->children())
      if (const Brick* b = child->GetComponent<Brick>(); b != nullptr && BlocksClear(*b))
        wall_holds = true;
    if (!wall_holds && !isthunder) {
      ChangeState(State::GameClear);
      co_return;
    }
  }
  if (_gamemode == 1) {
    if (_100ballcount == 1) {
      if (!isballreturn) {
        ChangeState(State::GameClear);
        co_return;
      }
    } else {
      ++_100ballcount;
    }
  }

  // Taken before SetUpDropIn lifts the units to 120, so the rows are recorded at their resting
  // heights. The stage record is skipped on the first turn and on a replay.
  save_current_blockstate();
  if (numbered && !isballreturn && m_startblockanditem_start_check) Save_StageData(true);
  if (numbered && !m_startblockanditem_start_check) {
    m_startblockanditem_start_check = true;
    SetUpDropIn();
  }

  if (isballreturn) {
    ReplayLauncherAfterCancel();
    blockcount = before_blockcount;
    blockhpcount = before_blockhpcount;
    m_remainblock->text = std::to_string(blockcount);
  } else {
    // Balls bought for the last volley do not carry over, so the count goes back to the one
    // without them.
    if (isballplus) {
      basicBallCount =
          m_passballison ? static_cast<int>(std::floor(m_passballcount)) : m_beforepassballcount;
      m_buyball_count = 0;
    }
    // Bonus balls are added here or in the m_changeairplane step below, not in both; each zeroes
    // the counter after adding it.
    if (playbonusballcount > 0 && !m_changeairplane) {
      basicBallCount += playbonusballcount;
      m_sum_playbonusballcount += playbonusballcount;
      playbonusballcount = 0;
    }
    islinedestroy = false;
    ShowLineRemovalUsed(false);
    if (start_plusballcount == 0) {
      linedestroy_carat_sprite->sprite_name = "zentro_ingame_icon_item_carat_100";
      linedestroy_sprite->sprite_name = "zentro_ingame_lineremove_20";
    } else if (start_plusballcount == 1) {
      linedestroy_carat_sprite->sprite_name = "zentro_ingame_icon_item_carat";
      linedestroy_sprite->sprite_name = "zentro_ingame_lineremove_30";
    }
    m_destroylineballcount = 0.0f;
  }
  if (m_changeairplane) {
    basicBallCount += playbonusballcount;
    m_sum_playbonusballcount += playbonusballcount;
    playbonusballcount = 0;
    m_changeairplane = false;
  }
  // A replay keeps the earlier m_passballcount, which may already hold a pass multiple.
  if (!isballreturn) m_passballcount = static_cast<float>(basicBallCount);
  // With 11 balls and a pass of two rows m_passballcount becomes 30.8, while m_beforepassballcount
  // keeps 11 for the next turn. Clearing _ballpass afterwards stops a second multiplication.
  if (_ballpass >= 1) {
    static constexpr float kPassFactor[8] = {1.0f, 1.0f, 2.8f, 3.22f, 3.64f, 4.06f, 4.48f, 4.9f};
    m_beforepassballcount = basicBallCount;
    if (_ballpass >= 2 && _ballpass <= 7)
      m_passballcount = kPassFactor[_ballpass] * static_cast<float>(basicBallCount);
    _ballpass = 0;
    m_passballison = true;
  }
  NoteTurnStartBalls();
  // The fraction is dropped only from the sum: 30.8 with 10 bought balls gives 40.
  basicBallCount = static_cast<int>(
      std::floor(m_destroylineballcount + m_passballcount + static_cast<float>(m_buyball_count)));
  CalCulateFireBallCount();
  ChangeBallSize();
  FadeInCountLabelsIfHidden();
  before_blockcount = blockcount;
  before_blockhpcount = blockhpcount;
  ballcountspeed = zv::Engine::current().time().delta;
  co_await zv::WaitSeconds{0.3f};
  co_await CountUpBallLabels();

  ReArmItemButtons(false);

  if (m_passballison && !account.m_showBrickPass) {
    co_await zv::WaitSeconds{0.1f};
    // Marked and saved before the popup opens, so the introduction comes once even if play ends
    // while it shows.
    account.m_showBrickPass = true;
    SaveDataUtility::Save();
    const auto& open = CurrentPlayScreens().open_brick_pass_intro;
    if (BrickPassIntroScreen* popup = open ? open() : nullptr) {
      ispassnavipopupopen = true;
      ChangePanelStopMode();
      // The callback holds a Ref instead of a raw pointer, so an answer after this Game is gone
      // does nothing. The loop below waits for it to lower the flag.
      zv::Ref<Game> self(this);
      popup->SetCallback([self](MessageBox::ResultType) {
        if (Game* g = self.get()) g->ispassnavipopupopen = false;
      });
      while (ispassnavipopupopen) co_await zv::NextFrame{};
    }
  }

  HandOverToAiming(false);
  ChangeState(State::Control);
}

void Game::BoardCannotBeBuilt() {
  RefuseStage("stage " + std::to_string(Account::Instance()->select_stagenum) + " cannot be built");
}
