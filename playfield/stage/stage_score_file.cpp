/*
 * Reads the stage score text into records and writes a record as one line of the same form. The
 * reader cuts the text into lines, lines into pieces at blanks and tabs, and pieces into parts at
 * commas; a piece of four integers becomes a record. One bad integer in such a piece rejects the
 * whole text.
 */
#include "playfield/stage/stage_score_file.h"

#include <array>
#include <charconv>

namespace {

bool ParseInt32(std::string_view s, int32_t& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

StageScoreFileResult ParseStageScoreFile(std::string_view text) {
  StageScoreFileResult result;
  int line_number = 0;
  size_t line_start = 0;
  while (line_start <= text.size()) {
    ++line_number;
    size_t line_end = text.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = text.size();
    std::string_view line = text.substr(line_start, line_end - line_start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    size_t piece_start = 0;
    while (piece_start <= line.size()) {
      size_t piece_end = line.find_first_of(" \t", piece_start);
      if (piece_end == std::string_view::npos) piece_end = line.size();
      const std::string_view piece = line.substr(piece_start, piece_end - piece_start);
      piece_start = piece_end + 1;

      std::array<std::string_view, 4> parts;
      size_t count = 0;
      size_t part_start = 0;
      while (part_start <= piece.size()) {
        size_t part_end = piece.find(',', part_start);
        if (part_end == std::string_view::npos) part_end = piece.size();
        // Parts past the fourth are counted but not kept, so "1,2,3,4,5" gives 5 and is passed
        // over below.
        if (count < parts.size()) parts[count] = piece.substr(part_start, part_end - part_start);
        ++count;
        part_start = part_end + 1;
      }
      // Blank lines and doubled blanks give an empty piece with a count of 1, which also ends
      // here.
      if (count != 4) continue;
      std::array<int32_t, 4> values{};
      for (size_t i = 0; i < 4; ++i) {
        // "7,,3,4" has four parts, so its empty second part is an error and not a skipped piece.
        if (!ParseInt32(parts[i], values[i])) {
          result.records.clear();
          result.error = "map/maps line " + std::to_string(line_number) + ": \"" +
                         std::string(parts[i]) + "\" is not an integer";
          return result;
        }
      }
      result.records.emplace_back(values[0], values[1], values[2], values[3]);
    }
    if (line_end == text.size()) break;
    line_start = line_end + 1;
  }
  return result;
}

// The CR LF ending suits the parser, which splits at the LF and drops the CR.
std::string StageScoreLine(const MapXML_Score_Schema& r) {
  return std::to_string(r.Stage) + "," + std::to_string(r.Total) + "," + std::to_string(r.Blank) +
         "," + std::to_string(r.LineCount) + "\r\n";
}
