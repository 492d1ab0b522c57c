#pragma once
// The stage generator and hit-point tuning of the level editor, working on an EditorGrid and
// drawing from one seeded random source. The stage number comes from `fileName`, as the map
// name input gives it, and the numbers from that stage's parameter record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_grid.h"
#include "editor/map_xml.h"
#include "platform/engine/random.h"

// One cell recorded by the screen rebuild and the re-placement.
struct ChangeBlockData {
  int xpos = 0;  // column
  int ypos = 0;  // row
  float rotate_z = 0.0f;
  int blocktype = 0;
  int blocktype_inner = 0;  // bomb or item kind 1 to 4, or the triangle's turn 1 to 4
  int blockhp = 0;
  LabelColor blockhpcolor = LabelColor::White;
};

// Results since each kind was last placed; the cell draw weights NM pieces, items and bombs
// by them.
struct cblockdata {
  float DefaultHp2 = 0.0f;
  float Item = 0.0f;
  float BrickItem = 0.0f;
  float DefaultFix = 0.0f;
  float TriangleFix = 0.0f;
  float DefaultHpBonus = 0.0f;

  void AddAll();
  void SpendItem(int item);
};

// A blast mark: the cell at row xpos, column ypos.
struct SetBlockHP_LineData_Bomb {
  int xpos = 0;
  int ypos = 0;
};

// One candidate of the cell draw.
struct sblockdata {
  int count = 0;
  int value = 0;
  float percent = 0.0f;
};

// The counts still to place.
struct RemainingCounts {
  int Blank = 0;
  int Default = 0;
  int Triangle = 0;
  int Item = 0;
  int BrickItem = 0;
  int DefaultFix = 0;
  int TriangleFix = 0;
  int DefaultHpBonus = 0;

  static RemainingCounts FromRecord(const MapXML_Schema& r);
  // The count of a piece code (1, 2, 4, 5, 6, 15, 16, 20); null for another code.
  int* ForCode(int code);
};

class StageGenerator {
 public:
  StageGenerator(const MapXmlParams& params, uint64_t seed) : params_(params), rng_(seed) {}

  // The map name input; steps read the stage number from it.
  std::string fileName = "MapID";

  // Fill steps.
  void createfile_xml(EditorGrid& grid);
  void createfile_xml_defaultblock(EditorGrid& grid);
  void createfile_xml_triangleblock(EditorGrid& grid);
  void createfile_xml_blockitemblock(EditorGrid& grid);
  void createfile_xml_itemblock(EditorGrid& grid);
  void createfile_xml_bonusblock(EditorGrid& grid);
  void createfile_xml_bonusblock_clear(EditorGrid& grid);
  void ChangePlusItem(EditorGrid& grid);
  void ChangePlusItem_Clear(EditorGrid& grid);
  void ChangeBonusBlock(EditorGrid& grid);

  // Hit points.
  void SetBlockHP(EditorGrid& grid);
  void SetBlockHP_Clear(EditorGrid& grid);
  void SetBlockHP2(EditorGrid& grid);
  int GetFirstHP(int stagenum);
  void createstage_changenum(EditorGrid& grid);
  static int GetStageStartNum(int change_stagenum);
  void ChangeHPBlock_Percent(EditorGrid& grid, float percent);
  float GetPercent_Plus(int pox_y, int LineCount);
  float GetPercent_Minus(int pox_y, int LineCount);

  // Screen rebuild without one kind; returns the number of empty cells in rows 1 to LineCount.
  int ReSetCurrentScreen(EditorGrid& grid, int LineCount, std::vector<ChangeBlockData>& saved,
                         int nohavetype);
  // Weighted cell draw; returns a piece code.
  int CreateBlock2(const RemainingCounts& counts, float fixplus, int current_ypos, int current_xpos,
                   const cblockdata& tally, bool mirrormodel, int resetper, float linemag);

  // Mirrored model and re-placement.
  void createfile_xml_model(EditorGrid& grid);
  void ChangeBlock(EditorGrid& grid, int blocktype_);
  int GetItem();
  int GetItemBlock();

  // Item and bomb kind weights.
  int itemper1 = 3000, itemper2 = 3000, itemper3 = 1000, itemper4 = 1000;
  int itemblockper1 = 3500, itemblockper2 = 3500, itemblockper3 = 2300, itemblockper4 = 700;
  // Line change weights, kept between calls.
  int plus_per1 = 0, plus_per2 = 0, plus_per3 = 0, plus_per4 = 0, plus_per5 = 0;
  int minus_per1 = 0, minus_per2 = 0, minus_per3 = 0, minus_per4 = 0, minus_per5 = 0;

  std::vector<SetBlockHP_LineData_Bomb> BlockHP_LineData_Bomb;
  std::vector<int> itemblock_surround_inner;
  std::vector<sblockdata> CreateBlock_Data;

 private:
  enum class FillKind { Triangle, Bomb, Item };

  // The stage number read from fileName, or none.
  std::optional<int> StageNumber() const;
  // The record of the stage in fileName, the grid grown to hold its rows; none when the name
  // is not a number or the stage has no record. `write_labels` sets the two counter labels.
  const MapXML_Schema* LookUp(EditorGrid& grid, bool write_labels);
  void FillStep(EditorGrid& grid, FillKind kind);
  void MarkBlasts(EditorGrid& grid, int lines);
  void MarkNeighbours(int row, int column, int lines, int v);
  void MarkRow(int row, int column);
  void Mark(int row, int column, int lines);
  bool IsMarked(int row, int column) const;
  void LineHitPoints(EditorGrid& grid, const MapXML_Schema& record, bool with_marks);
  float LinePercent(int pox_y, int LineCount, bool plus);
  int DrawTurn();

  const MapXmlParams& params_;
  zv::Random rng_;
  std::vector<uint8_t> marked_;  // (row - 1) * 11 + column - 1
  int marked_rows_ = 0;
};
