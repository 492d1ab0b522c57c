#pragma once
// The grid saved as a map text and a map text loaded onto the grid.
#include <string>
#include <string_view>

#include "editor/editor_grid.h"

// The map text of the grid's snapshot, in the format the game reads.
std::string GridToMapText(const EditorGrid& grid);

// Reads a map text and draws it onto the grid (grown to fit when the map is taller). On a
// malformed text the grid is left untouched and the message is returned; empty on success.
std::string LoadMapText(EditorGrid& grid, std::string_view text, std::string_view map_name);
