/*
 * Carries out a click on a grid cell according to the toolbar's current mode. onBtnEvent checks
 * the modes in a fixed order, and the first that matches edits the cell or row in place. Two-click
 * tools keep their half-done state in MapToolModes between calls: the first click stores a source
 * and sets the marker, the second applies it, clears the marker and leaves the tool ready for
 * another pair. Place and CopyClick also adjust the grid's currnetpluscnt_num, and onBtnEvent then
 * rewrites its text form.
 */
#include "editor/map_tool_modes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <spdlog/spdlog.h>

#include "editor/cell_names.h"
#include "editor/grid_snapshot.h"
#include "editor/piece_catalogue.h"
#include "editor/piece_sprite.h"

namespace {

using PS = PieceSprite;

std::string_view Name(const EditorCell& c) {
  return PieceSpriteName(c.sprite);
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Whole names are compared. The doubled triangle brick_8_1 counts too, so it is turned and pasted
// like the plain ones.
bool IsTriangle(std::string_view sprite) {
  return sprite == "brick_1_1" || sprite == "brick_lock_6_1" || sprite == "brick_lock_0_1" ||
         sprite == "brick_8_1";
}

bool ShowsPlusItem(const EditorCell& c) {
  return c.piece_shown && c.sprite == PS::item_plus1;
}

// Brings a turn into 0 to 359. The remainder of a negative number is negative or zero in C++, so
// -90 stays -90 at first and then becomes 270; 450 gives 90.
int NormalTurn(int degrees) {
  int t = degrees % 360;
  return t < 0 ? t + 360 : t;
}

// A quarter turn clockwise: 0 → 270 → 180 → 90 → 0; none for another turn.
std::optional<int> QuarterClockwise(int degrees) {
  switch (NormalTurn(degrees)) {
    case 0:
      return 270;
    case 270:
      return 180;
    case 180:
      return 90;
    case 90:
      return 0;
    default:
      return std::nullopt;
  }
}

// Both bounds are tested before the cast, because converting a double that does not fit into an
// int is undefined behaviour.
int ClampHp(double v) {
  if (!(v >= 1.0)) return 1;  // below 1, and NaN
  if (v >= static_cast<double>(kMaxCellHp)) return kMaxCellHp;
  return static_cast<int>(v);  // cut toward zero
}

void TakeSnapshot(const EditorGrid& grid, TempSaveMap& undo) {
  undo.SetUndoData(savecurrentblock(grid));
}

// The first click fills the copy buffer and sets iscopyclick; the next one writes the buffer to
// the clicked cell and clears the flag, so a third click starts a new copy while iscopy stays on.
void CopyClick(MapToolModes& m, EditorGrid& grid, CellPos pos) {
  EditorCell& c = grid.cell(pos);
  if (!m.iscopyclick) {
    m.copynum_on = c.label_shown;
    m.copy_sptname = std::string(Name(c));
    m.copynum = c.label;
    m.copytype = c.BlockType;
    m.copycolor = c.label_color;
    m.copy_width = c.width;
    m.copy_height = c.height;
    // The turn is kept as a code from 2 to 5, which the paste below maps back: a triangle at 270
    // is stored as 3 and pasted at 270.
    switch (NormalTurn(c.turn)) {
      case 0:
        m.copy_triangle_rotation = 2;
        break;
      case 270:
        m.copy_triangle_rotation = 3;
        break;
      case 180:
        m.copy_triangle_rotation = 4;
        break;
      case 90:
        m.copy_triangle_rotation = 5;
        break;
      default:
        break;
    }
    m.iscopyclick = true;
    m.marker = pos;
    return;
  }
  // Read before the sprite is overwritten, since the count below may grow only when a plus item
  // lands where none was shown.
  const bool had_plus = ShowsPlusItem(c);
  if (auto sprite = PieceSpriteFromName(m.copy_sptname)) c.sprite = *sprite;
  c.piece_shown = true;
  c.width = m.copy_width;
  c.height = m.copy_height;
  c.raise = 0;
  c.label_shown = m.copynum_on;
  // With a hidden source label the target's old number and colour stay stored and are merely not
  // shown.
  if (m.copynum_on) {
    c.label = m.copynum;
    c.label_color = m.copycolor;
  }
  c.BlockType = m.copytype;
  if (IsTriangle(m.copy_sptname)) {
    switch (m.copy_triangle_rotation) {
      case 2:
        c.turn = 0;
        break;
      case 3:
        c.turn = 270;
        break;
      case 4:
        c.turn = 180;
        break;
      case 5:
        c.turn = 90;
        break;
      default:
        break;
    }
  } else {
    // Other pieces ignore the stored code, so pasting a square over a turned triangle leaves no
    // turn behind.
    c.turn = 0;
  }
  m.marker.reset();
  if (m.copy_sptname == "item_plus1" && !had_plus) ++grid.currnetpluscnt_num;
  m.iscopyclick = false;
}

// Triangles turn by a quarter, and bombs and items step to the next sprite of their cycle. Other
// pieces, and triangles at a turn that is not a multiple of 90, stay as they are.
void Rotate(EditorCell& c) {
  if (IsTriangle(Name(c))) {
    if (auto t = QuarterClockwise(c.turn)) c.turn = *t;
  }
  static constexpr std::array<std::pair<PS, PS>, 8> kCycles = {{
      {PS::brick_item_A_2, PS::brick_item_A_1},
      {PS::brick_item_A_1, PS::brick_item_A_4},
      {PS::brick_item_A_4, PS::brick_item_A_3},
      {PS::brick_item_A_3, PS::brick_item_A_2},
      {PS::item_2, PS::item_1},
      {PS::item_1, PS::item_3},
      {PS::item_3, PS::item_4},
      {PS::item_4, PS::item_2},
  }};
  for (const auto& [from, to] : kCycles) {
    if (c.sprite == from) {
      c.sprite = to;
      // Must stop at the first match: the pairs are chained, so carrying on from brick_item_A_2
      // would run through A_1, A_4 and A_3 back to A_2 and show no change.
      return;
    }
  }
}

// Copies the number, its colour and BlockType but neither sprite nor size. A target whose label is
// hidden keeps it hidden yet still takes the BlockType; a hidden source label hides the target's.
void NumberCopyClick(MapToolModes& m, EditorCell& c, CellPos pos) {
  if (!m.iscopyclick) {
    m.copynum_on = c.label_shown;
    m.copynum = c.label;
    m.copytype = c.BlockType;
    m.copycolor = c.label_color;
    m.iscopyclick = true;
    m.marker = pos;
    return;
  }
  if (c.label_shown) {
    if (m.copynum_on) {
      c.label = m.copynum;
      c.label_color = m.copycolor;
    } else {
      c.label_shown = false;
    }
  }
  c.BlockType = m.copytype;
  m.marker.reset();
  m.iscopyclick = false;
}

void ShowLabelOne(EditorCell& c) {
  c.label_shown = true;
  c.label = 1;
}

// Puts the chosen piece on the cell, or erases with "Finger". Turn, size, raise and label colour
// are reset first, so each branch sets only what differs from a plain block. With nothing chosen
// the cell is untouched.
void Place(const MapToolModes& m, EditorGrid& grid, EditorCell& c) {
  const std::string& chosen = m.SelectedItem;
  if (chosen.empty()) return;
  // Kept because the reset below wipes the turn that the triangle branch needs.
  const int noted_turn = c.turn;
  c.turn = 0;
  c.width = c.height = kBlockSize;
  c.raise = 0;
  c.label_color = LabelColor::White;

  if (chosen == "Finger") {
    // Tested while piece_shown is still set; after the next line the cell would no longer count as
    // a plus item.
    if (ShowsPlusItem(c)) --grid.currnetpluscnt_num;
    c.piece_shown = false;
    c.label_shown = false;
    c.BlockType = piece::kEmpty;
    return;
  }
  if (m.isselectedwall) {
    c.sprite = PS::Huddle;
    c.piece_shown = true;
    c.label_shown = false;
    // One cell carries a wall of wallline blocks: for 3 the height is three block sizes and the
    // raise is 23 * 3 - 23 = 46, while for 1 the raise is 0.
    c.height = kBlockSize * m.wallline;
    c.raise = 23 * m.wallline - 23;
    return;
  }
  const auto sprite = PieceSpriteFromName(chosen);
  if (!sprite) return;  // a toolbar sprite that is no piece
  // These are substring tests: brick_1 also admits brick_1_1, and brick_lock_6 admits
  // brick_lock_6_1. The exact comparisons inside then tell triangles from squares.
  if (Contains(chosen, "brick_1") || Contains(chosen, "brick_6") ||
      Contains(chosen, "brick_lock_6") || Contains(chosen, "brick_lock_0_1")) {
    if (c.sprite != PS::brick_8_1) c.sprite = *sprite;  // a doubled triangle keeps its look
    c.piece_shown = true;
    if (chosen == "brick_1_1" || chosen == "brick_lock_6_1" || chosen == "brick_lock_0_1") {
      // Clicking again with a triangle turns it: a cell at turn 0 gets 270, the next click gives
      // 180, then 90, then 0. A turn off the quarters starts over at 0.
      c.turn = QuarterClockwise(noted_turn).value_or(0);
      c.BlockType = chosen == "brick_1_1"        ? piece::kTriangle
                    : chosen == "brick_lock_6_1" ? piece::kNMTriangle
                                                 : piece::kNDTriangle;
    } else {
      c.turn = 0;
      c.BlockType = piece::kSquare;
    }
    if (chosen != "brick_lock_0_1") ShowLabelOne(c);
    return;
  }
  switch (*sprite) {
    case PS::brick_item_A_1:
    case PS::brick_item_A_2:
    case PS::brick_item_A_3:
    case PS::brick_item_A_4:
      c.sprite = *sprite;
      c.piece_shown = true;
      ShowLabelOne(c);
      c.BlockType = piece::kBomb;
      return;
    case PS::brick_Y_1:
    case PS::brick_Y_2:
    case PS::brick_Y_3:
    case PS::brick_Y_4:
      c.sprite = *sprite;
      c.piece_shown = true;
      ShowLabelOne(c);
      c.BlockType = *sprite == PS::brick_Y_1   ? piece::kTurnChangeClose
                    : *sprite == PS::brick_Y_3 ? piece::kTurnChangeNMClose
                    : *sprite == PS::brick_Y_2 ? piece::kTurnChange
                                               : piece::kTurnChangeNM;
      return;
    default:
      break;
  }
  // Taken before the sprite changes, so that placing a plus item on a plus item does not count it
  // twice.
  const bool had_plus = ShowsPlusItem(c);
  c.sprite = *sprite;
  c.piece_shown = true;
  c.label_shown = false;
  c.width = c.height = kItemSize;
  if (*sprite == PS::item_1 || *sprite == PS::item_2 || *sprite == PS::item_3 ||
      *sprite == PS::item_4) {
    c.BlockType = piece::kItem;
  } else if (*sprite == PS::item_plus1 && !had_plus) {
    ++grid.currnetpluscnt_num;
    c.BlockType = piece::kPlusItem;
  }
}

}  // namespace

// Leaves isselecteditem on with an empty SelectedItem, a resting state in which Place returns at
// once. The copy buffer needs no clearing: with iscopyclick off, the next copy click refills it
// before it is read.
void MapToolModes::EndAll() {
  SelectedItem.clear();
  SelectedLabel.clear();
  iscopy = iscopy_num = iscopyclick = isselectedplusnum = isselectedwall = isdeleteline = isrotate =
      false;
  isselecteditem = true;
  multiblock = 0;
  multiblockcnt = 1;
  ismoveline = 0;
  ismoveBlock = 0;
  moveline_before.clear();
  marker.reset();
}

// Works out the new value in next, changes colour and sprite to suit, and clamps at the end, so
// every step that gets past the first check leaves a label from 1 to kMaxCellHp.
void ApplyHpStep(EditorCell& c, int plusnum) {
  static constexpr std::array<std::string_view, 16> kTakesHp = {
      "brick_1",        "brick_lock_6",   "brick_1_1",      "brick_6",
      "brick_lock_6_1", "brick_item_A_1", "brick_item_A_2", "brick_item_A_3",
      "brick_item_A_4", "brick_Y_1",      "brick_Y_2",      "brick_Y_3",
      "brick_Y_4",      "brick_8",        "brick_8_1",      "brick_5"};
  const std::string_view name = Name(c);
  // Names are matched by substring, so brick_lock_0 and brick_lock_0_1, which contain none of the
  // entries, are left alone.
  if (!c.label_shown || std::none_of(kTakesHp.begin(), kTakesHp.end(),
                                     [&](std::string_view p) { return Contains(name, p); }))
    return;
  const int64_t v = c.label;
  double next = static_cast<double>(v);
  auto unmark_double = [&] {
    if (c.sprite == PS::brick_8) c.sprite = PS::brick_1;
    if (c.sprite == PS::brick_8_1) c.sprite = PS::brick_1_1;
  };
  switch (plusnum) {
    case hp_step::kDouble:
      // An already doubled piece matches neither branch, so a second press does not double again:
      // 10 becomes 20 and stays 20.
      if (c.sprite == PS::brick_1 || c.sprite == PS::brick_5) {
        next = 2.0 * static_cast<double>(v);
        c.label_color = LabelColor::Green;
        c.sprite = PS::brick_8;
      } else if (c.sprite == PS::brick_1_1) {
        next = 2.0 * static_cast<double>(v);
        c.label_color = LabelColor::Green;
        c.sprite = PS::brick_8_1;
      }
      break;
    case hp_step::kHalve:
      if (Contains(name, "brick_8")) {
        // Whole-number division drops the half: 7 gives 3, and 1 gives 0, which ClampHp raises to
        // 1.
        next = static_cast<double>(v / 2);
        c.label_color = LabelColor::White;
        unmark_double();
      }
      break;
    case hp_step::kDivide17: {
      // Single precision as the tool always computed it: 17 gives 10, not 9.
      const float f = static_cast<float>(v) * 0.5882353f;
      next = static_cast<double>(std::trunc(f));
      c.label_color = LabelColor::White;
      unmark_double();
      break;
    }
    case hp_step::kMultiply17:
      // The fraction is cut off, so 3 gives 5.1 and then 5. Unlike the division, this step keeps a
      // doubled look.
      next = std::trunc(static_cast<double>(v) * 1.7);
      c.label_color = LabelColor::White;
      break;
    default:
      // plusnum may be negative: -10 on a label of 4 gives -6, which is clamped to 1.
      next = static_cast<double>(v + plusnum);
      c.label_color = LabelColor::White;
      if (c.sprite == PS::brick_5 || c.sprite == PS::brick_8) c.sprite = PS::brick_1;
      if (c.sprite == PS::brick_8_1) c.sprite = PS::brick_1_1;
      break;
  }
  c.label = ClampHp(next);
}

// Reads the source row into piece types, then rebuilds the cells of the destination row from them.
// Where the source cell is empty or its piece has no type in the switch, the destination cell
// keeps what it had. Rows outside the grid change nothing.
void MoveLine(EditorGrid& grid, int source_row, int destination_row) {
  if (!grid.Contains(source_row, 1) || !grid.Contains(destination_row, 1)) return;
  struct Copied {
    BrickType type;
    int hp;
    int BlockType;
  };
  // Picks the triangle type for a turn; with none for that turn, the column gets no record and is
  // skipped.
  auto turned = [](int turn, BrickType t0, BrickType t90, BrickType t180, BrickType t270) {
    BrickType out = BrickType::None;
    return TriangleForTurn(NormalTurn(turn), t0, t90, t180, t270, out) ? std::optional(out)
                                                                       : std::nullopt;
  };
  using BT = BrickType;
  // The row is read in full before anything is written, so a source and destination that are the
  // same row do not disturb each other.
  std::array<std::optional<Copied>, kGridColumns> records;
  for (int column = 1; column <= kGridColumns; ++column) {
    const EditorCell& c = grid.cell(source_row, column);
    if (!c.piece_shown) continue;
    std::optional<BT> type;
    bool item = false;
    switch (c.sprite) {
      case PS::brick_1:
      case PS::Bluishgreen_A01:
        type = BT::Normal;
        break;
      case PS::brick_1_1:
        type = turned(c.turn, BT::Triangle_LB, BT::Triangle_RB, BT::Triangle_RT, BT::Triangle_LT);
        break;
      case PS::brick_lock_6:
        type = BT::NMNormal;
        break;
      case PS::brick_lock_6_1:
        type = turned(c.turn, BT::NMTriangle_LB, BT::NMTriangle_RB, BT::NMTriangle_RT,
                      BT::NMTriangle_LT);
        break;
      case PS::brick_lock_0:
        type = BT::NMNormal_ND;
        break;
      case PS::brick_lock_0_1:
        type = turned(c.turn, BT::NMTriangle_LB_ND, BT::NMTriangle_RB_ND, BT::NMTriangle_RT_ND,
                      BT::NMTriangle_LT_ND);
        break;
      case PS::brick_item_A_2:
        type = BT::HorizontalBomb;
        break;
      case PS::brick_item_A_1:
        type = BT::VerticalBomb;
        break;
      case PS::brick_item_A_4:
        type = BT::SurroundBomb;
        break;
      case PS::brick_item_A_3:
        type = BT::HoriVerticalBomb;
        break;
      case PS::item_plus1:
        type = BT::ItemPlus1, item = true;
        break;
      case PS::item_2:
        type = BT::HorizontalDamage, item = true;
        break;
      case PS::item_1:
        type = BT::VerticalDamage, item = true;
        break;
      case PS::item_3:
        type = BT::HoriVerticalDamage, item = true;
        break;
      case PS::item_4:
        type = BT::Spread, item = true;
        break;
      default:
        break;  // doubled, bonus and turn-change pieces, walls, the star and the attacks
    }
    // Items carry no hit points, so their record holds 0 and the label is hidden again when the
    // item is drawn.
    if (type) records[column - 1] = Copied{*type, item ? 0 : c.label, c.BlockType};
  }
  for (int column = 1; column <= kGridColumns; ++column) {
    const auto& r = records[column - 1];
    if (!r) continue;
    EditorCell& c = grid.cell(destination_row, column);
    c.piece_shown = false;
    c.sprite = PS::brick_1;
    c.label_shown = false;
    c.label = r->hp;
    c.label_color = LabelColor::White;
    c.raise = 0;
    c.turn = 0;
    c.BlockType = r->BlockType;
    c.width = c.height = kBlockSize;
    // The ranges below depend on the numeric values of BrickType and on the order inside each
    // group; renumbering that enum means changing these tests and tables with it.
    const int t = static_cast<int>(r->type);
    static constexpr int kTurnOf[4] = {90, 0, 270, 180};  // RB, LB, LT, RT
    c.piece_shown = true;
    c.label_shown = true;
    if (t == 1) {
      c.sprite = PS::brick_1;
    } else if (t >= 2 && t <= 5) {
      c.sprite = PS::brick_1_1;
      // The offset within the group picks the turn: type 4 gives index 2, hence 270. This undoes
      // the mapping done by turned above.
      c.turn = kTurnOf[t - 2];
    } else if (t >= 6 && t <= 9) {
      static constexpr PS kBombs[4] = {PS::brick_item_A_2, PS::brick_item_A_1, PS::brick_item_A_4,
                                       PS::brick_item_A_3};
      c.sprite = kBombs[t - 6];
    } else if (t == 11) {
      c.sprite = PS::brick_lock_6;
    } else if (t >= 12 && t <= 15) {
      c.sprite = PS::brick_lock_6_1;
      c.turn = kTurnOf[t - 12];
    } else if (t == 16) {
      c.sprite = PS::brick_lock_0;
    } else if (t >= 17 && t <= 20) {
      c.sprite = PS::brick_lock_0_1;
      c.turn = kTurnOf[t - 17];
    } else if (t >= 101 && t <= 105) {
      static constexpr PS kItems[5] = {PS::item_plus1, PS::item_2, PS::item_1, PS::item_3,
                                       PS::item_4};
      c.sprite = kItems[t - 101];
      c.label_shown = false;
    }
  }
}

// Both cells and both line records are checked before anything moves, so a false result means the
// grid is unchanged.
bool MoveBlock2(EditorGrid& grid, CellPos clicked, CellPos moved) {
  if (!grid.Contains(clicked.row, clicked.column) || !grid.Contains(moved.row, moved.column))
    return false;
  auto line = [&](int row) -> const ChangeSaveHP* {
    for (const ChangeSaveHP& r : grid.m_LineHp) {
      // LineNum counts from 0 and rows from 1, so the record with LineNum 4 belongs to row 5.
      if (r.LineNum + 1 == row) return &r;
    }
    return nullptr;
  };
  // These point into grid.m_LineHp and are read again after the swap, so MoveBlock must not
  // invalidate them.
  const ChangeSaveHP* from_clicked = line(clicked.row);
  const ChangeSaveHP* from_moved = line(moved.row);
  if (from_clicked == nullptr || from_moved == nullptr) {
    spdlog::warn("MoveBlock2: rows {} and {} need line hit points", clicked.row, moved.row);
    return false;
  }
  // Noted ahead of the swap, because the choice between Hp and BonusHp goes by what each cell held
  // before.
  const int before_clicked = grid.cell(clicked).BlockType;
  const int before_moved = grid.cell(moved).BlockType;
  spdlog::debug("getdata_before.BlockType = {} / {}", before_clicked, clicked.row);
  spdlog::debug("getdata_move.BlockType = {} / {}", before_moved, moved.row);
  grid.MoveBlock(clicked, moved);
  auto hp = [](const ChangeSaveHP& r, int code_before) {
    return code_before == piece::kBonusSquare ? r.BonusHp : r.Hp;
  };
  // Crossed on purpose: the clicked cell now takes the hit points of the moved cell's row, and the
  // other way round.
  grid.cell(clicked).label = hp(*from_moved, before_clicked);
  grid.cell(moved).label = hp(*from_clicked, before_moved);
  return true;
}

// Order matters here, as several flags can be on together: isselecteditem stays set under the
// copy, move, delete and rotate tools, so those are tested before it. Clicks outside the grid are
// ignored.
void onBtnEvent(MapToolModes& m, EditorGrid& grid, TempSaveMap& undo, CellPos pos) {
  if (!grid.Contains(pos.row, pos.column)) return;
  const std::string name = CellName(pos.row, pos.column);
  // Both move tools share moveline_before, which holds the first cell as a name and is parsed back
  // on the second click.
  auto before = [&]() { return ParseCellName(m.moveline_before); };

  if (m.isdeleteline) {
    grid.DeleteLine(pos.row);
    TakeSnapshot(grid, undo);
    return;
  }
  if (m.ismoveline == 2) {
    // Clicking the source cell again copies nothing but still finishes the pair.
    if (name != m.moveline_before) {
      if (auto from = before(); from && grid.Contains(from->row, from->column))
        MoveLine(grid, from->row, pos.row);
    }
    TakeSnapshot(grid, undo);
    // Back to waiting for a source, so further lines can be copied without pressing the button
    // again.
    m.ismoveline = 1;
    m.marker.reset();
    return;
  }
  if (m.ismoveline == 1) {
    m.moveline_before = name;
    m.ismoveline = 2;
    m.marker = pos;
    return;
  }
  if (m.ismoveBlock == 2) {
    if (name != m.moveline_before) {
      if (auto from = before()) grid.MoveBlock(*from, pos);
    }
    TakeSnapshot(grid, undo);
    m.ismoveBlock = 1;
    m.marker.reset();
    return;
  }
  if (m.ismoveBlock == 1) {
    m.moveline_before = name;
    m.ismoveBlock = 2;
    m.marker = pos;
    return;
  }
  EditorCell& c = grid.cell(pos);
  if (m.iscopy) {
    if (!m.iscopyclick && !c.piece_shown) return;  // nothing to take: no snapshot either
    CopyClick(m, grid, pos);
  } else if (m.isrotate) {
    Rotate(c);
    // Leaves before the count text is refreshed and before a snapshot is stored.
    return;
  } else if (m.iscopy_num) {
    NumberCopyClick(m, c, pos);
  } else if (m.isselecteditem) {
    Place(m, grid, c);
  } else if (m.isselectedplusnum) {
    ApplyHpStep(c, m.plusnum);
  }
  // The number is the master value and the text follows it, so this comes after the edits that may
  // have changed the count.
  grid.currnetpluscnt = std::to_string(grid.currnetpluscnt_num);
  TakeSnapshot(grid, undo);
}
