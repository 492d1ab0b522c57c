#pragma once
// What a grid cell records in a snapshot and a map text: its BrickType and hit points, decided
// by the piece sprite (and the turn for triangles).
#include <cstdint>

#include "editor/editor_cell.h"
#include "playfield/stage/brick_type.h"

struct CellRecord {
  BrickType type = BrickType::None;
  int32_t hp = 0;
  int32_t temphp2 = 0;       // 2 for a doubled piece
  bool has_map_code = true;  // false for walls, the star, the attacks and odd turns
};

// A hidden piece records None and 0. Pieces without a map code record None and 0 as well,
// since the map text needs one value per column.
CellRecord RecordForCell(const EditorCell& cell);

// The triangle kinds by turn (0, 90, 180, 270 degrees); none for any other turn.
bool TriangleForTurn(int turn, BrickType t0, BrickType t90, BrickType t180, BrickType t270,
                     BrickType& out);
