// The resume of an unfinished numbered stage before the first frame: the counters, the launcher
// and the board come back from the record, and the turn goes straight to aiming. The record is
// checked first (stage_record_check.h); one that fails is erased and the stage starts afresh.
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/replace_arabic.h"
#include "core/save_data_utility.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/stage_record_check.h"
#include "play/stage_rules.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"

namespace {

// How far a resumed unit may be pushed up off a unit sharing its place.
constexpr int kMaxPlacementSteps = 32;
// Hidden rows above the board: the stage is built at most this far ahead.
constexpr float kRowsAboveBoard = 24.0f;

// A null component is skipped, so callers need no test of their own for a widget that is absent.
void ShowNode(zv::Component* c, bool on) {
  if (c != nullptr && c->node() != nullptr) c->node()->SetActive(on);
}

bool Shown(const zv::Component* c) {
  return c != nullptr && c->node() != nullptr && c->node()->active_self();
}

// Rounds to hundredths, so that a stored height such as -86.004 becomes exactly -86 and the
// equality test in the resume can match it.
float RoundHalfEven2(float y) {
  return static_cast<float>(std::nearbyint(static_cast<double>(y) * 100.0) / 100.0);
}

}  // namespace

// Works in two phases. Everything that can refuse the record runs first, before any counter
// changes, so a false result leaves the game ready for a fresh start. After that the order
// matters: counters, then the widgets that show them, then the board height, the units, and last
// the steps that walk over the finished board.
bool Game::ResumeUnfinishedStage() {
  Account& account = *Account::Instance();
  if (!account.m_loadstage_data) return false;
  const Save_Stage R = *account.m_loadstage_data;

  // The limits carry the stage selected now, so a record of another stage is refused here even if
  // it passed in the lobby.
  std::string why = CheckStageRecord(R, LimitsOfStage(R.stagenum, account.select_stagenum));

  // Every unit must land inside the board or in the hidden rows above it.
  if (why.empty()) {
    const float saved_board_y = brickBoard->local_position().y;
    // Positions are tested with the board at its recorded height. The old height is put back after
    // the loop, so a refused record leaves the board where it was.
    brickBoard->mutable_local_position().y = R.BirckBoard_Y;
    // The height of one row in world units, with a fixed fallback when the board corners do not
    // span a height.
    const float cell = boardRightTop.y > boardLeftBottom.y
                           ? (boardRightTop.y - boardLeftBottom.y) / BOARD_ROW_COUNT
                           : 0.1f;
    for (size_t i = 0; i < R.objectlist.size() && why.empty(); ++i) {
      const Save_Stage_Object& o = R.objectlist[i];
      if (o.IsBlockOrItem != 1 && o.IsBlockOrItem != 2) continue;
      zv::Node* parent = o.IsWall               ? wallContainer
                         : o.IsBlockOrItem == 2 ? itemContainer
                                                : brickContainer;
      const zv::Vec3 w = parent->TransformPoint({o.X, o.Y, 0.0f});
      // The margins are one cell at each side, two below and 24 above. With a cell of 0.1 a unit
      // may lie 0.2 under the bottom edge and 2.4 over the top.
      if (w.x < boardLeftBottom.x - cell || w.x > boardRightTop.x + cell ||
          w.y < boardLeftBottom.y - 2.0f * cell || w.y > boardRightTop.y + kRowsAboveBoard * cell)
        why = "object " + std::to_string(i) + " lies outside the board";
    }
    brickBoard->mutable_local_position().y = saved_board_y;
  }

  if (!why.empty()) {
    spdlog::warn("the unfinished-stage record is refused and erased: {}", why);
    account.m_loadstage_success = false;
    // Both the loaded copy and the stored record go, so a later call finds nothing to resume.
    account.m_loadstage_data.reset();
    SaveDataUtility::Save_Stage_Clean();
    return false;
  }

  PlayServices::LogEvent("lobbycontinue_complete");
  start_stage = true;
  m_startblockanditem_start_check = true;

  const bool arabic = account.m_LastLanguage == "AR";
  const std::string title = score_label_normal_stage + "   " + std::to_string(R.stagenum);
  if (arabic) {
    ReplaceArabic::SetRightToLeftText(*StageName, title);
  } else {
    StageName->text = title;
  }
  StageName->font_size = arabic ? 34 : 24;
  current_stage = R.stagenum;
  currentscore = R.stage_score;
  UpdateScore(currentscore);

  isballplus = R.isballplus;
  islinedestroy = R.islinedestroy;
  start_plusballcount = R.start_plusballcount;
  // The character, the ball container and both count labels share one x, which keeps the labels
  // beside the launcher.
  for (zv::Node* n : {character->node(), ballContainer->node(), ballCountObj_R, ballCountObj_L})
    n->mutable_local_position().x = R.Dummy_X;

  // Holds the plain ball count for now, because the pass arithmetic below starts from it; the
  // final count with pass and bought balls replaces it further down.
  basicBallCount = R.before_ballcount;
  _ballpass = R.ispassball;
  m_passballcount = static_cast<float>(basicBallCount);
  m_buyball_count = R.m_buyball_count;
  m_beforepassballcount = R.m_beforepassballcount;
  m_passballison = R.m_passballison;
  // An active level recomputes the pass count from the plain count and ignores the recorded one.
  // Level 1 keeps the plain count; level 2 turns 50 balls into 2.8 × 50 = 140.
  if (_ballpass >= 1) {
    m_beforepassballcount = basicBallCount;
    if (_ballpass >= 2 && _ballpass <= 7)
      m_passballcount = stage_rules::PassMultiplier(_ballpass) * static_cast<float>(basicBallCount);
    m_passballison = true;
  } else if (m_passballison) {
    // With the pass on but no level recorded, the multiplier cannot be looked up, so the recorded
    // pass count is taken as it is.
    m_beforepassballcount = basicBallCount;
    m_passballcount = R.m_passballcount;
  }
  before_ballcount = R.before_ballcount;
  if (dummyBall != nullptr) {
    const zv::Vec3 p = dummyBall->node()->position();
    before_firepos = {p.x, p.y, 0.0f};
    before_firerot = dummyBall->node()->rotation();
  }
  // The fraction is dropped only after the bought balls are added: 7 balls at level 2 give 19.6,
  // and with 5 bought 24.6, so 24 balls. Without a pass this is the plain count plus the bought
  // balls.
  basicBallCount =
      static_cast<int>(std::floor(m_passballcount + static_cast<float>(m_buyball_count)));

  // These helpers read what was restored above: the gauge needs currentscore, and the buttons need
  // start_plusballcount, isballplus and m_buyball_count.
  Change_ContinueStageStart_Star();
  Change_ContinueStageStart_Bottom();
  CalCulateFireBallCount();
  ChangeBallSize();

  const float x = character->node()->local_position().x;
  // Just one label shows: the right one while x is below 250, the left one from 250 on.
  ShowNode(ballCountText_R, x < 250.0f);
  ShowNode(ballCountText_L, !(x < 250.0f));
  ballCountObj_R->mutable_local_position().x = x;
  ballCountObj_L->mutable_local_position().x = x;
  SetBallCountLabels(basicBallCount);

  stage_lastcreateblockcount = R.stage_lastcreateblockcount;
  stage_nextcreateline = R.stage_nextcreateline;
  stage_maxcreateblockcount = R.stage_maxcreateblockcount;
  brickBoard->mutable_local_position().y = R.BirckBoard_Y;
  m_screen_brick_array = {};

  GameUnitFactory& factory = *GameUnitFactory::Instance();
  // The units are counted by type in a pass of their own, so the factory can make room before the
  // first one is created.
  BoardUnitNeeds needs;
  for (const Save_Stage_Object& o : R.objectlist) {
    if (o.IsBlockOrItem == 2) needs.AddItem(static_cast<ItemType>(o.BrickOrItemType));
    if (o.IsBlockOrItem == 1) needs.AddBrick(static_cast<BrickType>(o.BrickOrItemType));
  }
  factory.MakeRoomFor(needs, brickContainer);
  const auto on_score = BrickScoreCallback();
  const auto on_range = BrickDestroyRangeCallback();
  const float marker_y =
      m_savestart_pos_1[1] != nullptr ? m_savestart_pos_1[1]->local_position().y : 0.0f;
  for (const Save_Stage_Object& o : R.objectlist) {
    const float y2 = RoundHalfEven2(o.Y);
    const zv::Vec3 at{o.X, o.Y, 0.0f};
    zv::Component* unit = nullptr;
    if (o.IsBlockOrItem == 2) {
      // The height -86 divides the board for items and bricks alike; the last argument is true for
      // an item at or below it.
      unit = factory.CreateItem(static_cast<ItemType>(o.BrickOrItemType), at, true,
                                o.IsWall ? wallContainer : itemContainer, y2 <= -86.0f);
    } else if (o.IsBlockOrItem == 1) {
      int16_t line = 1;
      bool active = true;
      if (y2 > -86.0f) {
        // A brick above -86 starts inactive, with its line counted in cells of 64 from the marker.
        // With the marker at 0 a brick at 128 gets 2 + 12 = 14; the cast cuts toward zero, so -32
        // still gives 12.
        line = static_cast<int16_t>(static_cast<int>((o.Y - marker_y) / 64.0f) + 12);
        active = false;
      } else if (y2 == -86.0f) {
        line = 7;
      }
      unit = factory.CreateRandomBrick(static_cast<BrickType>(o.BrickOrItemType), o.BlockHP, at,
                                       true, o.IsWall ? wallContainer : brickContainer, on_score,
                                       on_range, 1, 1, line, o.reverse_onoff, true,
                                       zv::Color{0, 0, 0, 0}, active, false);
    }
    // Destroyed bricks, kind 3, create no unit and end here.
    if (unit == nullptr) continue;
    // A unit sharing its place with another moves up a cell at a time, a bounded number of
    // times (the record was checked for stacks).
    zv::Node* n = unit->node();
    float y = o.Y;
    // The count includes the unit itself, so 1 means it is alone. All three containers are
    // searched, so a brick also gives way to an item or a wall unit. Three units at -86 end at
    // -86, -22 and 42. After the last step the unit stays where it is without another test.
    for (int step = 0; step < kMaxPlacementSteps; ++step) {
      const zv::Vec3 own = n->position();
      int same = 0;
      for (zv::Node* container : {brickContainer, itemContainer, wallContainer})
        for (const auto& child : container->children()) {
          const zv::Vec3 p = child->position();
          if (std::fabs(p.x - own.x) < 0.0001f && std::fabs(p.y - own.y) < 0.0001f) ++same;
        }
      if (same < 2) break;
      y += 64.0f;
      n->set_local_position({o.X, y, 0.0f});
    }
    n->set_local_position({o.X, y, 0.0f});
  }

  // Needs the bricks in their containers, so it cannot move above the creation loop.
  Change_ContinueStageStart_TurnChange();
  // The recorded counts are set after the units are created, so they stand whatever the creation
  // did to the counters.
  blockcount = R.remainblockcount;
  before_blockcount = R.before_blockcount;
  m_remainblock->text = std::to_string(blockcount);
  continue_count = R.continue_count;

  RefreshWarning(true, false, false, true);
  ChangeColorBlock(true, false, true, false);
  ResetClosedTurnChanges();

  // The block state is saved once the board is complete and before aiming begins.
  save_current_blockstate();
  ChangeState(State::Control);
  return true;
}

