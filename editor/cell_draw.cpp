// The screen rebuild without one kind, and the weighted draw of what one cell should hold.
#include "editor/stage_generator.h"

// Raises every tally by one. CreateBlock2 adds the Item, BrickItem, DefaultFix and TriangleFix
// tallies to its weights, so those kinds grow likelier with each call until SpendItem resets them.
void cblockdata::AddAll() {
  DefaultHp2 += 1.0f;
  Item += 1.0f;
  BrickItem += 1.0f;
  DefaultFix += 1.0f;
  TriangleFix += 1.0f;
  DefaultHpBonus += 1.0f;
}

// Sets the tally that belongs to one piece code back to zero; a code without a tally changes
// nothing.
void cblockdata::SpendItem(int item) {
  switch (item) {
    case 3:
      DefaultHp2 = 0.0f;
      break;
    case 5:
      Item = 0.0f;
      break;
    case 6:
      BrickItem = 0.0f;
      break;
    case 15:
      DefaultFix = 0.0f;
      break;
    case 16:
      TriangleFix = 0.0f;
      break;
    case 20:
      DefaultHpBonus = 0.0f;
      break;
    default:
      break;
  }
}

// Takes a copy of the counts, so that spending them through ForCode leaves the stage record as it
// is.
RemainingCounts RemainingCounts::FromRecord(const MapXML_Schema& r) {
  RemainingCounts c;
  c.Blank = r.Blank;
  c.Default = r.Default;
  c.Triangle = r.Triangle;
  c.Item = r.Item;
  c.BrickItem = r.BrickItem;
  c.DefaultFix = r.DefaultFix;
  c.TriangleFix = r.TriangleFix;
  c.DefaultHpBonus = r.DefaultHpBonus;
  return c;
}

// The pointer leads into this object and lives no longer than it. Codes without a count, such as
// kDoubleSquare, give nullptr, so check before use.
int* RemainingCounts::ForCode(int code) {
  switch (code) {
    case piece::kEmpty:
      return &Blank;
    case piece::kSquare:
      return &Default;
    case piece::kTriangle:
      return &Triangle;
    case piece::kItem:
      return &Item;
    case piece::kBomb:
      return &BrickItem;
    case piece::kNMSquare:
      return &DefaultFix;
    case piece::kNMTriangle:
      return &TriangleFix;
    case piece::kBonusSquare:
      return &DefaultHpBonus;
    default:
      return nullptr;
  }
}

namespace {

// Numbers the four variants of a bomb, item or triangle from 1, with 0 for any other look. For
// bombs and items the number less one is the index into the sprite tables of ReSetCurrentScreen,
// so both orders must change together.
int InnerKind(const EditorCell& c) {
  switch (c.BlockType) {
    case piece::kBomb:
      switch (c.sprite) {
        case PieceSprite::brick_item_A_2:
          return 1;
        case PieceSprite::brick_item_A_1:
          return 2;
        case PieceSprite::brick_item_A_3:
          return 3;
        case PieceSprite::brick_item_A_4:
          return 4;
        default:
          return 0;
      }
    case piece::kItem:
      switch (c.sprite) {
        case PieceSprite::item_2:
          return 1;
        case PieceSprite::item_1:
          return 2;
        case PieceSprite::item_3:
          return 3;
        case PieceSprite::item_4:
          return 4;
        default:
          return 0;
      }
    case piece::kTriangle:
      return c.turn == 0 ? 1 : c.turn == 270 ? 2 : c.turn == 180 ? 3 : c.turn == 90 ? 4 : 0;
    default:
      return 0;
  }
}

}  // namespace

