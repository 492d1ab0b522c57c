// The fill steps: the default layout, the triangle, bomb and item steps, bonus squares, +1
// items and the bonus marking.
#include <algorithm>
#include <array>

#include "editor/map_xml.h"
#include "editor/stage_generator.h"

namespace {

// Leaves the piece code alone; where the code must become empty too, use MakeEmpty.
void Hide(EditorCell& c) {
  c.piece_shown = false;
  c.label_shown = false;
}

// A candidate cell: a shown square with a placeholder label, code 1 until decided.
void DrawSquare(EditorCell& c, int label, int size) {
  c.piece_shown = true;
  c.sprite = PieceSprite::brick_1;
  c.label_shown = true;
  c.label = label;
  c.label_color = LabelColor::White;
  c.turn = 0;
  c.width = c.height = size;
  c.BlockType = piece::kEmpty;
}

// Also resets the code, because the removal steps and the fill steps find pieces and free cells by
// BlockType, not by what is shown.
void MakeEmpty(EditorCell& c) {
  Hide(c);
  c.BlockType = piece::kEmpty;
}

// Splits a count into turn quarters by one draw per piece; with `quarters` 3 a draw of 7500 or
// more counts in none.
std::array<int, 4> SplitQuarters(zv::Random& rng, int count, int quarters) {
  std::array<int, 4> q{0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const int a = rng.Range(0, 10000);
    // Each quarter covers 2500 values, so a draw of 6000 goes to index 2. With three quarters the
    // counts may add up to less than count, and FillStep gives the uncounted triangles its last
    // turn.
    const int index = a / 2500;
    if (index < quarters) ++q[index];
  }
  return q;
}

}  // namespace

std::optional<int> StageGenerator::StageNumber() const {
  int stage = 0;
  if (!ReadXmlInteger(fileName, stage)) return std::nullopt;
  return stage;
}

// Finds the record of the current stage, or null when the file name gives no number or the number
// has no record. It also grows the grid, so after a successful call rows 1 to LineCount exist and
// callers may use cell() on them. The grid is not shrunk here.
const MapXML_Schema* StageGenerator::LookUp(EditorGrid& grid, bool write_labels) {
  const auto stage = StageNumber();
  if (!stage) return nullptr;
  const MapXML_Schema* record = params_.Find(*stage);
  if (record == nullptr) return nullptr;
  if (grid.m_heightcnt() < record->LineCount) grid.Resize(record->LineCount);
  if (write_labels) {
    grid.alllinecnt = std::to_string(record->LineCount);
    grid.currnetpluscnt = "0";
  }
  return record;
}

// Builds a stage from number 101 up. The default layout must come first because it clears the
// grid; each later step fills cells that are still empty. Bonus squares and +1 items are separate
// steps and not part of this run.
void StageGenerator::createfile_xml(EditorGrid& grid) {
  const auto stage = StageNumber();
  if (!stage || *stage < 101) return;
  createfile_xml_defaultblock(grid);
  createfile_xml_triangleblock(grid);
  createfile_xml_blockitemblock(grid);
  createfile_xml_itemblock(grid);
  SetBlockHP_Clear(grid);
}

