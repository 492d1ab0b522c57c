/*
 * Checks how a board cell passes through the editor: its name and position, the brick record read
 * from its sprite and turn, the snapshot that redraws a grid or undoes an edit, and the map text
 * that is saved and loaded. The tests work on an EditorGrid directly, without the editor scene.
 * Rows and columns count from 1, with row 12 at the top of a 12-row grid. The tools that clear,
 * delete and swap cells are covered as well.
 */
#include <gtest/gtest.h>

#include "editor/cell_names.h"
#include "editor/editor_grid.h"
#include "editor/grid_snapshot.h"
#include "editor/map_text.h"
#include "editor/map_tool_modes.h"
#include "editor/piece_catalogue.h"
#include "editor/temp_save_map.h"
#include "playfield/stage/stage_map.h"

namespace {

EditorCell Piece(PieceSprite sprite, int turn = 0, int label = 7) {
  EditorCell c;
  c.piece_shown = true;
  c.sprite = sprite;
  c.turn = turn;
  c.label = label;
  c.label_shown = true;
  return c;
}

}  // namespace

TEST(CellNamesTest, NamesAndPositions) {
  EXPECT_EQ(CellName(12, 3), "Brick_line12_3");
  EXPECT_EQ(ParseCellName("Brick_line12_3"), (CellPos{12, 3}));
  EXPECT_EQ(ParseCellName("Brick_li_3"), std::nullopt);
  EXPECT_EQ(GetCoordinateName(-0.5f, -0.115625f), (CellPos{1, 1}));
  for (int row = 1; row <= 40; ++row) {
    for (int column = 1; column <= 11; ++column) {
      const zv::Vec2 p = CellWorldPosition(row, column);
      ASSERT_EQ(GetCoordinateName(p.x, p.y), (CellPos{row, column}));
    }
  }
  // Quotients of exactly 2.5 and 1.5 both go to the even 2: column 3.
  ASSERT_EQ((-0.25f + 0.5f) / 0.1f, 2.5f);
  // Rounding half up would give 3 and so column 4 here, while rounding half down would give 1 and
  // so column 2 for the next position; the pair pins half-to-even.
  EXPECT_EQ(GetCoordinateName(-0.25f, -0.115625f).column, 3);
  ASSERT_EQ((-0.349999994f + 0.5f) / 0.1f, 1.5f);
  EXPECT_EQ(GetCoordinateName(-0.349999994f, -0.115625f).column, 3);
  // This variant takes cell indices counted from 0, x first: x 3 is column 4 and y 0 is row 1.
  EXPECT_EQ(GetCoordinateName_New(3.0f, 0.0f), (CellPos{1, 4}));
}

TEST(PieceCatalogueTest, SpriteAndTurnGiveTheRecordedKind) {
  struct Case {
    EditorCell cell;
    BrickType type;
    int hp;
    int temphp2;
  };
  // For triangles the turn picks the corner: 0 is LB, 90 RB, 180 RT and 270 LT. An angle between
  // them such as 45 gives None, and the label 7 then counts as 0 hp. The brick_8 sprites add a
  // temphp2 of 2, and the brick_lock_0 and item sprites report 0 hp although Piece gives them a
  // label.
  const Case cases[] = {
      {Piece(PieceSprite::brick_1), BrickType::Normal, 7, 0},
      {Piece(PieceSprite::Bluishgreen_A01), BrickType::Normal, 7, 0},
      {Piece(PieceSprite::brick_8), BrickType::Normal, 7, 2},
      {Piece(PieceSprite::brick_1_1, 0), BrickType::Triangle_LB, 7, 0},
      {Piece(PieceSprite::brick_1_1, 90), BrickType::Triangle_RB, 7, 0},
      {Piece(PieceSprite::brick_8_1, 180), BrickType::Triangle_RT, 7, 2},
      {Piece(PieceSprite::brick_1_1, 270), BrickType::Triangle_LT, 7, 0},
      {Piece(PieceSprite::brick_1_1, 45), BrickType::None, 0, 0},
      {Piece(PieceSprite::brick_5), BrickType::NormalBonus, 7, 0},
      {Piece(PieceSprite::brick_lock_6), BrickType::NMNormal, 7, 0},
      {Piece(PieceSprite::brick_lock_6_1, 270), BrickType::NMTriangle_LT, 7, 0},
      {Piece(PieceSprite::brick_lock_0), BrickType::NMNormal_ND, 0, 0},
      {Piece(PieceSprite::brick_lock_0_1, 90), BrickType::NMTriangle_RB_ND, 0, 0},
      {Piece(PieceSprite::brick_item_A_2), BrickType::HorizontalBomb, 7, 0},
      {Piece(PieceSprite::brick_item_A_4), BrickType::SurroundBomb, 7, 0},
      {Piece(PieceSprite::brick_Y_1), BrickType::TurnChange_Close, 7, 0},
      {Piece(PieceSprite::brick_Y_4), BrickType::TurnChange_NM, 7, 0},
      {Piece(PieceSprite::item_plus1), BrickType::ItemPlus1, 0, 0},
      {Piece(PieceSprite::item_1), BrickType::VerticalDamage, 0, 0},
      {Piece(PieceSprite::item_4), BrickType::Spread, 0, 0},
      {Piece(PieceSprite::Huddle), BrickType::None, 0, 0},
  };
  for (const auto& c : cases) {
    const CellRecord r = RecordForCell(c.cell);
    EXPECT_EQ(r.type, c.type) << PieceSpriteName(c.cell.sprite) << " " << c.cell.turn;
    EXPECT_EQ(r.hp, c.hp) << PieceSpriteName(c.cell.sprite);
    EXPECT_EQ(r.temphp2, c.temphp2) << PieceSpriteName(c.cell.sprite);
  }
  EditorCell hidden = Piece(PieceSprite::brick_1);
  hidden.piece_shown = false;
  EXPECT_EQ(RecordForCell(hidden).type, BrickType::None);
  EXPECT_EQ(RecordForCell(hidden).hp, 0);
}

