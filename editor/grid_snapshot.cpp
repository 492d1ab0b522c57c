/*
 * Turns the editor grid into records and paints records back onto it. savecurrentblock reads the
 * cells, while CreateNewMap and CreateNewMap_New both hand their table to Redraw and differ just
 * in how a record's position becomes a cell. Redraw walks the table by key, lets Draw set the cell
 * from the record's type number, and tallies pieces for the grid's counters and the log. The cells
 * must be cleared beforehand, because a record of type 0 changes nothing but the cell's raise.
 */
#include "editor/grid_snapshot.h"

#include <spdlog/spdlog.h>

#include <set>

#include "editor/cell_names.h"
#include "editor/piece_catalogue.h"

// Each cell gets a record whatever it holds, so a row's vector has exactly kGridColumns entries.
// The position is stored as a world position, which is why the result belongs to CreateNewMap and
// not to CreateNewMap_New.
GridSnapshot savecurrentblock(const EditorGrid& grid) {
  GridSnapshot table;
  for (int row = 1; row <= grid.m_heightcnt(); ++row) {
    auto& records = table[row];
    records.reserve(kGridColumns);
    for (int column = 1; column <= kGridColumns; ++column) {
      const CellRecord r = RecordForCell(grid.cell(row, column));
      const zv::Vec2 pos = CellWorldPosition(row, column);
      records.emplace_back(r.type, r.hp, pos.x, pos.y, r.temphp2, 1, 1);
    }
  }
  return table;
}