// Lays out plain squares, locked squares and locked triangles from the top row down. Each cell is
// one weighted draw over the remaining budgets, and the chosen kind's budget drops by one, so its
// chance falls for the cells that follow.
void StageGenerator::createfile_xml_defaultblock(EditorGrid& grid) {
  grid.ClearMap();
  const MapXML_Schema* record = LookUp(grid, true);
  if (record == nullptr) return;
  int T = record->Total;
  int D = record->Default;
  int DF = record->DefaultFix;
  int TF = record->TriangleFix;
  // B is the number of cells left empty for the later steps: a Total of 100 with 60 squares, 5
  // locked squares and 3 locked triangles leaves 32.
  int B = record->Total - record->TriangleFix - record->Default - record->DefaultFix;
  const std::array<int, 4> q = SplitQuarters(rng_, TF, 4);

  for (int row = record->LineCount; row >= 1; --row) {
    // The weight of locked pieces: full in the lowest row, 0.3 and 0.1 in the next two, and none
    // above, where they cannot appear.
    const float d = row == 1 ? 1.0f : row == 2 ? 0.3f : row == 3 ? 0.1f : 0.0f;
    const float u = 100.0f * d;
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      // Counts are budgets: once T is spent (or overspent) the rest of the stage stays empty.
      if (T <= 0) {
        Hide(c);
        continue;
      }
      DrawSquare(c, 50, kBlockSize);
      // Above row 3 the draw spans all of T, locked pieces included; their share then falls to
      // plain squares.
      const float r = d > 0.0f ? rng_.Range(0.0f, u * static_cast<float>(DF + TF) +
                                                      100.0f * static_cast<float>(B + D))
                               : static_cast<float>(rng_.Range(0, 100 * T));
      if (r <= 100.0f * static_cast<float>(B)) {
        MakeEmpty(c);
        --B;
        --T;
        continue;
      }
      const float G = 100.0f * static_cast<float>(B + D);
      enum class Piece { Square, NMSquare, NMTriangle } piece_kind = Piece::Square;
      int turn = 0;
      // The bands follow each other: empty, square, locked square, then the four turns. In row 1
      // with B 2, D 3, DF 1, TF 2 and q {1, 0, 1, 0}, G is 500. Up to 200 is empty, below 500 a
      // square, up to 600 a locked square, below 700 a triangle turned 270 and below 800 one
      // turned 90.
      if (DF >= 1 && TF >= 1) {
        const auto band = [&](int n) { return G + u * static_cast<float>(n); };
        if (d == 0.0f || r < G) {
          piece_kind = Piece::Square;
        } else if (r <= band(DF)) {
          piece_kind = Piece::NMSquare;
        } else if (r < band(DF + q[0])) {
          piece_kind = Piece::NMTriangle;
          turn = 270;
        } else if (r < band(DF + q[0] + q[1])) {
          piece_kind = Piece::NMTriangle;
          turn = 180;
        } else if (r < band(DF + q[0] + q[1] + q[2])) {
          piece_kind = Piece::NMTriangle;
          turn = 90;
        } else if (r < band(DF + q[0] + q[1] + q[2] + q[3])) {
          piece_kind = Piece::NMTriangle;
          turn = 0;
        }
      } else if (DF >= 1) {
        if (d > 0.0f && r > G) piece_kind = Piece::NMSquare;
      } else if (TF >= 1) {
        // Without locked squares left the quarters are not used, and a locked triangle gets turn
        // 270.
        if (d > 0.0f && r > G) {
          piece_kind = Piece::NMTriangle;
          turn = 270;
        }
      }
      switch (piece_kind) {
        case Piece::Square:
          c.BlockType = piece::kSquare;
          --D;
          break;
        case Piece::NMSquare:
          c.BlockType = piece::kNMSquare;
          c.sprite = PieceSprite::brick_lock_6;
          --DF;
          break;
        case Piece::NMTriangle:
          c.BlockType = piece::kNMTriangle;
          c.sprite = PieceSprite::brick_lock_6_1;
          c.turn = turn;
          --TF;
          break;
      }
      --T;
    }
  }
}

void StageGenerator::createfile_xml_triangleblock(EditorGrid& grid) {
  FillStep(grid, FillKind::Triangle);
}
void StageGenerator::createfile_xml_blockitemblock(EditorGrid& grid) {
  FillStep(grid, FillKind::Bomb);
}
void StageGenerator::createfile_xml_itemblock(EditorGrid& grid) {
  FillStep(grid, FillKind::Item);
}

