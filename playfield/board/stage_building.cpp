// A numbered stage (or a hundred-ball map) built from its map a few rows at a time: the first
// fourteen rows when the stage starts, then at every turn start the next row out of sight, a
// step of the board by one cell (or a brick pass of two to seven), and the turn-change flip.
// ChangeBlock_ stacks the units resting on wall bricks into the wall, which does not move.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/account.h"
#include "core/replace_arabic.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/board_sound.h"
#include "playfield/board/brick_pass.h"
#include "playfield/stage/item_type.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/units/brick.h"
#include "playfield/units/brick_missile_plus_manager.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/unit_animation.h"

namespace {

constexpr int kFirstBuildRows = 14;
constexpr int kRowCells = 11;
constexpr float kVisibleTopY = -86.0f;
constexpr float kLineRemovalMoveSpeed = 6400.0f;
constexpr float kArrivedDistance = 0.01f;

// Pass length 2..7 → (effect speed, ball multiplier); the multiplier is read by the turn start.
struct PassRow {
  float effect_speed;
  float ball_multiplier;
};
constexpr std::array<PassRow, 6> kBrickPass = {
    {{1.6f, 2.8f}, {1.48f, 3.22f}, {1.36f, 3.64f}, {1.24f, 4.06f}, {1.12f, 4.48f}, {1.0f, 4.9f}}};

bool Empty(const zv::Node* container) {
  return container == nullptr || container->child_count() == 0;
}

void Refresh(zv::Node* node) {
  if (node == nullptr) return;
  node->SetActive(false);
  node->SetActive(true);
}

// Moves the brick board one cell down at `speed` board units a second, a frame at a time.
zv::Routine MoveBoardOneCell(Game& g, float speed) {
  zv::Node* board = g.brickBoard;
  if (board == nullptr) co_return;
  const zv::Vec3 target = board->local_position() + zv::Vec3{0.0f, -Game::BRICK_HEIGHT, 0.0f};
  while (std::sqrt(SqLength3(target - board->local_position())) > kArrivedDistance) {
    const float dt = zv::Engine::current().time().delta;
    board->set_local_position(MoveTowards(board->local_position(), target, speed * dt));
    co_await zv::NextFrame{};
  }
  board->set_local_position(target);
}

// One board step of a turn: the warning band before and after, the step sound, the move, and
// the recolouring once the stage has started.
zv::Routine StepBoardOneCell(Game& g, float speed, bool warn_before) {
  g.RefreshWarning(true, true, false, warn_before);
  if (!g.islinedestroy_aniplay) PlayBoardEffect(SoundManager::EffectType::sound_bricks_turn);
  co_await zv::WaitSeconds{0.01f};
  co_await MoveBoardOneCell(g, speed);
  g.RefreshWarning(true, false, true, true);
  if (g.start_stage) {
    g.ChangeColorBlock(false, false, true, false);
    co_await zv::WaitSeconds{0.01f};
  }
}

void SetTitle(Game& g, const std::string& prefix, const std::string& value) {
  if (g.StageName == nullptr) return;
  const bool arabic = Account::Instance()->m_LastLanguage == "AR";
  const std::string shaped = arabic ? ReplaceArabic::ShapeForDisplay(prefix) : prefix;
  g.StageName->text = shaped + "   " + value;
  g.StageName->font_size = arabic ? 34 : 24;
}

// Does the cell count as a brick of the stage (towards the brick count and hit-point sum)?
bool CountsAsBrick(BrickType kind) {
  return kind != BrickType::None && !IsItemCode(kind) && !IsNoDamageLockedKind(kind);
}

// Collects the extra-ball items that reached the bottom row during a brick pass.
void CollectPassedBallItems(Game& g) {
  if (g.lastline_tf == nullptr || g.m_savestart_pos_col1[13] == nullptr) return;
  const float last_y = g.lastline_tf->position().y;
  const float bottom_y = g.m_savestart_pos_col1[13]->position().y;
  std::vector<Item*> items;
  for (zv::Node* container : {g.itemContainer, g.wallContainer}) {
    for (zv::Node* unit : ChildrenOf(container)) {
      Item* item = unit->GetComponent<Item>();
      if (item == nullptr || item->itemType != ItemType::Ball) continue;
      const float y = unit->position().y;
      if (y < last_y && std::fabs(y - bottom_y) < 0.0001f) items.push_back(item);
    }
  }
  for (Item* item : items) {
    g.m_addlastplusballcount = 0;
    g.ChangeBasicBallCount(11);
    g.before_ballcount += g.m_addlastplusballcount;
    g.m_beforepassballcount += g.m_addlastplusballcount;
    g.m_destroylineballcount += static_cast<float>(g.m_addlastplusballcount);
    g.basicBallCount += g.m_addlastplusballcount;
    g.UpdateUI();
    item->DesTroyAniOneFrame();
    if (item->_aniplay) continue;
    item->ChangeAniPlay();
    zv::Node* icon_parent =
        g.ballContainer != nullptr ? g.ballContainer->node()->parent() : nullptr;
    const zv::Vec3 at = item->node()->position();
    Item_Get* icon =
        GameUnitFactory::Instance()->CreateItem_Get("Item_Ball_Get", at, false, icon_parent);
    if (icon == nullptr) continue;
    icon->node()->mutable_local_position().y -= 25.0f;
    if (g.m_Item_Ball_Get_Line != nullptr) {
      icon->PlayAni(g.m_Item_Ball_Get_Line->local_position().y);
      const float x = g.ballContainer != nullptr ? g.ballContainer->node()->position().x : 0.0f;
      icon->FirstBallDown(x, g.m_Item_Ball_Get_Line->position().y);
    }
    g.m_thisturn_useeffect4.push_back(icon);
  }
}

void ShowPassEffects(Game& g, int k) {
  GameUnitFactory& factory = *GameUnitFactory::Instance();
  const float speed = kBrickPass[static_cast<size_t>(std::clamp(k, 2, 7) - 2)].effect_speed;
  if (g.ballContainer != nullptr && g.board != nullptr) {
    const zv::Vec3 from = g.ballContainer->node()->position();
    if (BrickMissilePlusManager* missile =
            factory.CreateVisualEffect_BallPlusMissile("brick_missileplus", from, false, g.board)) {
      zv::Node& n = *missile->node();
      n.set_local_position({n.local_position().x, -180.0f, -150.0f});
      n.set_position({n.position().x, from.y, 0.0f});
      unit_anim::SetClipSpeed(&n, "brick_missileplus", speed);
      unit_anim::PlayClip(&n, "brick_missileplus");
      unit_anim::SetSoundVolume(&n, SoundManager::InstanceOrNull() != nullptr &&
                                            SoundManager::InstanceOrNull()->IsEffectOn()
                                        ? 1.0f
                                        : 0.0f);
      g.m_thisturn_useeffect3.push_back(missile);
    }
  }
  PlayBoardEffect(SoundManager::EffectType::sound_brick_missileplus);
  if (g._temppanel != nullptr) {
    if (BrickMissilePlusManager* pass = factory.CreateVisualEffect_BallPlusPass(
            "brick_pass", g._temppanel->position(), false, g._temppanel)) {
      zv::Node& n = *pass->node();
      n.set_local_position({0.0f, -2000.0f, n.local_position().z});
      unit_anim::PlayClip(n.Find("brick_pass"), "brickpass");
      g.m_thisturn_useeffect3.push_back(pass);
      pass->StartPass();
    }
  }
}

}  // namespace

