// Hit points of a generated stage: one value per line growing from the lowest line, blast
// marks that double the pieces next to bombs and line items, and the small hit-point tools.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "editor/map_tool_modes.h"
#include "editor/stage_generator.h"

namespace {

// Products said to be rounded up or to even are computed in single precision.
int CeilF(float v) {
  return static_cast<int>(std::ceil(v));
}
int RoundEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}
// The same for a label scaled by a typed factor: kept within [1, kMaxCellHp] before it is
// converted, so that no factor wraps a label round or leaves it at 0 or below.
int RoundEvenHp(float v) {
  const float r = std::nearbyint(v);
  // The negated comparison also catches a NaN, which would fail a plain "less than 1" test and
  // reach the integer conversion.
  if (!(r >= 1.0f)) return 1;
  if (r >= static_cast<float>(kMaxCellHp)) return kMaxCellHp;
  return static_cast<int>(r);
}
// Raises p by r ten-thousandths and rounds up, so even small values climb: Grow(10, 200) computes
// 10.2 and returns 11, and Grow(100, 520) computes 105.2 and returns 106.
int Grow(int p, int r) {
  return CeilF(static_cast<float>(p) * (1.0f + static_cast<float>(r) * 0.0001f));
}

// The integer pairs are bounds for Grow's r, so 200 and 400 mean a rise of about 2 to 4 percent;
// _3point_hp is a direct factor instead.
constexpr int _firstline_hp1 = 200;
constexpr int _firstline_hp2 = 400;
constexpr int _3point2_hp1 = 520;
constexpr int _3point2_hp2 = 720;
constexpr float _3point_hp = 1.05f;
constexpr int _lastline_hp1 = 300;
constexpr int _lastline_hp2 = 400;

}  // namespace

// Picks the hit points of the lowest line. Up to stage 100 the result is 0, and since later lines
// grow by multiplication, they stay at 0 too. From 101 to 500 the base rises by 10 per hundred
// stages and a weighted draw adds 0 to 9: stage 250 has base 60, and a draw of 2000 passes five
// bounds, giving 65.
int StageGenerator::GetFirstHP(int stagenum) {
  if (stagenum <= 100) return 0;
  if (stagenum <= 500) {
    static constexpr int kBounds[] = {300, 600, 900, 1200, 1500, 3200, 4900, 6600, 8300};
    const int base = 50 + 10 * ((stagenum - 101) / 100);
    const int a = rng_.Range(0, 10000);
    int step = 0;
    while (step < 9 && a >= kBounds[step]) ++step;
    return base + step;
  }
  // Above stage 500 the draw adds 0 to 5, so the result is 90 to 95 up to stage 650 and 98 to 103
  // beyond it.
  static constexpr int kBounds[] = {1666, 3332, 4998, 6664, 8330};
  const int base = stagenum <= 650 ? 90 : 98;
  const int a = rng_.Range(0, 10000);
  int step = 0;
  while (step < 5 && a >= kBounds[step]) ++step;
  return base + step;
}

// Positions off the grid are dropped here, so callers can pass neighbours without checking them. A
// cell enters BlockHP_LineData_Bomb once, however many blasts reach it. The lines argument must
// match the row count that marked_ was sized for.
void StageGenerator::Mark(int row, int column, int lines) {
  if (row < 1 || row > lines || column < 1 || column > kGridColumns) return;
  uint8_t& m = marked_[static_cast<size_t>(row - 1) * kGridColumns + (column - 1)];
  if (m != 0) return;
  m = 1;
  BlockHP_LineData_Bomb.push_back({row, column});
}

// Rows beyond the last MarkBlasts run count as unmarked; the column is not tested and must lie in
// 1 to kGridColumns.
bool StageGenerator::IsMarked(int row, int column) const {
  if (row < 1 || row > marked_rows_) return false;
  return marked_[static_cast<size_t>(row - 1) * kGridColumns + (column - 1)] != 0;
}

