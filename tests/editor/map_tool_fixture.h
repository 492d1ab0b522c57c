/*
 * Starts the map editor scene in the test harness and drives it as a user would, finding buttons,
 * cells and the name field by node path and reading results from the tool's grid and the mode
 * label. A derived fixture that overrides SetUp must call this one before using tool.
 */
#pragma once
// The editor scene in the harness: toolbar presses and cell clicks by node path.
#include <gtest/gtest.h>

#include "editor/cell_names.h"
#include "editor/new_map_tool.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"
#include "tests/harness/harness.h"

class MapToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Start(NewMapTool::kSceneName));
    h.Step(2);
    tool = h.Find("NewMapTool")->GetComponent<NewMapTool>();
    ASSERT_NE(tool, nullptr);
  }
  static std::string CellPath(int row, int column) {
    return "NewMapTool/Board/View/World/StageImg/GridContainer/" + CellName(row, column);
  }
  bool Tool(const std::string& button) { return h.Press("NewMapTool/Toolbar/" + button); }
  bool Click(int row, int column) { return h.Press(CellPath(row, column)); }
  EditorCell& At(int row, int column) { return tool->grid().cell(row, column); }
  // Replaces the map name by typing into its field.
  void TypeMapName(const std::string& name) {
    ASSERT_TRUE(h.Press("NewMapTool/Toolbar/MapID"));
    // Backspace removes the character before the cursor, so the cursor goes to the end first; from
    // any other place the loop below would not end.
    h.PressKey(zv::EditKey::End);
    auto* field = h.Find("NewMapTool/Toolbar/MapID")->GetComponent<zv::TextInput>();
    while (!field->value().empty()) h.PressKey(zv::EditKey::Backspace);
    h.TypeText(name);
  }
  std::string ModeLabel() const { return h.LabelText("NewMapTool/Toolbar/SelectedLabel"); }

  Harness h;
  NewMapTool* tool = nullptr;
};
