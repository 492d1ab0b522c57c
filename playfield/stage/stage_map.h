#pragma once
// The stage map text: two "[data]" blocks of 11-column rows, kinds then hit points, the top row
// first and every line ended by CR LF. Pure functions over text; the per-run cache of read maps
// lives with the player record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/stage/board_geometry.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/state_in.h"

// Read limits: two blocks of at most kMaxStageMapRows rows of 11 short entries each.
constexpr size_t kMaxStageMapRows = 1000;
constexpr size_t kMaxStageMapBytes = size_t{256} << 10;

struct StageMapReadResult {
  std::vector<StateIn> cells;  // one per kind entry, sorted by row (lowest first), then column
  std::string error;           // names the map and the line; empty when the text was read
  bool ok() const { return error.empty(); }
};

// Reads a map text. A malformed text (an entry that is not a kind or an integer, a kind outside
// the map kinds, more than 11 entries in a row, blocks with different row counts, a hit-point
// entry without a kind entry, a negative hit-point value, no separator line, a block of more
// than kMaxStageMapRows rows) is rejected whole:
// the result then holds no cells. A damageable brick given 0 hit points gets 1, with a warning
// that names the map and the cell, since it could never be destroyed. `map_name` only labels
// the messages.
StageMapReadResult ParseStageMap(std::string_view text, std::string_view map_name);

struct StageMapCell {
  BrickType kind = BrickType::None;
  int32_t hp = 0;
  bool operator==(const StageMapCell&) const = default;
};
using StageMapRow = std::array<StageMapCell, BOARD_COLUMN_COUNT>;

// Writes rows as a map text; rows[0] is the bottom row (row key 1). Rows 1 to 10 are always
// written; a higher row is written when it or a row above it holds a cell with both a kind and
// hit points. Rows between used rows are kept even when blank, because the reader numbers rows
// by their position and dropping one would shift every row above it.
std::string WriteStageMap(std::span<const StageMapRow> rows);