// A cell on the border marks all its neighbours that exist and ignores v. An inner cell needs
// itemblock_surround_inner emptied beforehand, since the loop below fills it up to v entries and
// leftovers would be reused as choices.
void StageGenerator::MarkNeighbours(int row, int column, int lines, int v) {
  if (row == 1 || row == lines || column == 1 || column == kGridColumns) {
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        if (dr != 0 || dc != 0) Mark(row + dr, column + dc, lines);
      }
    }
    return;
  }
  // An inner cell marks v of its eight neighbours, chosen at random.
  while (static_cast<int>(itemblock_surround_inner.size()) < v) {
    // Repeated choices are thrown away and drawn again, so v must not exceed the eight directions
    // or the loop could not end.
    const int choice = rng_.Range(0, 8000) / 1000 + 1;
    if (std::find(itemblock_surround_inner.begin(), itemblock_surround_inner.end(), choice) ==
        itemblock_surround_inner.end()) {
      itemblock_surround_inner.push_back(choice);
    }
  }
  // Choices count from 1, so index 0 is a filler. A draw of 3500 gives choice 4, which is the cell
  // one row down in number and in the same column.
  static constexpr int kDr[] = {0, 1, 0, 0, -1, -1, -1, 1, 1};
  static constexpr int kDc[] = {0, 0, -1, 1, 0, -1, 1, -1, 1};
  for (const int choice : itemblock_surround_inner) {
    Mark(row + kDr[choice], column + kDc[choice], lines);
  }
}

void StageGenerator::MarkRow(int row, int column) {
  for (int c = 1; c <= kGridColumns; ++c) {
    if (c != column) Mark(row, c, marked_rows_);
  }
}

// Rebuilds the marks from nothing, looking at the sprite of each item and bomb to choose between
// neighbours, the whole row or both. It must run before IsMarked is asked about the current grid.
void StageGenerator::MarkBlasts(EditorGrid& grid, int lines) {
  BlockHP_LineData_Bomb.clear();
  marked_rows_ = lines;
  marked_.assign(static_cast<size_t>(lines) * kGridColumns, 0);
  for (int row = 1; row <= lines; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      // Drawn for each cell, even one without a blast, so the number of draws here does not depend
      // on the grid's contents; moving it below the check would shift the random numbers that
      // follow.
      const int v = rng_.Range(5, 8);
      itemblock_surround_inner.clear();
      const EditorCell& c = grid.cell(row, column);
      if (c.BlockType != piece::kItem && c.BlockType != piece::kBomb) continue;
      switch (c.sprite) {
        case PieceSprite::item_1:
        case PieceSprite::brick_item_A_1:
        case PieceSprite::brick_item_A_4:
          MarkNeighbours(row, column, lines, v);
          break;
        case PieceSprite::item_2:
        case PieceSprite::brick_item_A_2:
          MarkRow(row, column);
          break;
        case PieceSprite::item_3:
        case PieceSprite::brick_item_A_3:
          MarkNeighbours(row, column, lines, v);
          MarkRow(row, column);
          break;
        default:
          break;
      }
    }
  }
}

void StageGenerator::SetBlockHP(EditorGrid& grid) {
  const MapXML_Schema* record = LookUp(grid, false);
  if (record == nullptr) return;
  // The marks have to exist before LineHitPoints, which reads them through IsMarked.
  MarkBlasts(grid, record->LineCount);
  LineHitPoints(grid, *record, true);
}

// Gives the lines their values without any blast doubling, and leaves the marks of an earlier run
// alone.
void StageGenerator::SetBlockHP_Clear(EditorGrid& grid) {
  const MapXML_Schema* record = LookUp(grid, false);
  if (record == nullptr) return;
  LineHitPoints(grid, *record, false);
}

