#pragma once
// The unfinished-stage record comes from storage and is treated as outside input: before a
// stage is rebuilt from it, every field it holds must be one the game could have written.
#include <optional>
#include <string>

#include "core/save_stage.h"

struct StageRecordLimits {
  int select_stagenum = 0;  // the stage the lobby started; the record must be of it
  int map_cells = 0;        // cells of the stage's map (0: no readable map)
  bool has_score = false;   // the stage has a score record with usable thresholds
};

// Highest ball count a record may hold; far above what a play can reach.
inline constexpr int kMaxRecordBalls = 1'000'000;
// Objects sharing one place: the board never stacks more than a few.
inline constexpr int kMaxStackedObjects = 8;

// Why the record cannot be resumed; empty when every field passes. Positions are checked for
// being finite here and against the board by the resume, which knows where the board is.
std::string CheckStageRecord(const Save_Stage& record, const StageRecordLimits& limits);

// The limits of a stage as the game has it: its map (read into the map cache) and its score
// record. A stage number outside 1..12000 has neither.
StageRecordLimits LimitsOfStage(int stagenum, int select_stagenum);

// The stored unfinished-stage record for the lobby's continue offer, or none. Bytes that do not
// read as a record, and a record that fails CheckStageRecord for its own stage, are erased with
// a log line, so a damaged record is never offered.
std::optional<Save_Stage> LoadUnfinishedStage();
