/*
 * Reads a stage map text into cells and writes rows back as text. The reader splits the text into
 * lines, finds the separator between the two blocks, builds the cells from the kind block and then
 * fills in their hit points from the second block, so that order is fixed. Both blocks run from
 * the top row down, while row 0 is the bottom, so line positions are turned round on reading. The
 * first error drops the cells and returns a message.
 */
#include "playfield/stage/stage_map.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr std::string_view kSeparator = "[data]";

struct Line {
  std::string_view text;
  int number;  // 1-based line number in the original text, for messages
};

// Empty lines are left out but still counted: an extra one shifts no row, and messages about later
// lines keep the right number. The CR LF at the end of the text adds no line either.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    if (end > start) lines.push_back({text.substr(start, end - start), number});
    if (last) break;
    start = end + 2;
    ++number;
  }
  return lines;
}

template <class F>
void ForEachField(std::string_view line, F&& visit) {
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    // Empty fields are skipped, so the comma WriteStageMap puts after the last entry adds none.
    // "1,,2," gives two fields, and the 2 lands in column 1.
    if (end > start) visit(line.substr(start, end - start));
    start = end + 1;
  }
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseInt32(std::string_view text, int32_t& value) {
  std::string_view s = TrimBlanks(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string Where(std::string_view map_name, const Line& line) {
  return std::string(map_name) + " line " + std::to_string(line.number) + ": ";
}

void AppendNumber(std::string& out, int32_t value) {
  // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // ec needs no test.
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, end);
  out.push_back(',');
}

}  // namespace

StageMapReadResult ParseStageMap(std::string_view text, std::string_view map_name) {
  StageMapReadResult result;
  auto fail = [&](std::string message) {
    result.cells.clear();
    result.error = std::move(message);
    return result;
  };

  const std::vector<Line> lines = SplitLines(text);
  if (lines.empty()) return fail(std::string(map_name) + ": empty map text");
  size_t separator = 0;
  for (size_t i = lines.size(); i-- > 1;) {
    if (lines[i].text == kSeparator) {
      separator = i;
      break;
    }
  }
  if (separator == 0) return fail(std::string(map_name) + ": no \"[data]\" separator line");

  // Eight lines with the separator at index 4 give 4 - 1 = 3 kind rows and 8 - 1 - 4 = 3 hit-point
  // rows.
  const size_t kind_rows = separator - 1;
  const size_t hp_rows = lines.size() - 1 - separator;
  if (kind_rows > kMaxStageMapRows || hp_rows > kMaxStageMapRows) {
    return fail(std::string(map_name) + ": more than " + std::to_string(kMaxStageMapRows) +
                " rows in a block");
  }
  if (kind_rows != hp_rows) {
    return fail(std::string(map_name) + ": " + std::to_string(kind_rows) + " kind rows but " +
                std::to_string(hp_rows) + " hit-point rows");
  }

  // Cells by map row, each row in column order.
  std::vector<std::vector<StateIn>> rows(kind_rows);
  for (size_t i = 1; i < separator; ++i) {
    const Line& line = lines[i];
    const int row = static_cast<int>(separator - 1 - i);
    auto& cells = rows[row];
    std::string error;
    ForEachField(line.text, [&](std::string_view field) {
      // ForEachField cannot be stopped, so the fields after an error pass through here unread and
      // the first error is the one reported.
      if (!error.empty()) return;
      if (cells.size() == BOARD_COLUMN_COUNT) {
        error = Where(map_name, line) + "more than 11 entries in a row";
        return;
      }
      const auto kind = ParseBrickType(field);
      if (!kind) {
        error = Where(map_name, line) + "\"" + std::string(field) + "\" is not a brick kind";
        return;
      }
      if (!IsMapCellKind(*kind)) {
        error = Where(map_name, line) + "kind " + std::to_string(ToInt(*kind)) +
                " is not allowed in a map";
        return;
      }
      const float column = static_cast<float>(cells.size());
      const float y = static_cast<float>(row);
      cells.emplace_back(*kind, 0, column, y, false, 1, false, y, nullptr, nullptr, 1, 1);
    });
    if (!error.empty()) return fail(std::move(error));
  }

  for (size_t i = separator + 1; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int row = static_cast<int>(lines.size() - 1 - i);
    auto& cells = rows[row];
    size_t column = 0;
    std::string error;
    ForEachField(line.text, [&](std::string_view field) {
      if (!error.empty()) return;
      // Fewer entries than kinds are accepted: the cells left over keep 0 hit points and meet the
      // check for damageable kinds below.
      if (column >= cells.size()) {
        error = Where(map_name, line) + "hit-point entry " + std::to_string(column + 1) +
                " has no kind entry in its row";
        return;
      }
      int32_t hp = 0;
      if (!ParseInt32(field, hp)) {
        error = Where(map_name, line) + "\"" + std::string(field) + "\" is not an integer";
        return;
      }
      if (hp < 0) {
        error = Where(map_name, line) + "negative hit points " + std::to_string(hp);
        return;
      }
      cells[column++].hp = hp;
    });
    if (!error.empty()) return fail(std::move(error));
  }

  size_t total = 0;
  for (const auto& cells : rows) total += cells.size();
  result.cells.reserve(total);
  for (auto& cells : rows) {
    for (auto& cell : cells) {
      if (cell.hp == 0 && IsDamageableKind(cell.bricktype)) {
        spdlog::warn("{}: {} brick at column {} row {} has 0 hit points; it gets 1", map_name,
                     BrickTypeName(cell.bricktype), static_cast<int>(cell.brickpos_x),
                     static_cast<int>(cell.brickpos_y));
        cell.hp = 1;
      }
      result.cells.push_back(std::move(cell));
    }
  }
  return result;
}

std::string WriteStageMap(std::span<const StageMapRow> rows) {
  auto used = [](const StageMapRow& row) {
    return std::any_of(row.begin(), row.end(), [](const StageMapCell& cell) {
      return cell.kind != BrickType::None && cell.hp != 0;
    });
  };
  size_t written = std::min<size_t>(rows.size(), 10);
  // Looks from the top for the highest used row above the first 10. With 15 rows and key 13 the
  // highest used, written becomes 13 and blank rows 11 and 12 stay; with none used it stays 10.
  for (size_t key = rows.size(); key > written; --key) {
    if (used(rows[key - 1])) {
      written = key;
      break;
    }
  }

  std::string out;
  out.reserve(16 + written * 2 * (BOARD_COLUMN_COUNT * 4 + 2));
  auto block = [&](bool kinds) {
    out.append(kSeparator);
    out.append("\r\n");
    // Counts down so the top row comes first, as the reader expects. The unsigned key stops at 0,
    // so rows[key - 1] stays in range and empty rows give no lines.
    for (size_t key = written; key >= 1; --key) {
      for (const StageMapCell& cell : rows[key - 1]) {
        AppendNumber(out, kinds ? ToInt(cell.kind) : cell.hp);
      }
      out.append("\r\n");
    }
  };
  block(true);
  block(false);
  return out;
}