// Works upward from row 1, each line growing from the one before. Three values run along: h, the
// hit points of the line; v, the label of bonus squares; and s, a slow counter that pulls some
// upper lines back down. The order of the random draws is part of the result.
void StageGenerator::LineHitPoints(EditorGrid& grid, const MapXML_Schema& record, bool with_marks) {
  const int L = record.LineCount;
  const int slow_threshold = with_marks ? 6999 : 7999;
  grid.m_LineHp.clear();
  int v = record.StartHpBonus;
  int s = 0;
  int h = 0;
  int cap = 0;
  for (int i = 0; i < L; ++i) {
    const int a = rng_.Range(0, 10000);
    if (i >= 1) {
      if (a >= 9701) {
        // v may drop again but not below the record's StartHpBonus, and the first line always has
        // exactly that value.
        v = std::max(v - 1, record.StartHpBonus);
      } else if (a >= 8801) {
        ++v;
      }
    }
    if (i == 0) {
      h = GetFirstHP(record.Stage);
      // A first line of 60 gives a cap of 138, which is consulted once, on the third line from the
      // top.
      cap = RoundEven(static_cast<float>(h) * 2.3f);
    }
    if (s >= 1) s += rng_.Range(0, 10000) > slow_threshold ? 2 : 1;
    if (i >= 1) {
      const int p = h;
      if (i <= 5) {
        h = Grow(p, rng_.Range(_firstline_hp1, _firstline_hp2));
      } else if (i % 3 != 0) {
        if (i >= 14 && i % 3 == 2 && i < L - 3) {
          h = s;
        } else {
          h = Grow(p, rng_.Range(_3point2_hp1, _3point2_hp2));
        }
      } else {
        h = CeilF(static_cast<float>(p) * _3point_hp);
      }
      // The top three lines replace the value just computed and start again from p, the line
      // below, so that the stage ends on a gentle rise. Lines up to i = 5 are exempt, which
      // matters for very short stages.
      if (i >= 6) {
        if (i == L - 3) {
          h = Grow(p, rng_.Range(_lastline_hp1, _lastline_hp2));
          if (h > cap) h = CeilF(static_cast<float>(p) * 1.01f);
        } else if (i >= L - 2) {
          h = CeilF(static_cast<float>(p) * 1.01f);
        }
      }
    }
    // The stored index i counts from 0, while grid rows count from 1.
    grid.m_LineHp.emplace_back(i, h, v);

    const int row = i + 1;
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      int value = h;
      // Colour and the basic sprites are reset first, so a doubled look from an earlier run does
      // not linger on a cell that is no longer marked.
      c.label_color = LabelColor::White;
      switch (c.BlockType) {
        case piece::kSquare:
          c.sprite = PieceSprite::brick_1;
          break;
        case piece::kDoubleSquare:
          value = 2 * h;
          c.label_color = LabelColor::Green;
          break;
        case piece::kTriangle:
          c.sprite = PieceSprite::brick_1_1;
          break;
        case 7:
        case 8:
        case 9:
          value = h / 2;
          break;
        case 10:
        case 11:
        case 12:
          // Rounds down to an even number: 63 becomes 62.
          value = h - h % 2;
          c.label_color = LabelColor::Green;
          break;
        case 13:
          c.sprite = PieceSprite::brick_lock_6;
          break;
        case 14:
          c.sprite = PieceSprite::brick_lock_6_1;
          break;
        case piece::kBonusSquare:
          value = v;
          c.sprite = PieceSprite::brick_5;
          break;
        default:
          break;
      }
      // Doubling comes after the per-kind value, so a cell halved from 63 to 31 becomes 62, and a
      // marked double square reaches four times h. Bombs and bonus squares keep their value.
      if (with_marks && IsMarked(row, column) && c.BlockType != piece::kBomb &&
          c.BlockType != piece::kBonusSquare) {
        value *= 2;
        c.label_color = LabelColor::Green;
        if (c.sprite == PieceSprite::brick_1) c.sprite = PieceSprite::brick_8;
        if (c.sprite == PieceSprite::brick_1_1) c.sprite = PieceSprite::brick_8_1;
      }
      c.label = value;
    }
    // Set at the end of the line, so the first step of s happens on line i = 12.
    if (s == 0 && i == 11) s = h;
  }
}

// Refreshes colours and sprites only and leaves the labels as they are. It covers the grid's own
// height and needs no stage record, unlike SetBlockHP. The marks are drawn afresh, so inner
// neighbours are picked by chance on each call.
void StageGenerator::SetBlockHP2(EditorGrid& grid) {
  MarkBlasts(grid, grid.m_heightcnt());
  for (int row = 1; row <= grid.m_heightcnt(); ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      c.label_color = LabelColor::White;
      switch (c.BlockType) {
        case piece::kSquare:
          c.sprite = PieceSprite::brick_1;
          break;
        case piece::kDoubleSquare:
        case 10:
        case 11:
        case 12:
          c.label_color = LabelColor::Green;
          break;
        case piece::kTriangle:
          c.sprite = PieceSprite::brick_1_1;
          break;
        case piece::kBonusSquare:
          c.sprite = PieceSprite::brick_5;
          break;
        default:
          break;
      }
      if (IsMarked(row, column) && c.BlockType != piece::kBomb &&
          c.BlockType != piece::kBonusSquare) {
        c.label_color = LabelColor::Green;
        if (c.sprite == PieceSprite::brick_1) c.sprite = PieceSprite::brick_8;
        if (c.sprite == PieceSprite::brick_1_1) c.sprite = PieceSprite::brick_8_1;
      }
    }
  }
}