// Takes a snapshot of the lowest LineCount rows, clears the grid and redraws the snapshot without
// the kind nohavetype. Returns the number of empty cells, which the fill steps use as their room.
// Entries are appended to saved and all of them are redrawn, so pass an empty vector.
int StageGenerator::ReSetCurrentScreen(EditorGrid& grid, int LineCount,
                                       std::vector<ChangeBlockData>& saved, int nohavetype) {
  // cell() does not check its range, so rows above the grid must be cut off here.
  LineCount = std::min(LineCount, grid.m_heightcnt());
  for (int row = LineCount; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const EditorCell& c = grid.cell(row, column);
      ChangeBlockData d;
      d.xpos = column;
      d.ypos = row;
      // The kind to be filled again is recorded as empty, so its old cells count as blank and a
      // repeated step does not add to its earlier pieces.
      if (c.BlockType == nohavetype) {
        d.blocktype = piece::kEmpty;
        d.blockhp = 1;
        d.blockhpcolor = LabelColor::Black;
      } else {
        d.rotate_z = static_cast<float>(c.turn);
        d.blocktype = c.BlockType;
        d.blockhp = c.label;
        d.blockhpcolor = c.label_color;
        d.blocktype_inner = InnerKind(c);
      }
      saved.push_back(d);
    }
  }
  // This clears the whole grid, so rows above LineCount end up empty. Sprites and label numbers
  // survive it, which is why the label is not written back and the sprite can still be tested
  // below.
  grid.ClearMap();
  int blank = 0;
  for (const ChangeBlockData& d : saved) {
    EditorCell& c = grid.cell(d.ypos, d.xpos);
    c.BlockType = d.blocktype;
    c.piece_shown = true;
    c.label_shown = true;
    c.turn = 0;
    c.width = c.height = kBlockSize;
    const auto white_or_green = [&] {
      // Only green is kept; a black label turns white.
      c.label_color = d.blockhpcolor == LabelColor::Green ? LabelColor::Green : LabelColor::White;
    };
    switch (d.blocktype) {
      case piece::kEmpty:
        c.piece_shown = false;
        c.label_shown = false;
        ++blank;
        break;
      case piece::kSquare:
      case piece::kDoubleSquare:
        white_or_green();
        // A brick_8 square keeps its look, while any other sprite goes back to brick_1.
        c.sprite = c.sprite == PieceSprite::brick_8 ? PieceSprite::brick_8 : PieceSprite::brick_1;
        break;
      case piece::kTriangle:
        white_or_green();
        c.sprite =
            c.sprite == PieceSprite::brick_8_1 ? PieceSprite::brick_8_1 : PieceSprite::brick_1_1;
        c.turn = static_cast<int>(d.rotate_z);
        break;
      case piece::kItem: {
        constexpr PieceSprite kItems[] = {PieceSprite::item_2, PieceSprite::item_1,
                                          PieceSprite::item_3, PieceSprite::item_4};
        // With variant 0 the cell keeps its old sprite, the brick size and a shown label; the test
        // also keeps the index inside the table.
        if (d.blocktype_inner >= 1 && d.blocktype_inner <= 4) {
          c.label_color = LabelColor::White;
          c.sprite = kItems[d.blocktype_inner - 1];
          c.width = c.height = kItemSize;
          c.label_shown = false;
        }
        break;
      }
      case piece::kBomb: {
        constexpr PieceSprite kBombs[] = {PieceSprite::brick_item_A_2, PieceSprite::brick_item_A_1,
                                          PieceSprite::brick_item_A_3, PieceSprite::brick_item_A_4};
        if (d.blocktype_inner >= 1 && d.blocktype_inner <= 4) {
          c.label_color = LabelColor::White;
          c.sprite = kBombs[d.blocktype_inner - 1];
        }
        break;
      }
      case 7:
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14: {
        constexpr PieceSprite kTurnChange[] = {PieceSprite::brick_Y_2, PieceSprite::brick_Y_1,
                                               PieceSprite::brick_Y_4, PieceSprite::brick_Y_3};
        // Codes 11 to 14 reuse the sprites of 7 to 10: code 9 and code 13 both give index 2,
        // brick_Y_4, but 13 gets a green label.
        c.sprite = kTurnChange[(d.blocktype - 7) % 4];
        if (d.blocktype >= 11) c.label_color = LabelColor::Green;
        break;
      }
      case piece::kNMSquare:
        c.label_color = LabelColor::White;
        c.sprite = PieceSprite::brick_lock_6;
        break;
      case piece::kNMTriangle:
        c.label_color = LabelColor::White;
        c.sprite = PieceSprite::brick_lock_6_1;
        break;
      case piece::kNDSquare:
        c.sprite = PieceSprite::brick_lock_0;
        break;
      case piece::kNDTriangle:
        c.sprite = PieceSprite::brick_lock_0_1;
        break;
      case piece::kPlusItem:
        c.label_color = LabelColor::White;
        c.sprite = PieceSprite::item_plus1;
        c.width = c.height = kItemSize;
        c.label_shown = false;
        break;
      case piece::kBonusSquare:
        c.sprite = PieceSprite::brick_5;
        break;
      default:
        break;  // code 0 or above 20: the sprite and label the cell had, now shown
    }
  }
  return blank;
}