namespace {

void Draw(EditorGrid& grid, EditorCell& c, const StateIn_Map& record) {
  c.raise = 0;  // every redrawn piece sits centred in its cell
  const int type = ToInt(record.bricktype);
  if (type == 0) return;
  c.piece_shown = true;
  // The look of a plain square serves as the default; the branches below override just what
  // differs, and a type that no branch names keeps these values.
  c.sprite = PieceSprite::brick_1;
  c.turn = 0;
  c.width = c.height = kBlockSize;
  c.label_shown = true;
  c.label = record.hp;
  c.label_color = LabelColor::White;
  c.BlockType = piece::kEmpty;
  const bool doubled = record.temphp2 == 2;
  constexpr int kTriangleTurn[] = {90, 0, 270, 180};  // kinds 2 to 5 and their NM, ND forms
  if (type == 1) {
    c.BlockType = piece::kSquare;
    if (doubled) {
      c.sprite = PieceSprite::brick_8;
      c.label_color = LabelColor::Green;
    }
  } else if (type >= 2 && type <= 5) {
    c.sprite = doubled ? PieceSprite::brick_8_1 : PieceSprite::brick_1_1;
    // Type 4 reads index 2 and turns by 270; types 14 and 19 reach the same entry through their
    // own offsets.
    c.turn = kTriangleTurn[type - 2];
    c.BlockType = piece::kTriangle;
    if (doubled) c.label_color = LabelColor::Green;
  } else if (type >= 6 && type <= 9) {
    constexpr PieceSprite kBombs[] = {PieceSprite::brick_item_A_2, PieceSprite::brick_item_A_1,
                                      PieceSprite::brick_item_A_4, PieceSprite::brick_item_A_3};
    // The table is not in numeric order: type 6 shows brick_item_A_2 and type 7 brick_item_A_1.
    // StageGenerator::MarkBlasts picks the shape of a blast from this sprite, so reordering the
    // table would change hit points as well as looks.
    c.sprite = kBombs[type - 6];
    c.BlockType = piece::kBomb;
  } else if (type == 10) {
    c.sprite = PieceSprite::brick_Y_2;
    c.BlockType = piece::kTurnChange;
  } else if (type == 11) {
    c.sprite = PieceSprite::brick_lock_6;
    c.BlockType = piece::kNMSquare;
  } else if (type >= 12 && type <= 15) {
    c.sprite = PieceSprite::brick_lock_6_1;
    c.turn = kTriangleTurn[type - 12];
    c.BlockType = piece::kNMTriangle;
  } else if (type == 16) {
    c.sprite = PieceSprite::brick_lock_0;
    c.BlockType = piece::kNDSquare;
    c.label_shown = false;
  } else if (type >= 17 && type <= 20) {
    c.sprite = PieceSprite::brick_lock_0_1;
    c.turn = kTriangleTurn[type - 17];
    c.BlockType = piece::kNDTriangle;
    c.label_shown = false;
  } else if (type == 21) {
    c.sprite = PieceSprite::brick_Y_4;
    c.BlockType = piece::kTurnChangeNM;
  } else if (type == 22) {
    c.sprite = PieceSprite::brick_Y_1;
    c.BlockType = piece::kTurnChangeClose;
  } else if (type == 23) {
    c.sprite = PieceSprite::brick_Y_3;
    c.BlockType = piece::kTurnChangeNMClose;
  } else if (type == 24) {
    c.BlockType = piece::kDoubleSquare;
    c.label_color = LabelColor::Green;
  } else if (type == 25) {
    c.sprite = PieceSprite::brick_5;
    c.BlockType = piece::kBonusSquare;
  } else if (type == 101) {
    c.sprite = PieceSprite::item_plus1;
    c.width = c.height = kItemSize;
    c.BlockType = piece::kPlusItem;
    c.label_shown = false;
    // Relies on Redraw having set the count to 0 before the first record.
    ++grid.currnetpluscnt_num;
  } else if (type >= 102 && type <= 105) {
    constexpr PieceSprite kItems[] = {PieceSprite::item_2, PieceSprite::item_1, PieceSprite::item_3,
                                      PieceSprite::item_4};
    c.sprite = kItems[type - 102];
    c.width = c.height = kItemSize;
    c.BlockType = piece::kItem;
    c.label_shown = false;
  }
}

bool Redraw(EditorGrid& grid, const GridSnapshot& table, bool loaded_map) {
  grid.currnetpluscnt_num = 0;
  grid.m_LineHp.clear();
  std::set<int> rows_seen;
  int bricks = 0;
  int turn_change = 0;
  int triangles[4] = {0, 0, 0, 0};  // LB, LT, RT, RB
  // Starts at 0 because a loaded map keeps its records under that key, while a snapshot starts at
  // 1. Keys above m_heightcnt are not drawn.
  for (int key = 0; key <= grid.m_heightcnt(); ++key) {
    const auto it = table.find(key);
    if (it == table.end()) continue;
    for (const StateIn_Map& record : it->second) {
      const CellPos pos = loaded_map ? GetCoordinateName_New(record.brickpos.x, record.brickpos.y)
                                     : GetCoordinateName(record.brickpos.x, record.brickpos.y);
      if (!grid.Contains(pos.row, pos.column)) {
        spdlog::warn("editor redraw: record at ({}, {}) lies off the grid", record.brickpos.x,
                     record.brickpos.y);
        return false;
      }
      rows_seen.insert(pos.row);
      Draw(grid, grid.cell(pos), record);
      const int type = ToInt(record.bricktype);
      // Types 10, 21, 22, 23 and the items from 101 up are not bricks, so they end up in the
      // logged blackcount together with the empty cells.
      if ((type >= 1 && type <= 9) || (type >= 11 && type <= 20) || type == 24 || type == 25) {
        ++bricks;
      }
      if (type == 10 || type == 22) ++turn_change;
      // Only the plain triangles, types 2 to 5, are tallied by corner; the NM and ND forms count
      // as bricks alone.
      if (type == 3) ++triangles[0];
      if (type == 4) ++triangles[1];
      if (type == 5) ++triangles[2];
      if (type == 2) ++triangles[3];
    }
  }
  // Both texts are set after the loop, so a record off the grid returns before either is
  // rewritten.
  grid.currnetpluscnt = std::to_string(grid.currnetpluscnt_num);
  grid.alllinecnt = std::to_string(rows_seen.size());
  // Three rows with 20 bricks give a total of 33 and a blackcount of 13.
  const int total = 11 * static_cast<int>(rows_seen.size());
  if (loaded_map) {
    spdlog::info("total = {} / blockcount = {} / blackcount = {} / onoffcount = {}", total, bricks,
                 total - bricks, turn_change);
  } else {
    spdlog::info("total = {} / blockcount = {} / blackcount = {}", total, bricks, total - bricks);
  }
  spdlog::info("{} / {} / {} / {}", triangles[0], triangles[1], triangles[2], triangles[3]);
  return true;
}

}  // namespace

bool CreateNewMap(EditorGrid& grid, const GridSnapshot& table) {
  return Redraw(grid, table, false);
}

bool CreateNewMap_New(EditorGrid& grid, const GridSnapshot& table) {
  return Redraw(grid, table, true);
}