int StageGenerator::GetStageStartNum(int n) {
  if (n <= 50) return 36;
  if (n <= 100) return 44;
  if (n <= 300) return 52;
  if (n <= 500) return 60;
  if (n <= 840) return 68;
  if (n <= 960) return 76;
  return 84;
}

// Renumbers the ten lowest rows as a run rising by 1 per row, starting from a value set by the
// stage and shifted by its last digit. Stage 123 starts at 52 - 2 = 50, so row 1 gets 50 and row
// 10 gets 59.
void StageGenerator::createstage_changenum(EditorGrid& grid) {
  const auto stage = StageNumber();
  if (!stage) return;
  int adjust = 0;
  switch (*stage % 10) {
    case 0:
      adjust = -6;
      break;
    case 3:
      adjust = -2;
      break;
    case 4:
      adjust = -4;
      break;
    case 5:
      adjust = -3;
      break;
    case 7:
      adjust = -1;
      break;
    case 8:
      adjust = 1;
      break;
    default:
      break;
  }
  const int base = GetStageStartNum(*stage) + adjust;
  for (int row = 1; row <= std::min(10, grid.m_heightcnt()); ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      // Labels of 10 or less are left alone, as are cells without a piece.
      if (c.piece_shown && c.label > 10) c.label = base + row - 1;
    }
  }
}

// Despite its name, percent is a plain factor: 1.5 turns 20 into 30. Labels of 5 or less are
// skipped, so one that has shrunk that far no longer reacts to later calls.
void StageGenerator::ChangeHPBlock_Percent(EditorGrid& grid, float percent) {
  if (!std::isfinite(percent)) return;  // "inf" and "nan" read as numbers, but are none
  for (int row = grid.m_heightcnt(); row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (c.label > 5) c.label = RoundEvenHp(static_cast<float>(c.label) * percent);
    }
  }
}

// Draws one of five fractions by weight, with the weights chosen by how high the row lies. In a
// stage of 100 lines the bands end at rows 10, 20 and 40, so row 25 uses the third set; the
// minimums of 20 and 30 keep the bands apart in short stages.
float StageGenerator::LinePercent(int pox_y, int LineCount, bool plus) {
  const int hi = std::max(30, static_cast<int>(0.4f * static_cast<float>(LineCount)));
  const int mid = std::max(20, static_cast<int>(0.2f * static_cast<float>(LineCount)));
  const int band = pox_y <= 10 ? 0 : pox_y <= mid ? 1 : pox_y <= hi ? 2 : 3;
  static constexpr int kPlus[4][5] = {{4000, 2000, 100, 50, 5},
                                      {4000, 2000, 300, 200, 50},
                                      {4000, 2500, 500, 300, 70},
                                      {4000, 2500, 1000, 500, 100}};
  static constexpr int kMinus[4][5] = {{4000, 1000, 100, 50, 5},
                                       {4000, 2000, 200, 100, 10},
                                       {3500, 2500, 200, 100, 10},
                                       {3000, 2500, 500, 300, 50}};
  const int* w = plus ? kPlus[band] : kMinus[band];
  int* fields[5] = {&plus_per1, &plus_per2, &plus_per3, &plus_per4, &plus_per5};
  int* minus_fields[5] = {&minus_per1, &minus_per2, &minus_per3, &minus_per4, &minus_per5};
  int sum = 0;
  // The chosen weights are also copied into the plus_per or minus_per members; the other five keep
  // their earlier values.
  for (int i = 0; i < 5; ++i) {
    *(plus ? fields[i] : minus_fields[i]) = w[i];
    sum += w[i];
  }
  // For the first plus set a draw of 4500 passes the running sum 4000 but not 6000, so the result
  // is 0.09. The return after the loop covers a draw equal to the sum.
  const int r = rng_.Range(0, sum);
  static constexpr float kFractions[] = {0.04f, 0.09f, 0.14f, 0.22f, 0.30f};
  int running = 0;
  for (int i = 0; i < 5; ++i) {
    running += w[i];
    if (running > r) return kFractions[i];
  }
  return kFractions[4];
}

float StageGenerator::GetPercent_Plus(int pox_y, int LineCount) {
  return LinePercent(pox_y, LineCount, true);
}

// The fraction is positive here as well, so the caller has to apply the sign.
float StageGenerator::GetPercent_Minus(int pox_y, int LineCount) {
  return LinePercent(pox_y, LineCount, false);
}