float BrickPassBallMultiplier(int rows) {
  if (rows < 2 || rows > 7) return 0.0f;
  return kBrickPass[static_cast<size_t>(rows - 2)].ball_multiplier;
}

// A unit made out of sight shares its place with one already there: it goes up a cell until
// it is alone.
zv::Vec2 Game::CheckCreateBlockPos(zv::Component* unit, float x, float y) {
  zv::Node* n = unit->node();
  for (;;) {
    const zv::Vec3 own = n->position();
    int same = 0;
    for (zv::Node* container : {brickContainer, itemContainer, wallContainer}) {
      for (const auto& child : container->children()) {
        const zv::Vec3 p = child->position();
        if (std::fabs(p.x - own.x) < 0.0001f && std::fabs(p.y - own.y) < 0.0001f) ++same;
      }
    }
    if (same < 2) return {x, y};
    y += 64.0f;
    n->set_local_position({x, y, 0.0f});
  }
}

zv::Routine Game::CreateStage(std::string stagenum, bool plusturn, bool linedestroy_lastline) {
  std::vector<zv::Ref<Brick>> flip;
  const bool replay = isballreturn && start_stage;

  if (!replay) {
    // 1-2. Cells of this call.
    const std::vector<StateIn>* cells = StageMapCache::Instance()->GetMap(stagenum);
    if (cells == nullptr) {
      // Without a cell list nothing can be built; report it and end instead of waiting.
      spdlog::error("stage {}: no stage map, the board cannot be built", stagenum);
      m_stage_build_failed = true;
      co_await zv::NextFrame{};
      co_return;
    }
    m_stage_build_failed = false;
    const bool first_build = !start_stage;
    const int size = static_cast<int>(cells->size());
    stage_maxcreateblockcount = size;
    int limit = 0;
    if (first_build) {
      stage_nextcreateline = kFirstBuildRows;
      limit = kFirstBuildRows * kRowCells;
    } else {
      limit = stage_lastcreateblockcount + kRowCells * stage_nextcreateline;
    }
    limit = std::min(limit, size);

    // The cells of this call: up to the limit, and no more rows than asked for.
    const int from = std::max(stage_lastcreateblockcount, 0);
    int taken = 0;
    int rows = 0;
    int previous_row = INT_MIN;
    for (int index = from; index < limit; ++index) {
      const int row = static_cast<int>((*cells)[static_cast<size_t>(index)].brickpos_y);
      if (row != previous_row) {
        if (++rows == stage_nextcreateline + 1) break;
        previous_row = row;
      }
      ++taken;
    }

    GameUnitFactory& factory = *GameUnitFactory::Instance();
    // Pools too small for this map grow now, between volleys, so every cell gets its unit.
    BoardUnitNeeds needs;
    for (int index = from; index < from + taken; ++index) {
      const BrickType kind = (*cells)[static_cast<size_t>(index)].bricktype;
      if (IsItemCode(kind)) {
        needs.AddItem(ItemTypeFromMapCode(kind));
      } else if (kind != BrickType::None) {
        needs.AddBrick(kind);
      }
    }
    factory.MakeRoomFor(needs, brickContainer);

    int failed_bricks = 0;
    int failed_hp = 0;
    const auto on_score = BrickScoreCallback();
    const auto on_range = BrickDestroyRangeCallback();
    for (int index = from; index < from + taken; ++index) {
      const StateIn& cell = (*cells)[static_cast<size_t>(index)];
      const int column = static_cast<int>(cell.brickpos_x);
      const int row = static_cast<int>(cell.brickpos_y);
      const BrickType kind = cell.bricktype;
      if (kind == BrickType::None) continue;
      const float x = BRICK_WIDTH * static_cast<float>(column) + 14.0f;
      const float y = BRICK_HEIGHT * static_cast<float>(row) - 470.0f;
      const bool visible = y <= kVisibleTopY;
      const zv::Vec3 at{x, y, brickPosition.z};
      zv::Component* unit = nullptr;
      if (IsItemCode(kind)) {
        unit = factory.CreateItem(ItemTypeFromMapCode(kind), at, true, itemContainer, visible);
      } else {
        // A locked brick that holds back the clear and is not yet in view rides with the board
        // until it comes into view (RefreshWarning then moves it into the wall, which stays
        // put); built in the wall it would stay out of sight and out of reach for good.
        zv::Node* parent = IsLockedKind(kind) && (visible || !RidesDownUntilInView(kind))
                               ? wallContainer
                               : brickContainer;
        unit = factory.CreateRandomBrick(kind, cell.hp, at, true, parent, on_score, on_range, 1, 1,
                                         static_cast<int16_t>(row + 1), false, true,
                                         {0.0f, 0.0f, 0.0f, 0.0f}, visible, false);
        if (unit == nullptr && CountsAsBrick(kind)) {
          ++failed_bricks;
          failed_hp += cell.hp;
        }
      }
      if (unit != nullptr && !visible) {
        const zv::Vec2 free = CheckCreateBlockPos(unit, x, y);
        unit->node()->set_local_position({free.x, free.y, 0.0f});
      }
    }
    stage_lastcreateblockcount += taken;

    // 3. First build: the stage's bricks and their hit points.
    if (first_build) {
      blockcount = 0;
      blockhpcount = 0;
      for (const StateIn& cell : *cells) {
        if (!CountsAsBrick(cell.bricktype)) continue;
        ++blockcount;
        blockhpcount += cell.hp;
      }
      maxblockcount = blockcount;
      Refresh(brickBoard);
      Refresh(wallContainer);
    }
    // A unit the pools could not give is not on the board: it must not hold back the clear.
    if (failed_bricks > 0) {
      spdlog::warn("stage {}: {} bricks could not be built", stagenum, failed_bricks);
      blockcount -= failed_bricks;
      maxblockcount -= failed_bricks;
      blockhpcount -= failed_hp;
    }
    if (m_remainblock != nullptr && (first_build || failed_bricks > 0))
      m_remainblock->text = std::to_string(blockcount);

    // 4. Title.
    if (_gamemode == 1) {
      SetTitle(*this, score_label_100ball_maxscore,
               std::to_string(Account::Instance()->_100ballbestscore));
    } else if (_gamemode == 0) {
      current_stage = std::atoi(stagenum.c_str());
      SetTitle(*this, score_label_normal_stage, stagenum);
    }
  }

  // 5. Wall release: what rested on wall bricks goes back to the moving board.
  for (zv::Node* unit : ChildrenOf(wallContainer)) {
    const Brick* brick = unit->GetComponent<Brick>();
    if (brick != nullptr) {
      // Locked bricks still out of sight go back too and keep coming down until in view.
      if (!IsLockedKind(brick->brickType) ||
          (RidesDownUntilInView(brick->brickType) && !unit->active_self()))
        unit->SetParent(brickContainer, true);
    } else if (unit->GetComponent<Item>() != nullptr) {
      unit->SetParent(itemContainer, true);
    }
  }

  // 6. The hundred-ball board never moves.
  if (_gamemode == 1) {
    if (!start_stage) {
      ChangeColorBlock(false, false, true, false);
      start_stage = true;
      co_return;
    }
    co_await zv::NextFrame{};
    start_stage = true;
    co_return;
  }

  // 7. Numbered stages.
  if (start_stage) ChangeColorBlock(true, false, false, false);
  if (start_stage && !isballreturn) {
    const float hidden_y = blockstartline != nullptr ? blockstartline->position().y + 0.1f : 0.0f;
    for (zv::Node* container : {brickContainer, wallContainer}) {
      for (zv::Node* unit : ChildrenOf(container)) {
        Brick* brick = unit->GetComponent<Brick>();
        if (brick == nullptr) continue;
        flip.emplace_back(brick);
        if (blockstartline != nullptr && unit->position().y >= hidden_y) {
          // Bricks still out of sight take their line's phase before the flip.
          const bool odd = (brick->currentline % 2) != 0;
          brick->changemode = odd ? m_onoff_start : !m_onoff_start;
          brick->TurnChange(false);
        }
      }
    }
  }
  if (plusturn) {
    turncount += 1;
    // The turn index counts the turns after the first: the first build leaves it at 0, so the
    // first aim has the first turn's line-removal price, ball-plus video and hints.
    if (start_stage && start_plusballcount <= 1) start_plusballcount += 1;
  }
  co_await zv::WaitSeconds{0.01f};

  // 8. The board step.
  enum class Next { End, Pass, HiddenStep, VisibleStep, Pause } next = Next::End;
  zv::Node* lowest = nullptr;
  int k = 0;
  const bool can_step = !(Empty(brickContainer) && Empty(wallContainer)) && !isballreturn &&
                        current_stage <= 19999 && _gamemode == 0 && !Empty(brickContainer);
  if (can_step) lowest = GetBlockChildFirst2(false);
  if (lowest != nullptr) {
    stage_nextcreateline = 1;
    const float y = lowest->position().y;
    for (int length = 7; length >= 2; --length) {
      const zv::Node* line = m_PassLine[static_cast<size_t>(length + 1)];
      if (line != nullptr && y >= line->position().y) {
        k = length;
        break;
      }
    }
    if (!start_stage || current_stage == 1 || current_stage == 2 ||
        !Account::Instance()->m_state_brickpass_possible)
      k = 0;
    if (!plusturn) {
      k = 0;
      _ballpass = _ballpass_create = 0;
    } else {
      _ballpass = _ballpass_create = k;
    }
    if (k >= 1) {
      next = Next::Pass;
    } else if (!lowest->active_self()) {
      if (!start_stage) {
        RefreshWarning(true, false, false, true);
        next = Next::Pause;
      } else {
        ChangeColorBlock(true, false, true, true);
        co_await zv::WaitSeconds{0.01f};
        next = Next::HiddenStep;
      }
    } else {
      if (!start_stage) {
        RefreshWarning(true, false, false, true);
        next = Next::End;
      } else {
        co_await ChangeBlock_();
        next = Next::VisibleStep;
      }
    }
  }

  const float step_speed =
      islinedestroy_aniplay ? kLineRemovalMoveSpeed : static_cast<float>(BOARD_MOVE_SPEED);
  switch (next) {
    case Next::Pass: {
      // 9. Brick pass of k rows.
      stage_nextcreateline = k;
      const float pass_speed = static_cast<float>(k) * 1.2f * 400.0f;
      ShowPassEffects(*this, k);
      ChangeColorBlock(start_stage, false, true, true);
      co_await zv::WaitSeconds{0.01f};
      while (k >= 1) {
        co_await ChangeBlock_();
        co_await zv::WaitSeconds{0.01f};
        RefreshWarning(true, true, false, true);
        co_await zv::WaitSeconds{0.01f};
        if (k == 1) PlayBoardEffect(SoundManager::EffectType::sound_bricks_turn);
        co_await MoveBoardOneCell(*this, pass_speed);
        k -= 1;
        if (k >= 1) {
          turncount += 1;
          ChangeColorBlock(start_stage, false, true, false);
        } else {
          ChangeColorBlock(false, false, true, false);
        }
        CollectPassedBallItems(*this);
        co_await zv::WaitSeconds{0.04f};
      }
      co_await zv::WaitSeconds{0.05f};
      TurnChangeAni();
      break;
    }
    case Next::HiddenStep:
      // 10. One cell, the lowest unit still out of sight.
      co_await StepBoardOneCell(*this, step_speed, true);
      if (!islinedestroy_aniplay) TurnChangeAni();
      co_await zv::WaitSeconds{islinedestroy_aniplay ? 0.03125f : 0.5f};
      break;
    case Next::VisibleStep: {
      // 10b. One cell, the lowest unit in sight.
      co_await zv::EndOfFrame{};
      ChangeColorBlock(start_stage, false, true, true);
      co_await zv::WaitSeconds{0.01f};
      const bool warn = m_LastLine1 != nullptr && lowest != nullptr &&
                        m_LastLine1->position().y < lowest->position().y;
      co_await StepBoardOneCell(*this, step_speed, warn);
      if (!islinedestroy_aniplay) TurnChangeAni();
      break;
    }
    case Next::Pause:
      // 11.
      co_await zv::WaitSeconds{islinedestroy_aniplay ? 0.03125f : 0.5f};
      break;
    case Next::End:
      break;
  }

  // 12. The turn-change flip.
  if (start_stage && !isballreturn) {
    if (!islinedestroy_aniplay || linedestroy_lastline) {
      for (const zv::Ref<Brick>& ref : flip) {
        if (Brick* brick = ref.get()) brick->TurnChange(true);
      }
    }
    m_onoff_start = !m_onoff_start;
  }
  start_stage = true;
}