TEST(GridSnapshotTest, SnapshotRedrawAndUndo) {
  EditorGrid grid(12);
  grid.ClearMap();
  const GridSnapshot empty = savecurrentblock(grid);
  ASSERT_EQ(empty.size(), 12u);
  for (const auto& [row, records] : empty) {
    ASSERT_EQ(records.size(), 11u);
    for (const auto& r : records) EXPECT_EQ(r.bricktype, BrickType::None);
  }
  EXPECT_TRUE(CreateNewMap(grid, empty));
  EXPECT_EQ(grid.alllinecnt, "12");

  grid.cell(12, 11) = Piece(PieceSprite::brick_8_1, 90, 14);  // the top row is restored too
  grid.cell(1, 1) = Piece(PieceSprite::item_plus1);
  grid.cell(3, 4) = Piece(PieceSprite::brick_lock_0);
  const GridSnapshot snap = savecurrentblock(grid);
  // The redraw goes into a second, cleared grid, so what is found there came from the snapshot.
  // Piece never sets BlockType, label colour or width; CreateNewMap works them out.
  EditorGrid copy(12);
  copy.ClearMap();
  ASSERT_TRUE(CreateNewMap(copy, snap));
  EXPECT_EQ(copy.cell(12, 11).sprite, PieceSprite::brick_8_1);
  EXPECT_EQ(copy.cell(12, 11).turn, 90);
  EXPECT_EQ(copy.cell(12, 11).label, 14);
  EXPECT_EQ(copy.cell(12, 11).label_color, LabelColor::Green);
  EXPECT_EQ(copy.cell(12, 11).BlockType, piece::kTriangle);
  EXPECT_EQ(copy.cell(1, 1).BlockType, piece::kPlusItem);
  EXPECT_EQ(copy.cell(1, 1).width, kItemSize);
  EXPECT_EQ(copy.currnetpluscnt, "1");
  EXPECT_EQ(copy.cell(3, 4).BlockType, piece::kNDSquare);
  // Piece switched this label on, but a brick_lock_0 piece has no hit points to show, so it is
  // hidden after the redraw.
  EXPECT_FALSE(copy.cell(3, 4).label_shown);

  // A record off the grid stops the redraw and leaves the counters.
  GridSnapshot off = {{0, {StateIn_Map(BrickType::Normal, 1, 3.0f, 20.0f, 0, 1, 1)}}};
  // A successful redraw writes the line count here, as the 12 above shows, so the surviving marker
  // means the counters were not refreshed.
  copy.alllinecnt = "x";
  EXPECT_FALSE(CreateNewMap_New(copy, off));
  EXPECT_EQ(copy.alllinecnt, "x");

  // Undo: after two edits the older slot holds the grid after the first edit.
  TempSaveMap undo;
  EXPECT_TRUE(undo.GetUndoData().empty());
  undo.SetUndoData(empty);
  EXPECT_TRUE(undo.GetUndoData().empty());  // directly after a load nothing can be undone
  undo.SetUndoData(snap);
  EXPECT_EQ(undo.GetUndoData().size(), 12u);
  undo.ClearData();
  EXPECT_TRUE(undo.GetUndoData().empty());
}

