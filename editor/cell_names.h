#pragma once
// Cell names ("Brick_line" + row + "_" + column) and the world positions a grid snapshot uses.
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_grid.h"
#include "platform/engine/math.h"

std::string CellName(int row, int column);
// Row and column of a cell name; none for a name of another form.
std::optional<CellPos> ParseCellName(std::string_view name);

// World position of a cell's centre with the grid container at its origin:
// x = -0.5 + 0.1 (column - 1), y = -0.115625 + 0.1 (row - 1).
zv::Vec2 CellWorldPosition(int row, int column);

// The cell at a world position: column = R((x + 0.5) / 0.1) + 1, row = R((y + 0.115625) / 0.1)
// + 1, R rounding to the nearest integer with halves to even.
CellPos GetCoordinateName(float x, float y);
// The cell of a loaded map record at (column - 1, row - 1).
CellPos GetCoordinateName_New(float x, float y);
// The column from a world x, with the row given.
CellPos GetCoordinateName_X(float x, int row);