// Draws one piece code at random, weighted by what is left of each kind. With only 2 blanks and 3
// squares left the weights are 200 and 300, so a draw of 250 passes the blanks and returns
// kSquare. The counts are not reduced here; that is up to the caller.
int StageGenerator::CreateBlock2(const RemainingCounts& n, float fixplus, int current_ypos,
                                 int current_xpos, const cblockdata& tally, bool mirrormodel,
                                 int resetper, float linemag) {
  // The list is a member, so entries of the previous draw must go first.
  CreateBlock_Data.clear();
  auto add = [&](int count, int value, float weight, bool condition = true) {
    if (count >= 1 && condition) CreateBlock_Data.push_back({count, value, weight});
  };
  const auto f = [](int v) { return static_cast<float>(v); };
  const float reset = f(resetper);
  add(n.Blank, piece::kEmpty, 100.0f * f(n.Blank));
  add(n.Default, piece::kSquare, 100.0f * f(n.Default));
  // With mirrormodel set, column 5 gets no triangle.
  add(n.Triangle, piece::kTriangle, f(n.Triangle) * (reset + 105.0f),
      !(mirrormodel && current_xpos == 5));
  // With linemag 1, resetper 0, 2 items left and a tally of 3, the weight is 15 * 5 = 75. The
  // tally alone is not enough: a kind with no count left is not entered.
  add(n.Item, piece::kItem, (15.0f * linemag + reset) * (f(n.Item) + tally.Item));
  add(n.BrickItem, piece::kBomb, (10.0f * linemag + reset) * (f(n.BrickItem) + tally.BrickItem));
  // Both locked kinds can be drawn in rows 1 and 2 only. With 2 left, fixplus 1.5 and a tally of 1
  // the weight is 300 + 100 = 400.
  add(n.DefaultFix, piece::kNMSquare,
      100.0f * f(n.DefaultFix) * fixplus + 100.0f * tally.DefaultFix, current_ypos <= 2);
  add(n.TriangleFix, piece::kNMTriangle,
      100.0f * f(n.TriangleFix) * fixplus + 100.0f * tally.TriangleFix, current_ypos <= 2);
  add(n.DefaultHpBonus, piece::kBonusSquare, f(n.DefaultHpBonus) * (reset + 105.0f));

  float sum = 0.0f;
  for (const sblockdata& d : CreateBlock_Data) sum += d.percent;
  const float r = rng_.Range(0.0f, sum);
  float running = 0.0f;
  for (const sblockdata& d : CreateBlock_Data) {
    running += d.percent;
    // The strict comparison means that an entry of weight zero is not chosen.
    if (running > r) return d.value;
  }
  // Reached when no kind is left, or when the draw equals the full sum.
  return piece::kEmpty;
}
