// The mirrored model generator and the re-placement of one kind.
#include <deque>

#include "editor/stage_generator.h"

namespace {

// Changes only the two display flags; the cell keeps its BlockType, sprite and label.
void Hide(EditorCell& c) {
  c.piece_shown = false;
  c.label_shown = false;
}

// The base look that createfile_xml_model gives a cell before drawing its kind. The switch there
// then changes only what differs, and turn and height are reset so that nothing of an earlier
// piece stays.
void DrawModelSquare(EditorCell& c) {
  c.piece_shown = true;
  c.sprite = PieceSprite::brick_1;
  c.label_shown = true;
  c.label_color = LabelColor::White;
  c.label = 50;
  c.turn = 0;
  c.height = kBlockSize;
  c.BlockType = piece::kEmpty;
}

// Swaps 0 with 270 and 90 with 180, so applying it twice gives the first turn back. Any other
// value passes through.
int MirrorTurn(int turn) {
  switch (turn) {
    case 0:
      return 270;
    case 270:
      return 0;
    case 180:
      return 90;
    case 90:
      return 180;
    default:
      return turn;
  }
}

// Indexed by GetItem() - 1, so the order carries meaning: a result of 1 is item_2 and a result of
// 2 is item_1.
constexpr PieceSprite kItemSprites[] = {PieceSprite::item_2, PieceSprite::item_1,
                                        PieceSprite::item_3, PieceSprite::item_4};
// Indexed by GetItemBlock() - 1 in the same way.
constexpr PieceSprite kBombSprites[] = {PieceSprite::brick_item_A_2, PieceSprite::brick_item_A_1,
                                        PieceSprite::brick_item_A_3, PieceSprite::brick_item_A_4};

}  // namespace

// A weighted choice: the draw is compared with the running sums of the four weights. With weights
// 40, 30, 20 and 10, a draw of 65 is past 40 but below 70 and gives 2. The result is 1 to 4, which
// the sprite table relies on.
int StageGenerator::GetItem() {
  const int r = rng_.Range(0, itemper1 + itemper2 + itemper3 + itemper4);
  if (r < itemper1) return 1;
  if (r < itemper1 + itemper2) return 2;
  if (r < itemper1 + itemper2 + itemper3) return 3;
  return 4;
}

// The same method as GetItem, with the bomb pieces' own four weights.
int StageGenerator::GetItemBlock() {
  const int r = rng_.Range(0, itemblockper1 + itemblockper2 + itemblockper3 + itemblockper4);
  if (r < itemblockper1) return 1;
  if (r < itemblockper1 + itemblockper2) return 2;
  if (r < itemblockper1 + itemblockper2 + itemblockper3) return 3;
  return 4;
}

int StageGenerator::DrawTurn() {
  const int a = rng_.Range(0, 10000);
  if (a < 2500) return 0;
  if (a < 5000) return 270;
  if (a < 7500) return 180;
  return 0;
}

// Works from the middle column outwards and down each column from the highest row, drawing one
// kind for a cell and its mirror image. The map is cleared before the record is looked up, so a
// stage without a record ends with a cleared map.
void StageGenerator::createfile_xml_model(EditorGrid& grid) {
  grid.ClearMap();
  const MapXML_Schema* record = LookUp(grid, true);
  if (record == nullptr) return;
  // A working copy that is counted down; the record itself stays as loaded.
  RemainingCounts counts = RemainingCounts::FromRecord(*record);
  int T = record->Total;
  // The stage's height relative to 17 rows: 34 rows give 2.0.
  const float linemag = static_cast<float>(record->LineCount) / 17.0f;
  cblockdata tally;

  for (int x = 5; x >= 0; --x) {
    for (int row = record->LineCount; row >= 1; --row) {
      EditorCell& main = grid.cell(row, x + 1);
      // x counts from 0, cells from 1. For x = 4 the pair is columns 5 and 7, for x = 0 columns 1
      // and 11; the middle column, x = 5, has no partner.
      EditorCell* mirror = x == 5 ? nullptr : &grid.cell(row, kGridColumns - x);
      // A pair can overspend T by one, so an exhausted budget is T <= 0.
      if (T <= 0) {
        Hide(main);
        continue;
      }
      DrawModelSquare(main);
      if (mirror) DrawModelSquare(*mirror);
      // One draw serves both cells, so the two sides cannot differ in kind. CreateBlock2 gets row
      // and column counted from 0, unlike grid.cell.
      const int k = CreateBlock2(counts, 0.0f, row - 1, x, tally, true, 0, linemag);
      main.BlockType = k;
      if (mirror) mirror->BlockType = k;
      // Applies a change to the cell and to its partner where there is one.
      auto both = [&](auto&& apply) {
        apply(main);
        if (mirror) apply(*mirror);
      };
      switch (k) {
        case piece::kEmpty:
          both(Hide);
          tally.AddAll();
          break;
        case piece::kSquare:
          tally.AddAll();
          break;
        case piece::kTriangle: {
          const int turn = DrawTurn();
          both([](EditorCell& c) { c.sprite = PieceSprite::brick_1_1; });
          // The turn is set outside both() because the partner needs the mirrored one: 180 here
          // becomes 90 there.
          main.turn = turn;
          if (mirror) mirror->turn = MirrorTurn(turn);
          tally.AddAll();
          break;
        }
        case piece::kItem: {
          // Drawn once, before both(), so that the pair shows the same item.
          const PieceSprite sprite = kItemSprites[GetItem() - 1];
          both([&](EditorCell& c) {
            c.sprite = sprite;
            c.label_shown = false;
          });
          tally.SpendItem(piece::kItem);
          break;
        }
        case piece::kBomb: {
          const PieceSprite sprite = kBombSprites[GetItemBlock() - 1];
          both([&](EditorCell& c) { c.sprite = sprite; });
          tally.SpendItem(piece::kBomb);
          break;
        }
        case piece::kNMSquare:
          both([](EditorCell& c) { c.sprite = PieceSprite::brick_lock_6; });
          tally.SpendItem(piece::kNMSquare);
          break;
        case piece::kNMTriangle: {
          const int turn = DrawTurn();
          both([](EditorCell& c) { c.sprite = PieceSprite::brick_lock_6_1; });
          main.turn = turn;
          if (mirror) mirror->turn = MirrorTurn(turn);
          tally.SpendItem(piece::kNMTriangle);
          break;
        }
        case piece::kBonusSquare:
          main.sprite = PieceSprite::brick_5;
          both([](EditorCell& c) { c.label = 2; });
          tally.SpendItem(piece::kBonusSquare);
          break;
        default:
          break;
      }
      // A pair costs two from the total and two from its kind. With T at 1 a pair leaves -1, which
      // is why the test above is not for exactly 0.
      const int spent = mirror ? 2 : 1;
      T -= spent;
      if (int* count = counts.ForCode(k)) *count -= spent;
    }
  }
  // Runs after the loops, when the kinds have been settled.
  SetBlockHP(grid);
}

