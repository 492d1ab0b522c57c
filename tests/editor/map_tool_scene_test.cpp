/*
 * Drives the map editor scene by pressing its toolbar buttons and grid cells, then checks the mode
 * flags, the cell model, the labels and the scene nodes. The order within a test matters: Tool
 * presses a button that chooses a mode, and the next Click applies that mode to a cell. At gives
 * the live cell of the editor's grid, so a test can read what a click did or prepare a cell before
 * it. Tests at the end send the back key and watch whether the engine has been asked to quit.
 */
#include <gtest/gtest.h>

#include "editor/piece_catalogue.h"
#include "platform/ui/label.h"
#include "tests/editor/map_tool_fixture.h"

namespace {

using PS = PieceSprite;

class MapToolScene : public MapToolFixture {};

TEST_F(MapToolScene, ShowsTheGridWithItsWarningRowAndTheToolbar) {
  // The two opposite corners stand for the whole grid: if both exist, it has kDefaultRows rows and
  // 11 columns.
  EXPECT_NE(h.Find(CellPath(1, 1)), nullptr);
  EXPECT_NE(h.Find(CellPath(NewMapTool::kDefaultRows, 11)), nullptr);
  auto body = [&](int row) {
    return h.Find(CellPath(row, 3) + "/Sprite_Body")->GetComponent<zv::Sprite>()->sprite_name;
  };
  // Row 7 is the control: it keeps the plain square, so the warning look has not spread to the row
  // next to it.
  EXPECT_EQ(body(8), "editor/brick_warning");
  EXPECT_EQ(body(7), "editor/brick_1");
  for (const auto& name : NewMapTool::ToolbarButtons())
    EXPECT_NE(h.Find("NewMapTool/Toolbar/" + name), nullptr) << name;
  EXPECT_EQ(h.LabelText("NewMapTool/Toolbar/MapID/Label"), "MapID");
  EXPECT_EQ(h.LabelText("NewMapTool/Toolbar/Percent/Label"), "1.0");
}

TEST_F(MapToolScene, EachToolbarButtonSetsItsModeAndLabel) {
  // One button press: the text the mode label must show, and a check of the flags the press must
  // leave. Piece and wall buttons expect an empty text, because they select something without
  // naming a mode.
  struct Case {
    const char* button;
    const char* label;
    std::function<bool(const MapToolModes&)> holds;
  };
  // One field, plusnum, carries every kind of hit point step: +5 is stored as 5 and -10 as -10,
  // while doubling and the 1.7 steps are stored as hp_step constants. The number in a button's
  // name need not match its sprite: Btn_Brick3 selects "brick_1_1".
  const Case cases[] = {
      {"BtnCopy", "Copy", [](auto& m) { return m.iscopy && m.isselecteditem; }},
      {"BtnCopy2", "Copy2", [](auto& m) { return m.iscopy_num; }},
      {"BtnLineCopy", "LineCopy", [](auto& m) { return m.ismoveline == 1; }},
      {"BtnMove", "Move", [](auto& m) { return m.ismoveBlock == 1; }},
      {"BtnDeleteLine", "DeleteLine", [](auto& m) { return m.isdeleteline; }},
      {"PlusNum5", "+5",
       [](auto& m) { return m.isselectedplusnum && !m.isselecteditem && m.plusnum == 5; }},
      {"MinusNum10", "-10", [](auto& m) { return m.plusnum == -10; }},
      {"MultiNum2", "MultiNum2", [](auto& m) { return m.plusnum == hp_step::kDouble; }},
      {"DivisionNum1_7", "DivisionNum1_7", [](auto& m) { return m.plusnum == hp_step::kDivide17; }},
      {"MultiNum1_7", "MultiNum1_7", [](auto& m) { return m.plusnum == hp_step::kMultiply17; }},
      {"Btn_Brick3", "", [](auto& m) { return m.SelectedItem == "brick_1_1" && m.isselecteditem; }},
      {"Btn_Brick85", "", [](auto& m) { return m.SelectedItem == "brick_lock_0"; }},
      {"Erase", "", [](auto& m) { return m.SelectedItem == "Finger"; }},
      {"Btn_Wall1_4", "",
       [](auto& m) { return m.SelectedItem == "Huddle" && m.isselectedwall && m.wallline == 4; }},
      {"Rotate", "", [](auto& m) { return m.isrotate; }},
      {"Btn_Brick0_1_5", "",
       [](auto& m) { return m.multiblock == 1 && m.multiblockcnt == 5 && m.SelectedItem.empty(); }},
      {"Random", "", [](auto& m) { return !m.iscopy && m.SelectedItem.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Starting from Copy shows that each button also clears what the previous mode left behind.
    // The BtnCopy case presses it twice and still expects the mode, so the button does not toggle.
    ASSERT_TRUE(Tool("BtnCopy"));  // a mode to end
    ASSERT_TRUE(Tool(c.button));
    EXPECT_TRUE(c.holds(tool->modes()));
    EXPECT_EQ(ModeLabel(), c.label);
  }
  // The view buttons keep the mode.
  ASSERT_TRUE(Tool("BtnLineCopy"));
  for (const char* view : {"Page_Left", "Page_Right", "Scale_Left", "Scale_Right"}) {
    ASSERT_TRUE(Tool(view));
    EXPECT_EQ(tool->modes().ismoveline, 1) << view;
    EXPECT_EQ(ModeLabel(), "LineCopy") << view;
  }
}

TEST_F(MapToolScene, PagingMovesByAPageAndZoomStaysWithinTheScreensLimits) {
  EXPECT_FLOAT_EQ(tool->scroll_y(), -250.0f);  // paged down twice at the start
  // A page is 125 units: Page_Left adds it and Page_Right takes it off. From -250 one press left
  // gives -125, and two presses right give -375.
  ASSERT_TRUE(Tool("Page_Left"));
  EXPECT_FLOAT_EQ(tool->scroll_y(), -125.0f);
  ASSERT_TRUE(Tool("Page_Right"));
  ASSERT_TRUE(Tool("Page_Right"));
  EXPECT_FLOAT_EQ(tool->scroll_y(), -375.0f);

  // The harness screen is 16:9: limits 1 and 5.
  EXPECT_FALSE(tool->nofixedratio());
  EXPECT_FLOAT_EQ(tool->ortho_size(), 1.0f);
  ASSERT_TRUE(Tool("Scale_Left"));
  EXPECT_FLOAT_EQ(tool->ortho_size(), 1.0f);
  // Going from 1 to 5 in steps of 0.2 takes 20 presses, so the last ten push against the limit and
  // must change nothing.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Tool("Scale_Right"));
  EXPECT_FLOAT_EQ(tool->ortho_size(), 5.0f);  // steps of 0.2 do not drift past the limit

  struct Step {
    float size;
    bool out, nofixed;
    float expect;
  };
  // A step may pass the limit once: 4.9 goes to 5.1 and 5.7 to 5.9, while 5.0 and 5.82 stay where
  // they are. With nofixed the lower end is 1.8, so 2.0 still steps down but 1.82 no longer does.
  for (const Step s : {Step{1.82f, false, true, 1.82f}, Step{2.0f, false, true, 1.8f},
                       Step{1.8f, false, true, 1.8f}, Step{5.82f, true, true, 5.82f},
                       Step{5.7f, true, true, 5.9f}, Step{1.0f, false, false, 1.0f},
                       Step{4.9f, true, false, 5.1f}, Step{5.0f, true, false, 5.0f}})
    EXPECT_NEAR(NewMapTool::ZoomStep(s.size, s.out, s.nofixed), s.expect, 1e-5f) << s.size;
}

TEST_F(MapToolScene, FourTrianglePlacementsTurnItAQuarterEachTime) {
  ASSERT_TRUE(Tool("Btn_Brick1"));
  const BrickType expected[] = {BrickType::Triangle_LT, BrickType::Triangle_RT,
                                BrickType::Triangle_RB, BrickType::Triangle_LB};
  // Clicking the same cell again turns the triangle already there by 90 degrees less, starting at
  // 270. Only the turn and the recorded type change; BlockType and the label must stay the same
  // through all four clicks.
  const int turns[] = {270, 180, 90, 0};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Click(2, 5));
    EXPECT_EQ(At(2, 5).turn, turns[i]);
    EXPECT_EQ(RecordForCell(At(2, 5)).type, expected[i]);
    EXPECT_EQ(At(2, 5).BlockType, piece::kTriangle);
    EXPECT_EQ(At(2, 5).label, 1);
  }
  // The cell shows it: the piece sprite turned and the label "1".
  auto* piece = h.Find(CellPath(2, 5) + "/Sprite_BodyS");
  EXPECT_TRUE(piece->active_self());
  EXPECT_EQ(piece->GetComponent<zv::Sprite>()->sprite_name, "editor/brick_1_1");
  EXPECT_EQ(h.LabelText(CellPath(2, 5) + "/TextMesh"), "1");
}

TEST_F(MapToolScene, HitPointStepsFollowTheirArithmeticAndClamp) {
  struct Case {
    int hp;
    PS sprite;
    const char* button;
    int expect;
    PS expect_sprite;
    LabelColor color;
  };
  // The 1.7 steps undo each other here: 17 / 1.7 is 10 and 10 * 1.7 is 17. Results are held
  // between 1 and kMaxCellHp, so 5 - 10 gives 1, and doubling 2000000000, which would overflow a
  // 32-bit int, ends at the maximum. Doubling also sets the brick_8 look with a green label, and
  // another step takes that look away again: 9 on brick_8_1 plus 1 becomes 10 on brick_1_1.
  const Case cases[] = {
      {7, PS::brick_1, "MultiNum2", 14, PS::brick_8, LabelColor::Green},
      {14, PS::brick_8, "DivisionNum2", 7, PS::brick_1, LabelColor::White},
      {17, PS::brick_1, "DivisionNum1_7", 10, PS::brick_1, LabelColor::White},
      {10, PS::brick_1, "MultiNum1_7", 17, PS::brick_1, LabelColor::White},
      {5, PS::brick_1, "MinusNum10", 1, PS::brick_1, LabelColor::White},
      {7, PS::brick_5, "MultiNum2", 14, PS::brick_8, LabelColor::Green},  // the bonus look goes
      {9, PS::brick_8_1, "PlusNum1", 10, PS::brick_1_1, LabelColor::White},
      {7, PS::brick_Y_2, "MultiNum2", 7, PS::brick_Y_2, LabelColor::White},        // not doubled
      {7, PS::brick_lock_0, "PlusNum25", 7, PS::brick_lock_0, LabelColor::White},  // ND: none
      {2000000000, PS::brick_1, "MultiNum2", kMaxCellHp, PS::brick_8, LabelColor::Green},
      {kMaxCellHp, PS::brick_1, "MultiNum1_7", kMaxCellHp, PS::brick_1, LabelColor::White},
      {kMaxCellHp, PS::brick_1, "PlusNum25", kMaxCellHp, PS::brick_1, LabelColor::White},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + std::to_string(c.hp));
    EditorCell& cell = At(3, 3);
    // The cell is written directly, so each case starts from a known state and not from the result
    // of the one before. label_shown has to be set, since a piece with a hidden label takes no
    // step.
    cell = {};
    cell.piece_shown = cell.label_shown = true;
    cell.sprite = c.sprite;
    cell.label = c.hp;
    ASSERT_TRUE(Tool(c.button));
    ASSERT_TRUE(Click(3, 3));
    EXPECT_EQ(cell.label, c.expect);
    EXPECT_EQ(cell.sprite, c.expect_sprite);
    EXPECT_EQ(cell.label_color, c.color);
  }
  // No step on an item (its label is hidden) or an empty cell.
  EditorCell& item = At(3, 4);
  item = {};
  item.piece_shown = true;
  item.sprite = PS::item_2;
  ASSERT_TRUE(Tool("PlusNum5"));
  ASSERT_TRUE(Click(3, 4));
  // The reset cell starts with label 1, so a step that slipped through would show here as 6.
  EXPECT_EQ(item.label, 1);
  EXPECT_FALSE(item.label_shown);
}

