#pragma once
// Stage score counting, shared by the editor's export and the build's content generator: a
// map's type cells in reading order, cut into groups of 9 cells (not rows of 11).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "playfield/stage/brick_type.h"
#include "playfield/stage/stage_score_file.h"

struct StageScoreCount {
  int Total = 0;
  int Blank = 0;
  int LineCount = 0;
  bool operator==(const StageScoreCount&) const = default;
};

// A group counts when it holds a brick (kinds 1 to 25); cells after the last full group are
// not counted.
StageScoreCount CountStageScore(std::span<const BrickType> cells);

struct StageScoreCountResult {
  StageScoreCount count;
  std::string error;  // names the map and line when a type is not a BrickType
  bool ok() const { return error.empty(); }
};

// Counts the type rows of a map text (the hit-point rows are not read).
StageScoreCountResult CountStageScoreFromMapText(std::string_view text, std::string_view map_name);

struct StageScoreExport {
  std::string text;  // one "n,Total,Blank,LineCount" line with CR LF per map present
  std::string error;
  int maps_counted = 0;
  bool ok() const { return error.empty(); }
};

// Counts every map from 1 to `last_stage` that `map_text` holds; a map it does not hold gets
// no line. A map that does not read ends the export with its error and no text.
StageScoreExport ExportStageScores(
    const std::function<std::optional<std::string_view>(int stage)>& map_text, int last_stage);