zv::Routine Game::ChangeBlock_() {
  zv::Node* lowest = GetBlockChildFirst2(false);
  zv::Node* highest = GetBlockChildFirst2(true);
  if (lowest != nullptr && highest != nullptr && wallContainer != nullptr) {
    auto cut3 = [](float v) { return std::trunc(v * 1000.0f) / 1000.0f; };
    float a = lowest->position().y;
    const float top = highest->position().y;
    const float cell = movetick_y;
    while (a < top) {
      std::vector<zv::Node*> walls;
      for (zv::Node* unit : ChildrenOf(wallContainer)) {
        if (std::fabs(cut3(unit->position().y) - cut3(a)) <= 0.02f) walls.push_back(unit);
      }
      std::stable_sort(walls.begin(), walls.end(), [](const zv::Node* l, const zv::Node* r) {
        return l->position().x < r->position().x;
      });
      for (const zv::Node* wall : walls) {
        const zv::Vec3 w = wall->position();
        std::vector<zv::Node*> column;
        for (zv::Node* container : {brickContainer, itemContainer}) {
          for (zv::Node* unit : ChildrenOf(container)) {
            if (unit->position().x == w.x) column.push_back(unit);
          }
        }
        std::stable_sort(column.begin(), column.end(), [](const zv::Node* l, const zv::Node* r) {
          return l->position().y < r->position().y;
        });
        for (zv::Node* unit : column) {
          const float above = unit->position().y - w.y;
          if (above >= 0.0f && std::fabs(above - cell) <= 0.01f)
            unit->SetParent(wallContainer, true);
        }
      }
      // Guard against a zero cell height, which would never reach the top.
      if (!(cell > 0.0f)) break;
      a += cell;
    }
  }
  co_await zv::NextFrame{};
}