TEST_F(MapToolScene, ClickToolsKeepTheirCountsAndHalfFinishedStates) {
  // +1 items count once per cell; erasing an empty cell counts nothing.
  ASSERT_TRUE(Tool("Item"));
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Click(1, 1));
  EXPECT_EQ(tool->grid().currnetpluscnt_num, 1);
  EXPECT_EQ(h.LabelText("NewMapTool/Toolbar/currnetpluscnt"), "+1: 1");
  ASSERT_TRUE(Tool("Erase"));
  ASSERT_TRUE(Click(1, 2));
  EXPECT_EQ(tool->grid().currnetpluscnt_num, 1);
  ASSERT_TRUE(Click(1, 1));
  EXPECT_EQ(tool->grid().currnetpluscnt_num, 0);

  // A first copy click on an empty cell does nothing, not even a snapshot.
  ASSERT_TRUE(Tool("BtnCopy"));
  const int slot = tool->undo().undocount;
  ASSERT_TRUE(Click(4, 4));
  EXPECT_FALSE(tool->modes().iscopyclick);
  EXPECT_EQ(tool->undo().undocount, slot);

  // Turning a bomb four times brings it back; its code stays 6.
  ASSERT_TRUE(Tool("Btn_BrickHB"));
  ASSERT_TRUE(Click(5, 5));
  ASSERT_TRUE(Tool("Rotate"));
  // The list begins with the sprite after the first turn. Four turns come back to the start, so
  // the bomb as placed shows the last entry, brick_item_A_2.
  const PS cycle[] = {PS::brick_item_A_1, PS::brick_item_A_4, PS::brick_item_A_3,
                      PS::brick_item_A_2};
  for (PS s : cycle) {
    ASSERT_TRUE(Click(5, 5));
    EXPECT_EQ(At(5, 5).sprite, s);
    EXPECT_EQ(At(5, 5).BlockType, piece::kBomb);
  }

  // Line copy: the same cell twice copies nothing and waits for a new source.
  ASSERT_TRUE(Tool("BtnLineCopy"));
  // ismoveline is 1 while a source row is awaited and 2 while a target is. The clicks are in
  // column 1 but the bomb stands in column 5, so the copy into row 6 has to take the whole row.
  ASSERT_TRUE(Click(5, 1));
  EXPECT_EQ(tool->modes().ismoveline, 2);
  ASSERT_TRUE(Click(5, 1));
  EXPECT_EQ(tool->modes().ismoveline, 1);
  ASSERT_TRUE(Click(5, 1));
  ASSERT_TRUE(Click(6, 1));
  EXPECT_EQ(At(6, 5).sprite, PS::brick_item_A_2);
  EXPECT_EQ(At(6, 5).BlockType, piece::kBomb);
}

