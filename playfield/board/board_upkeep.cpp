// Keeping the board presentable between and during turns: units shown as they come into view,
// the danger warning, the colour tiers, the per-turn animation, the drop-in step, the wall
// layer and the lowest and highest units.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/engine/node.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/board_sound.h"
#include "playfield/board/brick_pass.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"

namespace {

constexpr float kWarningSoundPeriod = 3.6f;
constexpr int kWallLayer = 9;
constexpr float kDropStep = 32.0f;

// Both ends belong to the range: 11 and 20 are skipped by TurnChangeAni, 10 and 21 are not.
bool IsLockedNoTurnKind(BrickType t) {
  const int v = ToInt(t);
  return v >= 11 && v <= 20;
}

// Sounds at once, then after each wait, and has no end of its own: HideWarning stops it through
// the handle that ShowWarning stored.
zv::Routine RepeatWarningSound(Game& game) {
  for (;;) {
    game.PlayWarningSound();
    co_await zv::WaitSeconds{kWarningSoundPeriod};
  }
}

// The marker's own active flag is the record of whether the warning is on. ShowWarning and
// HideWarning both test it first, so repeated refreshes neither start a second sound routine nor
// restart the running one.
bool WarningShown(const Game& g) {
  return g.WarningPosition != nullptr && g.WarningPosition->active_self();
}

void HideWarning(Game& g) {
  if (!WarningShown(g)) return;
  g.WarningPosition->SetActive(false);
  if (g.m_warning_sound_routine != 0) g.StopRoutine(g.m_warning_sound_routine);
  // Zero stands for no routine, so a stopped handle is never stopped again.
  g.m_warning_sound_routine = 0;
}

void ShowWarning(Game& g) {
  if (g.WarningPosition == nullptr || WarningShown(g)) return;
  g.WarningPosition->SetActive(true);
  g.m_warning_sound_routine = g.StartRoutine(RepeatWarningSound(g));
}

void Reveal(zv::Node* unit) {
  unit->SetActive(true);
  if (Brick* b = unit->GetComponent<Brick>()) {
    b->StartAppearAni();
  } else if (Item* i = unit->GetComponent<Item>()) {
    i->StartAppearAni();
  }
}

void HideAbove(zv::Node* unit) {
  if (Brick* b = unit->GetComponent<Brick>()) b->DisAppear();
  if (Item* i = unit->GetComponent<Item>()) i->DisAppear();
  unit->SetActive(false);
}

}  // namespace

// With _check false this only takes the warning down and leaves the units alone. Otherwise it
// first shows or hides units against blockstartline, unless onlysound is set, and then decides the
// warning from the lowest brick. That order matters, because the first part can move bricks into
// the wall container, where GetBlockChildFirst ignores locked ones.
void Game::RefreshWarning(bool _check, bool addcheck, bool onlysound, bool warningonoff) {
  if (!_check) {
    HideWarning(*this);
    return;
  }
  if (!onlysound && blockstartline != nullptr) {
    // addcheck lifts the line by 0.1, so a unit resting a little above it still counts as in view.
    const float top = blockstartline->position().y + (addcheck ? 0.1f : 0.0f);
    std::vector<zv::Node*> reveal;
    for (zv::Node* unit : ChildrenOf(brickContainer)) {
      if (unit->position().y > top) {
        HideAbove(unit);
      } else if (!unit->active_self()) {
        reveal.push_back(unit);
      }
    }
    for (zv::Node* unit : ChildrenOf(itemContainer)) {
      if (unit->position().y > top) {
        HideAbove(unit);
      } else if (!unit->active_self()) {
        reveal.push_back(unit);
      }
    }
    // Locked bricks come into view like the others; left hidden, they could never be hit
    // while the clear still waits for them.
    for (zv::Node* unit : ChildrenOf(wallContainer)) {
      if (unit->position().y > top) {
        HideAbove(unit);
      } else if (!unit->active_self()) {
        reveal.push_back(unit);
      }
    }
    // Runs after all three containers are sorted and before the pass below, which takes only
    // active bricks; a brick revealed by this refresh can therefore join the wall in the same
    // call.
    for (zv::Node* unit : reveal) Reveal(unit);
    // A locked brick that came down out of sight stops once it is in view: it joins the wall.
    const float in_view = blockstartline->position().y;
    for (zv::Node* unit : ChildrenOf(brickContainer)) {
      const Brick* b = unit->GetComponent<Brick>();
      if (b != nullptr && RidesDownUntilInView(b->brickType) && unit->active_self() &&
          unit->position().y <= in_view && wallContainer != nullptr)
        unit->SetParent(wallContainer, true);
    }
  }
  // The warning needs at least one unit in the brick container; bricks in the wall container alone
  // do not raise it, although GetBlockChildFirst would consider them.
  if (warningonoff && brickContainer != nullptr && brickContainer->child_count() > 0 &&
      warningline_tf != nullptr && lastline_tf != nullptr) {
    const zv::Node* lowest = GetBlockChildFirst();
    if (lowest != nullptr) {
      const float y = lowest->position().y;
      // Both bounds are exclusive: a lowest brick on either line, or already below lastline_tf,
      // falls through to HideWarning.
      if (y < warningline_tf->position().y && y > lastline_tf->position().y) {
        ShowWarning(*this);
        return;
      }
    }
  }
  HideWarning(*this);
}