// The gauge has two slopes: 0 to 210 up to first_star, then 210 to 330 up to second_star, and it
// stays at 330 beyond. With thresholds 840 and 1800 a score of 420 gives 105 and 1320 gives 270. A
// score of zero leaves gauge and stars untouched.
void Game::Change_ContinueStageStart_Star() {
  if (currentscore <= 0) return;
  int width = 330;
  if (currentscore <= first_star) {
    width = static_cast<int>(210.0f / static_cast<float>(first_star) *
                             static_cast<float>(currentscore));
  } else if (currentscore < second_star) {
    width = static_cast<int>(210.0f + 120.0f / static_cast<float>(second_star - first_star) *
                                          static_cast<float>(currentscore - first_star));
  }
  star_GageInner->width = static_cast<float>(width);
  ShowNode(star_GageInner, true);
  if (!Shown(stars[0])) {
    ShowNode(stars[0], true);
    starcount = 1;
  }
  // The comparison is strict, so a score equal to the threshold does not show the star yet.
  // starcount changes only along with a star that was still hidden.
  if (currentscore > first_star && !Shown(stars[1])) {
    ShowNode(stars[1], true);
    starcount = 2;
  }
  if (currentscore > second_star && !Shown(stars[2])) {
    ShowNode(stars[2], true);
    starcount = 3;
  }
}