// Shared by the triangle, bomb and item steps. It removes the kind's earlier pieces, then draws
// for each empty cell from the top: n counts the candidates left, b those to stay empty and k the
// pieces to place. Each draw lowers n and either b or k, so n = b + k holds throughout.
void StageGenerator::FillStep(EditorGrid& grid, FillKind kind) {
  const MapXML_Schema* record = LookUp(grid, true);
  if (record == nullptr) return;
  const int K = kind == FillKind::Triangle ? record->Triangle
                : kind == FillKind::Bomb   ? record->BrickItem
                                           : record->Item;
  std::array<int, 4> q = SplitQuarters(rng_, K, kind == FillKind::Triangle ? 3 : 4);
  const int code = kind == FillKind::Triangle ? piece::kTriangle
                   : kind == FillKind::Bomb   ? piece::kBomb
                                              : piece::kItem;
  std::vector<ChangeBlockData> saved;
  const int e = ReSetCurrentScreen(grid, record->LineCount, saved, code);
  // With Total 100, K 10 and 40 empty cells, n is 40 and b 30, so the first cell gets a piece with
  // a chance of about one in four.
  int n = std::min(record->Total - K, e);
  int b = n - K;
  int k = K;
  const int size = kind == FillKind::Item ? kItemSize : kBlockSize;

  for (int row = record->LineCount; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (n <= 0) {
        Hide(c);
        continue;
      }
      // Pieces of the other kinds stay where they are and use up no draw.
      if (c.BlockType != piece::kEmpty) continue;
      DrawSquare(c, 50, size);
      // All pieces are placed; DrawSquare has set the empty code already, so hiding is enough.
      if (k <= 0) {
        Hide(c);
        continue;
      }
      const int r = rng_.Range(0, 100 * n);
      const int b1 = 100 * (b + q[0]);
      const int b2 = 100 * (b + q[0] + q[1]);
      const int b3 = 100 * (b + q[0] + q[1] + q[2]);
      const int b4 = 100 * (b + q[0] + q[1] + q[2] + q[3]);
      int band = 0;  // 0 empty, 1 to 4 the piece variants
      if (kind == FillKind::Triangle) {
        // With b 30 and q {3, 2, 4} the limits are 3000, 3300, 3500 and 3900. A draw of 3200 gives
        // band 1, and 3950 gives band 4, which holds the triangles that SplitQuarters did not
        // count.
        band = r <= 100 * b ? 0 : r <= b1 ? 1 : r <= b2 ? 2 : r <= b3 ? 3 : 4;
      } else {
        band = (r < 100 * b || r > b4) ? 0 : r < b1 ? 1 : r < b2 ? 2 : r < b3 ? 3 : 4;
      }
      --n;
      if (band == 0) {
        MakeEmpty(c);
        --b;
        continue;
      }
      --k;
      if (kind == FillKind::Triangle) {
        constexpr int kTurns[] = {0, 270, 180, 90};
        // Band 4 has no quarter count for triangles, so there is nothing to reduce.
        if (band <= 3) --q[band - 1];
        c.BlockType = piece::kTriangle;
        c.sprite = PieceSprite::brick_1_1;
        c.turn = kTurns[band - 1];
        c.label = 50 + band;
      } else if (kind == FillKind::Bomb) {
        // The same order as in InnerKind and ReSetCurrentScreen. If they differed, the rebuild at
        // the start of the next step would change the bombs' sprites.
        constexpr PieceSprite kBombs[] = {PieceSprite::brick_item_A_2, PieceSprite::brick_item_A_1,
                                          PieceSprite::brick_item_A_3, PieceSprite::brick_item_A_4};
        --q[band - 1];
        c.BlockType = piece::kBomb;
        c.sprite = kBombs[band - 1];
        c.label = 50 + band;
      } else {
        constexpr PieceSprite kItems[] = {PieceSprite::item_2, PieceSprite::item_1,
                                          PieceSprite::item_3, PieceSprite::item_4};
        --q[band - 1];
        c.BlockType = piece::kItem;
        c.sprite = kItems[band - 1];
        c.label_shown = false;
      }
    }
  }
}

// Places the bonus squares by the same draw as FillStep but with one variant, then walks the rows
// from the bottom to give them hit points. Both passes run over the record's LineCount rows.
void StageGenerator::createfile_xml_bonusblock(EditorGrid& grid) {
  const MapXML_Schema* record = LookUp(grid, true);
  if (record == nullptr) return;
  const int K = record->DefaultHpBonus;
  std::vector<ChangeBlockData> saved;
  const int e = ReSetCurrentScreen(grid, record->LineCount, saved, piece::kBonusSquare);
  int n = std::min(record->Total - K, e);
  int b = n - K;
  int k = K;
  for (int row = record->LineCount; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (n <= 0 || c.BlockType != piece::kEmpty) continue;
      const int width = c.width;
      const int height = c.height;
      DrawSquare(c, 2, kBlockSize);
      c.width = width;  // the bonus step keeps the candidate's size
      c.height = height;
      if (k <= 0) {
        Hide(c);
        continue;
      }
      const int r = rng_.Range(0, 100 * n);
      // With n 40 and b 30 a draw from 3000 up places a bonus square.
      if (r >= 100 * b) {
        c.BlockType = piece::kBonusSquare;
        c.width = c.height = kBlockSize;
        c.sprite = PieceSprite::brick_5;
        c.label = 2;
        --k;
      } else {
        MakeEmpty(c);
        --b;
      }
      --n;
    }
  }
  // Bonus hit points drift up a little from the lowest line, never below StartHpBonus.
  int v = record->StartHpBonus;
  for (int row = 1; row <= record->LineCount; ++row) {
    // Row 1 draws as well without using the result, so leaving that draw out would shift the
    // random sequence after it.
    const int a = rng_.Range(0, 10000);
    if (row >= 2) {
      // From 9701 the value falls by one, from 8801 to 9700 it rises by one, otherwise it stays.
      // Starting at 5, draws of 9000, 9800 and 9900 for rows 2 to 4 give 6, 5 and 5.
      if (a >= 9701) {
        v = std::max(v - 1, record->StartHpBonus);
      } else if (a >= 8801) {
        ++v;
      }
    }
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (c.BlockType != piece::kBonusSquare) continue;
      c.sprite = PieceSprite::brick_5;
      c.label = v;
    }
  }
}