void Game::PlayWarningSound() {
  PlayBoardEffect(SoundManager::EffectType::sound_warning);
}

// Spreads eight thresholds over the hit points of the bricks up to a line limit and hands them to
// the bricks to recolour. The first pass finds the highest line in view and whether anything is
// hidden, the second the lowest and highest hit points, the third applies the result.
void Game::ChangeColorBlock(bool check_, bool onlystart_, bool imgchange,
                            bool lastblock_firstchange) {
  int highest_line = 0;
  bool any_hidden = false;
  for (const zv::Node* unit : ChildrenOf(brickContainer)) {
    if (!unit->active_self()) {
      any_hidden = true;
      continue;
    }
    if (const Brick* b = unit->GetComponent<Brick>())
      highest_line = std::max<int>(highest_line, b->currentline);
  }
  for (const zv::Node* unit : ChildrenOf(wallContainer)) {
    if (!unit->active_self()) {
      any_hidden = true;
      continue;
    }
    if (const Brick* b = unit->GetComponent<Brick>())
      highest_line = std::max<int>(highest_line, b->currentline);
  }
  // In mode 0, once nothing is hidden, a call with check_ but without onlystart_ keeps the
  // thresholds and colours as they are.
  if (_gamemode == 0 && !any_hidden && check_ && !onlystart_) return;

  const int c = check_ ? 1 : 0;
  // With highest_line 9, turncount 5 and check_ set, the limit is max(10, 12) = 12.
  const int limit = std::max(highest_line + c, turncount + 6 + c);

  int high = 0;
  int low = INT_MAX;
  // Unlike the first pass, this one counts hidden bricks too, as long as their line is within the
  // limit.
  for (const zv::Node* unit : ChildrenOf(brickContainer)) {
    const Brick* b = unit->GetComponent<Brick>();
    if (b == nullptr || b->currentline > limit) continue;
    high = std::max(high, b->GetHP());
    low = std::min(low, b->GetHP());
  }
  for (const zv::Node* unit : ChildrenOf(wallContainer)) {
    const Brick* b = unit->GetComponent<Brick>();
    // Bricks that take no damage would distort the range with hit points that never fall, so they
    // are left out here, yet they are still recoloured below.
    if (b == nullptr || b->currentline > limit || IsNoDamageLockedKind(b->brickType)) continue;
    high = std::max(high, b->GetHP());
    low = std::min(low, b->GetHP());
  }
  // No brick qualified, so the range collapses to zero instead of starting at INT_MAX.
  if (low == INT_MAX) low = 0;
  if (!any_hidden && (_gamemode == 1 || onlystart_)) low = 0;

  const int d = high - low;
  const float span = static_cast<float>(d);
  // With low 20 and high 100 the steps are 30, 40, 50 and so on up to 100. The casts drop
  // fractions, so a span of 10 from 0 gives 1, 2, 3, 5, 6, 7, 8, 10; the last step uses the whole
  // difference and always equals high.
  newBLOCK_1 = low + static_cast<int>(span * 0.125f);
  newBLOCK_2 = low + static_cast<int>(span * 0.25f);
  newBLOCK_3 = low + static_cast<int>(span * 0.375f);
  newBLOCK_4 = low + static_cast<int>(span * 0.5f);
  newBLOCK_5 = low + static_cast<int>(span * 0.625f);
  newBLOCK_6 = low + static_cast<int>(span * 0.75f);
  newBLOCK_7 = low + static_cast<int>(span * 0.875f);
  newBLOCK_8 = low + d;

  auto recolour = [&](const zv::Node* container) {
    for (const zv::Node* unit : ChildrenOf(container)) {
      Brick* b = unit->GetComponent<Brick>();
      if (b == nullptr) continue;
      // lastblock_firstchange narrows the pass to the bricks exactly on the limit line; otherwise
      // every line up to the limit is recoloured.
      if (lastblock_firstchange ? b->currentline != limit : b->currentline > limit) continue;
      b->ChangeBlock(newBLOCK_1, newBLOCK_2, newBLOCK_3, newBLOCK_4, newBLOCK_5, newBLOCK_6,
                     newBLOCK_7, newBLOCK_8, true, 0, imgchange, !lastblock_firstchange);
    }
  };
  recolour(brickContainer);
  recolour(wallContainer);
}

