#pragma once
// The level editor's editing modes, as the toolbar sets them, the copy buffer, and what a click
// on a grid cell does in each mode (in a fixed order of precedence). Plain data over the grid,
// so the screen only forwards clicks and redraws.
#include <optional>
#include <string>

#include "editor/editor_grid.h"
#include "editor/temp_save_map.h"

// Hit-point step codes besides plain steps.
namespace hp_step {
constexpr int kDouble = 10000;
constexpr int kHalve = 10001;
constexpr int kDivide17 = 10002;
constexpr int kMultiply17 = 10700;
}  // namespace hp_step

// Largest hit points a cell may show; steps clamp into [1, kMaxCellHp].
constexpr int kMaxCellHp = 999999999;

struct MapToolModes {
  bool isdeleteline = false;
  int ismoveline = 0;   // 1: waiting for the source row's cell, 2: for the destination
  int ismoveBlock = 0;  // 1: waiting for the first cell, 2: for the second
  std::string moveline_before;
  bool iscopy = false;
  bool iscopy_num = false;
  bool iscopyclick = false;
  bool isrotate = false;
  bool isselecteditem = false;
  bool isselectedwall = false;
  int wallline = 1;
  int multiblock = 0;
  int multiblockcnt = 1;
  bool isselectedplusnum = false;
  int plusnum = 1;
  std::string SelectedItem;   // the chosen piece's sprite, "Finger" to erase, "" for none
  std::string SelectedLabel;  // the mode label

  // Copy buffer.
  std::string copy_sptname;
  bool copynum_on = false;
  int copynum = 1;
  int copytype = 0;
  LabelColor copycolor = LabelColor::White;
  int copy_width = kBlockSize;
  int copy_height = kBlockSize;
  int copy_triangle_rotation = 0;

  // The selection marker's cell (Select_ClickObj), none when put away.
  std::optional<CellPos> marker;

  // Ends every mode and drops a half-finished two-click tool (every toolbar press but the view
  // buttons does this first).
  void EndAll();
};

// A click on a grid cell (onBtnEvent): runs the first mode that is on and stores a snapshot in
// the undo store after the edits that take one.
void onBtnEvent(MapToolModes& modes, EditorGrid& grid, TempSaveMap& undo, CellPos cell);

// One hit-point step on a cell, with the look it implies (doubling turns a square into a
// doubled square, a plain step removes the doubled and bonus looks). Cells whose label is
// hidden or whose piece takes no hit points are left alone.
void ApplyHpStep(EditorCell& cell, int plusnum);

// A swap whose labels take the generated line hit points of the row each piece came from (the
// bonus hit points where the receiving cell held a bonus square). No tool calls it; false, with
// nothing swapped, when a row has no line record.
bool MoveBlock2(EditorGrid& grid, CellPos clicked, CellPos moved);

// Copies the source row's pieces onto the destination row (the source row is unchanged).
void MoveLine(EditorGrid& grid, int source_row, int destination_row);