TEST_F(MapToolScene, AWallIsRaisedOverItsRowsAndSitsCentredAfterASwap) {
  ASSERT_TRUE(Tool("Btn_Wall1_3"));
  ASSERT_TRUE(Click(7, 1));
  EXPECT_EQ(At(7, 1).sprite, PS::Huddle);
  // A wall of three rows is 180 high, 60 for each row. raise is the upward shift of the piece
  // sprite, and the node's local y must follow it both after placing and after the move.
  EXPECT_EQ(At(7, 1).height, 180);
  EXPECT_EQ(At(7, 1).raise, 46);
  EXPECT_FLOAT_EQ(h.Find(CellPath(7, 1) + "/Sprite_BodyS")->local_position().y, 46.0f);
  ASSERT_TRUE(Tool("BtnMove"));
  ASSERT_TRUE(Click(7, 1));
  ASSERT_TRUE(Click(7, 2));
  EXPECT_FALSE(At(7, 1).piece_shown);
  EXPECT_EQ(At(7, 2).sprite, PS::Huddle);
  EXPECT_EQ(At(7, 2).raise, 0);
  EXPECT_FLOAT_EQ(h.Find(CellPath(7, 2) + "/Sprite_BodyS")->local_position().y, 0.0f);
}

// Undo holds a single step: the first press takes back edit 2, and a second press must not go on
// to edit 1. With nothing left to restore it clears the mode text.
TEST_F(MapToolScene, UndoGoesBackOneEditOnce) {
  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));  // edit 1
  ASSERT_TRUE(Click(1, 2));  // edit 2
  ASSERT_TRUE(Tool("BtnUndo"));
  EXPECT_EQ(ModeLabel(), "Undo");
  EXPECT_TRUE(At(1, 1).piece_shown);
  EXPECT_FALSE(At(1, 2).piece_shown);
  ASSERT_TRUE(Tool("BtnUndo"));  // the store is empty now
  EXPECT_EQ(ModeLabel(), "");
  EXPECT_TRUE(At(1, 1).piece_shown);
}

}  // namespace

