/*
 * Converts between a cell's row and column, its name and its position. Rows and columns count from
 * 1, and neighbouring cells lie 0.1 apart in world units. GetCoordinateName undoes
 * CellWorldPosition by rounding, which absorbs small float errors.
 */
#include "editor/cell_names.h"

#include <charconv>
#include <cmath>

namespace {

// The whole text must be one integer: "12a" fails because parsing stops early, and a number too
// large for int fails by its error code.
bool ParsePositive(std::string_view s, int& value) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

int RoundHalfEven(float v) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

std::string CellName(int row, int column) {
  return "Brick_line" + std::to_string(row) + "_" + std::to_string(column);
}

std::optional<CellPos> ParseCellName(std::string_view name) {
  // "Brick" _ "line<row>" _ "<column>"
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = name.find('_', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // "Brick_line12_3" splits into "line12" and "3", giving row 12, column 3.
  const std::string_view row_part = name.substr(first + 1, second - first - 1);
  const std::string_view column_part = name.substr(second + 1);
  if (row_part.size() <= 4) return std::nullopt;
  CellPos pos;
  if (!ParsePositive(row_part.substr(4), pos.row) || !ParsePositive(column_part, pos.column)) {
    return std::nullopt;
  }
  return pos;
}

zv::Vec2 CellWorldPosition(int row, int column) {
  return {-0.5f + 0.1f * static_cast<float>(column - 1),
          -0.115625f + 0.1f * static_cast<float>(row - 1)};
}

CellPos GetCoordinateName(float x, float y) {
  return {RoundHalfEven((y + 0.115625f) / 0.1f) + 1, RoundHalfEven((x + 0.5f) / 0.1f) + 1};
}

CellPos GetCoordinateName_New(float x, float y) {
  // The casts drop any fraction; x 2, y 0 is column 3, row 1.
  return {static_cast<int>(y) + 1, static_cast<int>(x) + 1};
}

CellPos GetCoordinateName_X(float x, int row) {
  return {row, RoundHalfEven((x + 0.5f) / 0.1f) + 1};
}