namespace {

// Rows of the two removal steps: the record's LineCount above stage 100, all rows otherwise;
// none when a stage above 100 has no record.
int RemovalRows(const EditorGrid& grid, std::optional<int> stage, const MapXmlParams& params) {
  if (stage && *stage > 100) {
    const MapXML_Schema* record = params.Find(*stage);
    if (record == nullptr) return -1;
    // The grid is not grown here, unlike in LookUp, so the row count has to fit the grid.
    return std::min(record->LineCount, grid.m_heightcnt());
  }
  return grid.m_heightcnt();
}

// Empties the cells of one piece code in rows 1 to rows. The caller must keep rows within the grid
// height, since cell() does not check it.
void RemoveCode(EditorGrid& grid, int rows, int code) {
  for (int row = rows; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (c.BlockType == code) MakeEmpty(c);
    }
  }
}

}  // namespace

void StageGenerator::createfile_xml_bonusblock_clear(EditorGrid& grid) {
  const int rows = RemovalRows(grid, StageNumber(), params_);
  if (rows < 0) return;
  RemoveCode(grid, rows, piece::kBonusSquare);
}

// Scatters +1 items over empty cells, at most one a row, and counts them for the toolbar. Old +1
// items go first, so their cells are free again and a repeated call starts a new count.
void StageGenerator::ChangePlusItem(EditorGrid& grid) {
  const auto stage = StageNumber();
  if (!stage || *stage < 101) return;
  const MapXML_Schema* record = LookUp(grid, false);
  if (record == nullptr) return;
  grid.currnetpluscnt_num = 0;
  RemoveCode(grid, record->LineCount, piece::kPlusItem);
  for (int row = record->LineCount; row >= 1; --row) {
    // About one row in ten is passed over.
    if (rng_.Range(0, 10000) > 9000) continue;
    const bool odd = row % 2 == 1;
    bool placed = false;
    for (int i = 0; i < kGridColumns && !placed; ++i) {
      // Odd rows are searched from the left and even rows from the right: row 3 starts at column
      // 1, row 4 at column 11.
      const int column = odd ? 1 + i : kGridColumns - i;
      EditorCell& c = grid.cell(row, column);
      if (c.BlockType != piece::kEmpty) continue;
      // An empty cell takes the item with a chance of about 60 percent in odd rows and 75 in even
      // ones. If every draw fails, the row stays without one.
      if (rng_.Range(0, 10000) > (odd ? 5999 : 7499)) continue;
      c.piece_shown = true;
      c.sprite = PieceSprite::item_plus1;
      c.label_shown = false;
      c.turn = 0;
      c.width = c.height = kItemSize;
      c.BlockType = piece::kPlusItem;
      ++grid.currnetpluscnt_num;
      placed = true;
    }
  }
  grid.currnetpluscnt = std::to_string(grid.currnetpluscnt_num);
}

void StageGenerator::ChangePlusItem_Clear(EditorGrid& grid) {
  const int rows = RemovalRows(grid, StageNumber(), params_);
  // A stage above 100 without a record returns before the counters are touched.
  if (rows < 0) return;
  grid.currnetpluscnt_num = 0;
  RemoveCode(grid, rows, piece::kPlusItem);
  grid.currnetpluscnt = "0";
  grid.alllinecnt = std::to_string(rows);
}

// Changes the look only: squares labelled 1 to 20 get the bonus sprite but keep their piece code.
// Steps that search for kBonusSquare therefore do not find them, and ReSetCurrentScreen draws a
// kSquare among them with brick_1 again.
void StageGenerator::ChangeBonusBlock(EditorGrid& grid) {
  for (int row = grid.m_heightcnt(); row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      if (c.label >= 1 && c.label <= 20 && c.sprite == PieceSprite::brick_1) {
        c.sprite = PieceSprite::brick_5;
      }
    }
  }
}