void Game::Change_ContinueStageStart_Bottom() {
  const Account& account = *Account::Instance();
  const int p = start_plusballcount;
  // Only turn indexes 0 and 1 offer line removal; the ad layout below may still change the
  // button's visibility.
  if (p == 0 || p == 1) {
    SetLineDestroyButton(p);
  } else {
    ShowNode(linedestroy_btn, false);
  }
  auto live = [](zv::Sprite* img, zv::Tweener* tween, bool on) {
    if (img != nullptr) img->set_alpha(on ? 1.0f : kGreyAlpha);
    if (tween != nullptr) tween->set_enabled(on);
  };
  // Save_StageData writes 0 bought balls when isturnon is set. Such a record gives false here, and
  // isballplus is then cleared and the ball button stays live.
  const bool bought = isballplus && m_buyball_count > 0;
  if ((p == 0 || p == 1) && m_thisstage_adload) {
    ShowNode(ballplusbtn, false);
    ShowNode(ballthunderbtn, false);
    if (ballplus_ad != nullptr) ballplus_ad->SetActive(true);
    // Overrides the choice made above: in the ad layout line removal shows only in mode 0 and
    // beyond stage 40.
    const bool offered = _gamemode == 0 && account.select_stagenum > 40;
    ShowNode(linedestroy_btn, offered);
    if (offered) {
      ShowLineRemovalUsed(islinedestroy);
    }
    if (bought) {
      if (ballplus_ani_ad != nullptr) ballplus_ani_ad->SetActive(false);
      live(ballplus_ad_img, ballplus_ad_tscale, false);
    } else {
      isballplus = false;
      if (ballplus_ani_ad != nullptr) ballplus_ani_ad->SetActive(true);
      live(ballplus_ad_img, ballplus_ad_tscale, true);
    }
  } else {
    ShowNode(ballplusbtn, true);
    ShowNode(ballthunderbtn, true);
    if (ballplus_ad != nullptr) ballplus_ad->SetActive(false);
    if (bought) {
      live(ballplus_img, ballplus_tscale, false);
    } else {
      isballplus = false;
      live(ballplus_img, ballplus_tscale, true);
    }
  }
}

// Lets each brick on the board and in the walls restore its own turn-change look; items have no
// Brick component and are passed over.
void Game::Change_ContinueStageStart_TurnChange() {
  for (zv::Node* container : {brickContainer, wallContainer})
    for (const auto& child : container->children())
      if (Brick* b = child->GetComponent<Brick>()) b->TurnChange_Change_ContinueStageStart();
}
