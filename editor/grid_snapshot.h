#pragma once
// The grid turned into records row by row, and records drawn back onto the grid.
#include <map>
#include <vector>

#include "editor/editor_grid.h"
#include "playfield/stage/state_in_map.h"

// Row number to that row's records in column order. A snapshot of the grid has the keys 1 to
// m_heightcnt with world positions; a loaded map has every record under key 0 with positions
// (column - 1, row - 1).
using GridSnapshot = std::map<int, std::vector<StateIn_Map>>;

GridSnapshot savecurrentblock(const EditorGrid& grid);

// Redraw of a snapshot (undo) and of a loaded map; the caller clears the grid first. Returns
// false, with the cells drawn so far and the counters untouched, when a record names no cell.
bool CreateNewMap(EditorGrid& grid, const GridSnapshot& table);
bool CreateNewMap_New(EditorGrid& grid, const GridSnapshot& table);
