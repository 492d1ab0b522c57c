/*
 * Turns a map's cells into score totals in three layers: the text of a map is parsed into brick
 * kinds, the kinds are tallied in groups of nine, and the export writes a line of totals for each
 * map found. The first field that does not parse stops the whole export, and its message travels
 * up through the error strings.
 */
#include "editor/stage_score_count.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace {

bool IsScoreBrick(BrickType t) {
  const int v = ToInt(t);
  return v >= 1 && v <= 25;
}

}  // namespace

// k is the number of cells already in the open group; at 8 the next cell is the ninth and closes
// it. A ninth brick makes the group count by itself, a ninth blank only when f records an earlier
// brick. Each counted group adds 9 to Total, so 20 cells with a brick in both full groups give
// LineCount 2 and Total 18.
StageScoreCount CountStageScore(std::span<const BrickType> cells) {
  StageScoreCount out;
  int k = 0;
  int b = 0;
  int e = 0;
  bool f = false;
  auto restart = [&] {
    k = b = e = 0;
    f = false;
  };
  auto close_counted = [&] {
    ++out.LineCount;
    out.Blank += e;
    out.Total += b + e;
    restart();
  };
  for (const BrickType cell : cells) {
    if (IsScoreBrick(cell)) {
      ++b;
      if (k <= 7) {
        f = true;
        ++k;
      } else {
        close_counted();
      }
    } else {
      ++e;
      if (k <= 7) {
        ++k;
      } else if (f) {
        close_counted();
      } else {
        restart();
      }
    }
  }
  return out;
}

StageScoreCountResult CountStageScoreFromMapText(std::string_view text, std::string_view map_name) {
  struct Line {
    std::string_view text;
    int number;
  };
  std::vector<Line> lines;
  int number = 1;
  // Empty lines are dropped but still numbered, so an error names the line's real position in the
  // text.
  for (size_t start = 0; start <= text.size(); ++number) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back({text.substr(start, end - start), number});
    start = end + 2;
  }
  // Without a [data] line this stays 0, the loop over the type rows does not run, and the counts
  // are zero with no error.
  size_t separator = 0;
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].text == "[data]") {
      separator = i;
      break;
    }
  }
  StageScoreCountResult result;
  std::vector<BrickType> cells;
  for (size_t i = 1; i < separator; ++i) {
    const std::string_view line = lines[i].text;
    for (size_t start = 0; start <= line.size();) {
      size_t end = line.find(',', start);
      if (end == std::string_view::npos) end = line.size();
      // An empty field is skipped, so a trailing comma adds no cell.
      if (end > start) {
        const std::string_view field = line.substr(start, end - start);
        const auto type = ParseBrickType(field);
        if (!type) {
          result.error = std::string(map_name) + " line " + std::to_string(lines[i].number) +
                         ": \"" + std::string(field) + "\" is not a brick kind";
          return result;
        }
        cells.push_back(*type);
      }
      start = end + 1;
    }
  }
  result.count = CountStageScore(cells);
  return result;
}

StageScoreExport ExportStageScores(
    const std::function<std::optional<std::string_view>(int stage)>& map_text, int last_stage) {
  StageScoreExport out;
  for (int stage = 1; stage <= last_stage; ++stage) {
    const auto text = map_text(stage);
    if (!text) continue;
    const auto counted = CountStageScoreFromMapText(*text, "map/" + std::to_string(stage));
    if (!counted.ok()) {
      spdlog::error("score export stopped: {}", counted.error);
      // Lines already written are discarded, while maps_counted keeps the number of maps read
      // before the failure.
      out.text.clear();
      out.error = counted.error;
      return out;
    }
    const StageScoreCount& c = counted.count;
    out.text += StageScoreLine({stage, c.Total, c.Blank, c.LineCount});
    ++out.maps_counted;
  }
  return out;
}
