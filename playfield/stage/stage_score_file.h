#pragma once
// The stage score file: one record "stage,total,blank,linecount" per stage, separated by line
// feeds or blanks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MapXML_Score_Schema {
  int32_t Stage = 0;
  int32_t LineCount = 0;
  int32_t Blank = 0;
  int32_t Total = 0;

  MapXML_Score_Schema() = default;
  // The order of the file: stage, total, blank, line count.
  MapXML_Score_Schema(int32_t stage, int32_t total, int32_t blank, int32_t line_count)
      : Stage(stage), LineCount(line_count), Blank(blank), Total(total) {}
  bool operator==(const MapXML_Score_Schema&) const = default;
};

struct StageScoreFileResult {
  std::vector<MapXML_Score_Schema> records;  // in file order
  std::string error;                         // names the line; empty when the text was read
  bool ok() const { return error.empty(); }
};

// Pieces that do not split into exactly four parts at "," are skipped; a part of a four-part
// piece that is not an integer rejects the whole file (no records).
StageScoreFileResult ParseStageScoreFile(std::string_view text);
// The score file holds one short line for each of the 12000 stages.
constexpr size_t kMaxStageScoreFileBytes = size_t{4} << 20;

// "37,108,0,12" followed by CR LF.
std::string StageScoreLine(const MapXML_Score_Schema& record);