TEST_F(MapToolScene, EscLeavesTheFieldThenTheEditorAskingTwiceWhenTheGridIsNotSaved) {
  auto esc = [&] {
    // The key is only queued here; the step runs the frame that acts on it.
    h.engine().input().QueueBackKey();
    h.Step();
  };
  auto* field = h.Find("NewMapTool/Toolbar/MapID")->GetComponent<zv::TextInput>();
  ASSERT_TRUE(h.Press("NewMapTool/Toolbar/MapID"));
  ASSERT_TRUE(field->focused());
  esc();  // out of the field only
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(h.engine().quit_requested());

  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));
  esc();
  EXPECT_EQ(ModeLabel(), "Not saved");
  EXPECT_FALSE(h.engine().quit_requested());
  // This press withdraws the pending question, so the next Esc asks again and only the one
  // directly after it quits.
  ASSERT_TRUE(Tool("Page_Left"));  // anything in between asks again
  esc();
  EXPECT_FALSE(h.engine().quit_requested());
  esc();
  EXPECT_TRUE(h.engine().quit_requested());
}

TEST_F(MapToolScene, EscLeavesAtOnceWhenTheGridHoldsNothingUnsaved) {
  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Tool("Erase"));
  ASSERT_TRUE(Click(1, 1));  // back to the grid it started with
  h.engine().input().QueueBackKey();
  h.Step();
  // Two edits were made, yet the editor leaves without asking. The test for unsaved work therefore
  // has to depend on what the grid holds, not on whether anything was ever edited.
  EXPECT_TRUE(h.engine().quit_requested());
}