void Game::TurnChangeAni() {
  for (const zv::Node* unit : ChildrenOf(itemContainer)) {
    if (!unit->active_self()) continue;
    if (Item* i = unit->GetComponent<Item>()) i->StartTurnani();
  }
  for (const zv::Node* unit : ChildrenOf(brickContainer)) {
    if (!unit->active_self()) continue;
    if (Brick* b = unit->GetComponent<Brick>()) b->StartTurnani();
  }
  for (const zv::Node* unit : ChildrenOf(wallContainer)) {
    if (!unit->active_self()) continue;
    if (Brick* b = unit->GetComponent<Brick>()) {
      // The wall container holds items as well as bricks, so both are looked for; a brick of a
      // skipped kind does not fall through to the item branch.
      if (!IsLockedNoTurnKind(b->brickType)) b->StartTurnani();
    } else if (Item* i = unit->GetComponent<Item>()) {
      i->StartTurnani();
    }
  }
}

// One step of a drop in local space; true means there is nothing left to move, which is also the
// answer for null. From y 100 to 30 the calls leave the unit at 68, 36 and 30, each returning
// false, and the fourth call starts the landing animation and returns true.
bool Game::MovePos(zv::Node* moveobj, float beforepos_y, int blocktype) {
  if (moveobj == nullptr) return true;
  const zv::Vec3 at = moveobj->local_position();
  const zv::Vec3 target{at.x, beforepos_y, at.z};
  if (std::sqrt(SqLength3(target - at)) > 0.1f) {
    moveobj->set_local_position(MoveTowards(at, target, kDropStep));
    return false;
  }
  // Removes the remainder of up to 0.1, so that small errors do not build up over the turns.
  moveobj->set_local_position(target);
  if (blocktype == 2) {
    if (Item* i = moveobj->GetComponent<Item>()) i->StartTurnani();
  } else if (blocktype == 1) {
    if (Brick* b = moveobj->GetComponent<Brick>()) b->StartTurnani();
  }
  return true;
}

// Reaches the children and grandchildren only; nodes deeper down keep their layer. Layer 9 is
// within kDefaultCastLayers, so balls still meet the walls.
void Game::ChangeLayer() {
  if (WallsContainer == nullptr) return;
  WallsContainer->layer = kWallLayer;
  for (const auto& child : WallsContainer->children()) {
    child->layer = WallsContainer->layer;
    for (const auto& grandchild : child->children()) grandchild->layer = WallsContainer->layer;
  }
}

// Hidden units count, and of equally low ones the first found stays. Locked wall bricks are passed
// over, so they cannot trigger the danger warning. The result is null when nothing qualifies.
zv::Node* Game::GetBlockChildFirst() {
  zv::Node* lowest = nullptr;
  auto consider = [&](zv::Node* unit) {
    if (lowest == nullptr || unit->position().y < lowest->position().y) lowest = unit;
  };
  for (zv::Node* unit : ChildrenOf(brickContainer)) consider(unit);
  for (zv::Node* unit : ChildrenOf(wallContainer)) {
    const Brick* b = unit->GetComponent<Brick>();
    if (b != nullptr && !IsLockedKind(b->brickType)) consider(unit);
  }
  return lowest;
}

// Finds the highest unit when updown is true, the lowest when it is false. The comparisons are
// strict, so on a tie the earlier container wins: bricks, then items, then walls.
zv::Node* Game::GetBlockChildFirst2(bool updown) {
  zv::Node* kept = nullptr;
  auto better = [&](const zv::Node* unit) {
    if (kept == nullptr) return true;
    const float y = unit->position().y;
    const float k = kept->position().y;
    return updown ? y > k : y < k;
  };
  for (zv::Node* unit : ChildrenOf(brickContainer)) {
    if (better(unit)) kept = unit;
  }
  for (zv::Node* unit : ChildrenOf(itemContainer)) {
    // Items are not compared in the lowest search: one only fills an empty result.
    if (updown ? better(unit) : kept == nullptr) kept = unit;
  }
  // Locked bricks compete here, unlike in GetBlockChildFirst. In the lowest search a wall brick
  // can still replace an item that filled an empty result, if it lies lower.
  for (zv::Node* unit : ChildrenOf(wallContainer)) {
    if (unit->GetComponent<Brick>() != nullptr && better(unit)) kept = unit;
  }
  return kept;
}