TEST(GridToolsTest, ClearDeleteAndSwap) {
  EditorGrid grid(12);
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= 11; ++column)
      grid.cell(row, column) = Piece(PieceSprite::brick_1);
  }
  grid.cell(2, 2) = Piece(PieceSprite::Huddle);
  grid.cell(2, 2).height = 120;
  grid.MoveBlock({2, 2}, {5, 5});
  EXPECT_EQ(grid.cell(5, 5).sprite, PieceSprite::Huddle);
  EXPECT_EQ(grid.cell(2, 2).sprite, PieceSprite::brick_1);
  grid.DeleteLine(3);
  for (int column = 1; column <= 11; ++column) {
    EXPECT_FALSE(grid.cell(3, column).piece_shown);
    EXPECT_EQ(grid.cell(3, column).BlockType, piece::kEmpty);
  }
  // ClearMap2 spares row 10 but hides row 11; ClearMap below hides the lower rows too and puts the
  // height of 120 back to kBlockSize.
  grid.ClearMap2();
  EXPECT_TRUE(grid.cell(10, 1).piece_shown);
  EXPECT_FALSE(grid.cell(11, 1).piece_shown);
  grid.ClearMap();
  EXPECT_FALSE(grid.cell(5, 5).piece_shown);
  EXPECT_EQ(grid.cell(5, 5).height, kBlockSize);
  EXPECT_EQ(grid.cell(5, 5).sprite, PieceSprite::Huddle);  // sprites stay, hidden
}

TEST(MapTextTest, SaveAndLoadThroughTheGamesFormat) {
  EditorGrid grid(12);
  grid.ClearMap();
  // The [data] header with CR LF takes 8 characters, and a row of eleven "0," pairs with CR LF
  // takes 24, which makes 496. The empty 12-row grid is written with 10 rows per block.
  EXPECT_EQ(GridToMapText(grid).size(), 8u + 10u * 24u + 8u + 10u * 24u);  // 22 lines
  grid.cell(1, 1) = Piece(PieceSprite::brick_8, 0, 14);  // doubled: written plain with its HP
  grid.cell(1, 2) = Piece(PieceSprite::item_3);
  grid.cell(12, 6) = Piece(PieceSprite::brick_1_1, 180, 30);
  const std::string text = GridToMapText(grid);
  const auto parsed = ParseStageMap(text, "map/t");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The triangle in row 12 brings the two upper rows into the text, so the parser finds 12 rows of
  // 11 cells instead of 10.
  EXPECT_EQ(parsed.cells.size(), 12u * 11u);

  EditorGrid loaded(5);
  ASSERT_EQ(LoadMapText(loaded, text, "map/t"), "");
  EXPECT_EQ(loaded.m_heightcnt(), 12);
  EXPECT_EQ(loaded.cell(1, 1).sprite, PieceSprite::brick_1);
  EXPECT_EQ(loaded.cell(1, 1).label, 14);
  EXPECT_EQ(loaded.cell(1, 1).label_color, LabelColor::White);
  EXPECT_EQ(loaded.cell(1, 2).sprite, PieceSprite::item_3);
  EXPECT_EQ(loaded.cell(12, 6).turn, 180);
  // Saving the loaded grid must give the same text although brick_8 came back as brick_1: the text
  // holds kind and hit points, not the doubled look.
  EXPECT_EQ(GridToMapText(loaded), text);

  EditorGrid untouched(3);
  untouched.cell(1, 1) = Piece(PieceSprite::brick_1);
  EXPECT_NE(LoadMapText(untouched, "[data]\n1,\n", "map/bad"), "");
  EXPECT_TRUE(untouched.cell(1, 1).piece_shown);
}

TEST(MoveBlock2, LabelsTakeTheLineHitPointsOfTheRowTheirPieceCameFrom) {
  EditorGrid grid(12);
  grid.cell(2, 1).piece_shown = grid.cell(5, 3).piece_shown = true;
  grid.cell(2, 1).BlockType = piece::kBonusSquare;
  grid.cell(5, 3).BlockType = piece::kSquare;
  EXPECT_FALSE(MoveBlock2(grid, {2, 1}, {5, 3}));  // no line records yet: nothing moves
  EXPECT_EQ(grid.cell(2, 1).BlockType, piece::kBonusSquare);

  // The first field is the row minus one, followed by the plain and the bonus hit points. A label
  // takes its line from the moved piece, but the choice of plain or bonus from what the cell held
  // before the swap.
  grid.m_LineHp = {{1, 10, 15}, {4, 40, 45}};  // rows 2 and 5
  ASSERT_TRUE(MoveBlock2(grid, {2, 1}, {5, 3}));
  EXPECT_EQ(grid.cell(2, 1).BlockType, piece::kSquare);
  EXPECT_EQ(grid.cell(2, 1).label, 45);  // row 5's bonus: this cell held a bonus square
  EXPECT_EQ(grid.cell(5, 3).BlockType, piece::kBonusSquare);
  EXPECT_EQ(grid.cell(5, 3).label, 10);  // row 2's plain hit points
}
