// The board at the start of the turn, kept in memory: cell records for the turn cancel and a
// column × row grid of the live bricks for the line removal.
#include <cmath>

#include "play/game.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"

namespace {

// Largest gap in world units at which a brick still counts as standing on a marker's column or
// row.
constexpr float kSameCoordinate = 0.0001f;

BrickType ItemCode(ItemType type) {
  switch (type) {
    case ItemType::Ball:
      return BrickType::ItemPlus1;
    case ItemType::Spread:
      return BrickType::Spread;
    case ItemType::HorizontalDamage:
      return BrickType::HorizontalDamage;
    case ItemType::VerticalDamage:
      return BrickType::VerticalDamage;
    case ItemType::HoriVerticalDamage:
      return BrickType::HoriVerticalDamage;
    default:
      return BrickType::None;
  }
}

// The shutter flag a turn-change brick is rebuilt with.
bool ShutterFlag(const Brick& b) {
  // The two _Close kinds pass changemode on as it is and the other two invert it, so TurnChange
  // with changemode false and TurnChange_Close with changemode true both give true.
  switch (b.brickType) {
    case BrickType::TurnChange:
    case BrickType::TurnChange_NM:
      return !b.changemode;
    case BrickType::TurnChange_Close:
    case BrickType::TurnChange_NM_Close:
      return b.changemode;
    default:
      return false;
  }
}

// Keeps the local position and also the world y, plus a reference to the brick itself, through
// which the grid is filled later. Only turn-change bricks in the wall get the larger size.
StateIn BrickRecord(Brick& b, bool wall) {
  zv::Node* n = b.node();
  const bool wide =
      wall &&
      (b.brickType == BrickType::TurnChange || b.brickType == BrickType::TurnChange_NM ||
       b.brickType == BrickType::TurnChange_Close || b.brickType == BrickType::TurnChange_NM_Close);
  const int32_t size = wide ? 78 : 64;
  return StateIn(b.brickType, b.GetHP(), n->local_position().x, n->local_position().y,
                 b.currentline, ShutterFlag(b), b.bricksprite_num, wall, b.GetSpritecolor(),
                 n->position().y, zv::Ref<Brick>(&b), zv::Ref<Item>(), size, size);
}

// The brick reference stays empty, which is how the grid pass recognises and skips items.
StateIn ItemRecord(Item& it, bool wall) {
  zv::Node* n = it.node();
  return StateIn(ItemCode(it.itemType), 0, n->local_position().x, n->local_position().y, int16_t{0},
                 false, 1, wall, zv::Color{0, 0, 0, 0}, n->position().y, zv::Ref<Brick>(),
                 zv::Ref<Item>(&it), 1, 1);
}

}  // namespace

// Rebuilds the record list first, items before bricks, and then derives the grid from that list,
// so the list must be complete before the grid pass starts. Inactive children are left out of
// both.
void Game::save_current_blockstate() {
  saveddata_forreturn.clear();
  // Items sit in the item container and, resumed from a record, in the wall beside its bricks.
  for (zv::Node* container : {itemContainer, wallContainer}) {
    const bool wall = container == wallContainer;
    for (const auto& child : container->children()) {
      if (!child->active_self()) continue;
      Item* it = child->GetComponent<Item>();
      if (it != nullptr && it->itemType != ItemType::None)
        saveddata_forreturn.push_back(ItemRecord(*it, wall));
    }
  }
  for (const auto& child : brickContainer->children()) {
    if (!child->active_self()) continue;
    if (Brick* b = child->GetComponent<Brick>())
      saveddata_forreturn.push_back(BrickRecord(*b, false));
  }
  for (const auto& child : wallContainer->children()) {
    if (!child->active_self()) continue;
    if (Brick* b = child->GetComponent<Brick>())
      saveddata_forreturn.push_back(BrickRecord(*b, true));
  }

  // Emptied first, so that a cell without a brick this turn does not keep a node from an earlier
  // one.
  m_screen_brick_array = {};
  for (const StateIn& record : saveddata_forreturn) {
    Brick* b = record.brickdata.get();
    if (b == nullptr || b->IsDead()) continue;
    const zv::Vec3 at = b->node()->position();
    int column = -1;
    // Markers are numbered from 1, so column 0 compares with marker 1. World positions are used
    // because bricks come from two different containers.
    for (int c = 0; c < BOARD_COLUMN_COUNT; ++c) {
      zv::Node* marker = m_savestart_pos_1[c + 1];
      if (marker != nullptr && std::fabs(marker->position().x - at.x) < kSameCoordinate) column = c;
    }
    int row = -1;
    // Get_Y_Value returns 0 for a missing marker, so without the RowMarker test a brick at y 0
    // would match a row that has none.
    for (int r = 0; r < BOARD_ROW_COUNT; ++r)
      if (std::fabs(Get_Y_Value(r) - at.y) < kSameCoordinate && RowMarker(r) != nullptr) row = r;
    // A brick that lines up with no marker stays in the records but gets no cell in the grid.
    if (column >= 0 && row >= 0) m_screen_brick_array[column][row] = b->node();
  }
}

// Searches from the highest row index down and returns the first row that still holds a live
// brick, or -1 if there is none. It reads the last snapshot, so bricks added since then are not
// seen.
int Game::Check_LastLine() {
  for (int row = BOARD_ROW_COUNT - 1; row >= 0; --row)
    for (int col = 0; col < BOARD_COLUMN_COUNT; ++col) {
      // A pooled brick that died since the snapshot no longer counts.
      zv::Node* cell = m_screen_brick_array[col][row];
      const Brick* b =
          cell != nullptr && cell->active_self() ? cell->GetComponent<Brick>() : nullptr;
      if (b != nullptr && !b->IsDead()) return row;
    }
  return -1;
}

// Row 0 shares the first column marker; later rows use their own array, also offset by one, so row
// 3 reads entry 4. Any row outside the board gives null.
zv::Node* Game::RowMarker(int row) const {
  if (row == 0) return m_savestart_pos_1[1];
  if (row >= 1 && row < BOARD_ROW_COUNT) return m_savestart_pos_col1[row + 1];
  return nullptr;
}

// The 0 for a missing marker is also a possible real height, so callers that must tell them apart
// check RowMarker too.
float Game::Get_Y_Value(int row) {
  zv::Node* marker = RowMarker(row);
  return marker != nullptr ? marker->position().y : 0.0f;
}
