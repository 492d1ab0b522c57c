/*
 * Converts between the editor grid and the map text: saving turns each cell into a type and
 * hit-point pair, and loading parses first, so a malformed text returns its error before the grid
 * is touched.
 */
#include "editor/map_text.h"

#include <algorithm>
#include <vector>

#include "editor/grid_snapshot.h"
#include "editor/piece_catalogue.h"
#include "playfield/stage/stage_map.h"

std::string GridToMapText(const EditorGrid& grid) {
  std::vector<StageMapRow> rows(static_cast<size_t>(grid.m_heightcnt()));
  for (int row = 1; row <= grid.m_heightcnt(); ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const CellRecord r = RecordForCell(grid.cell(row, column));
      rows[row - 1][column - 1] = {r.type, r.hp};
    }
  }
  return WriteStageMap(rows);
}

std::string LoadMapText(EditorGrid& grid, std::string_view text, std::string_view map_name) {
  StageMapReadResult read = ParseStageMap(text, map_name);
  if (!read.ok()) return read.error;
  GridSnapshot table;
  auto& records = table[0];
  records.reserve(read.cells.size());
  int rows = 0;
  for (const StateIn& c : read.cells) {
    records.emplace_back(c.bricktype, c.hp, c.brickpos_x, c.brickpos_y, 0, 1, 1);
    // brickpos_y counts from 0, so a largest value of 9 needs 10 rows; rows stays 0 for a text
    // without cells.
    rows = std::max(rows, static_cast<int>(c.brickpos_y) + 1);
  }
  if (rows > grid.m_heightcnt()) grid.Resize(rows);
  grid.ClearMap();
  CreateNewMap_New(grid, table);
  return {};
}