// Re-places one kind in an existing map. The first pass notes where that kind stands; the second
// walks the cells in the same order, charges them to the record's budgets, draws some of them
// again and moves blocks between the new places and the noted ones.
void StageGenerator::ChangeBlock(EditorGrid& grid, int blocktype_) {
  const MapXML_Schema* record = LookUp(grid, false);
  if (record == nullptr) return;
  RemainingCounts counts = RemainingCounts::FromRecord(*record);
  int T = record->Total;
  const float linemag = static_cast<float>(record->LineCount) / 17.0f;
  cblockdata tally;
  // Passed on to CreateBlock2 for the cells drawn again; a kind without a case below passes 0.
  int resetper = 0;
  switch (blocktype_) {
    case 3:
      resetper = 50;
      break;
    case 4:
      resetper = 75;
      break;
    case 5:
      resetper = 20;
      break;
    case 6:
      resetper = 10;
      break;
    case 7:
      resetper = -25;
      break;
    case 20:
      resetper = 200;
      break;
    default:
      break;
  }

  // Filled from the highest row down and from left to right, so the front is the first match in
  // that order. It must be complete before the second pass starts moving blocks.
  std::deque<ChangeBlockData> list;
  for (int row = record->LineCount; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const EditorCell& c = grid.cell(row, column);
      // 7 stands for two codes here, 7 and 8; the other kinds match only themselves.
      const bool match =
          blocktype_ == 7 ? (c.BlockType == 7 || c.BlockType == 8) : c.BlockType == blocktype_;
      if (!match) continue;
      ChangeBlockData d;
      d.xpos = column;
      d.ypos = row;
      d.blocktype = c.BlockType;
      d.blockhp = c.label;
      d.blockhpcolor = c.label_color;
      list.push_back(d);
    }
  }

  for (int row = record->LineCount; row >= 1; --row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      EditorCell& c = grid.cell(row, column);
      const bool have_noted = !list.empty();
      // Only looked at here; the entry leaves the list when a move uses it. The empty position is
      // never used, since a move also requires have_noted.
      const CellPos noted = have_noted ? CellPos{list.front().ypos, list.front().xpos} : CellPos{};
      if (T <= 0) {
        Hide(c);
        continue;
      }
      const int code = c.BlockType;
      bool drawn = false;
      int k = code;
      // For 5 and 20, empty cells and cells of that kind are drawn again, a plus item counts as
      // empty, and the rest keep their kind.
      if (blocktype_ == 5 || blocktype_ == 20) {
        if (code == piece::kEmpty || code == blocktype_) {
          drawn = true;
        } else if (code == piece::kPlusItem) {
          k = piece::kEmpty;
        }
      } else if (code == piece::kEmpty || code == piece::kPlusItem) {
        // For the other kinds, empty cells and plus items count as empty without a draw.
        k = piece::kEmpty;
      } else if (code != piece::kNMSquare && code != piece::kNMTriangle &&
                 code != piece::kBonusSquare) {
        // NM pieces and bonus squares keep their kind; what remains is drawn again.
        drawn = true;
      }
      if (drawn) {
        k = CreateBlock2(counts, 0.0f, row - 1, column - 1, tally, false, resetper, linemag);
      }
      bool move = false;
      // Kept cells are charged too, so later draws see only what is left of the budgets. A code
      // without a counter costs nothing and causes no move.
      if (int* count = counts.ForCode(k)) {
        --*count;
        --T;
        switch (k) {
          case piece::kEmpty:
          case piece::kSquare:
            tally.AddAll();
            if (k == piece::kEmpty && blocktype_ == 1) Hide(c);
            break;
          case piece::kTriangle:
            tally.AddAll();
            move = blocktype_ == 4;
            break;
          case piece::kItem:
            tally.SpendItem(piece::kItem);
            move = blocktype_ == 5;
            break;
          case piece::kBomb:
            tally.SpendItem(piece::kBomb);
            move = blocktype_ == 6;
            break;
          case piece::kNMSquare:
          case piece::kNMTriangle:
            tally.SpendItem(k);
            break;
          case piece::kBonusSquare:
            move = blocktype_ == 20;
            break;
          default:
            break;
        }
      }
      // Each noted place is used at most once; when the list is empty, no more blocks are moved.
      if (move && have_noted) {
        grid.MoveBlock({row, column}, noted);
        list.pop_front();
      }
    }
  }
}
