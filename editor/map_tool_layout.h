#pragma once
// Where the editor's board and toolbar sit for a window's shape. A tall window gets the
// 720 × 1280 reference screen with the toolbar under the board; a window where the two side by
// side come out bigger gets a canvas of its own shape, the board on the left and the toolbar
// beside it. Positions are in UI units from the canvas centre.
#include "platform/engine/math.h"

struct MapToolLayout {
  bool wide = false;
  // The renderer's logical size, and where the canvas centre lies in reference units.
  int logical_width = 720;
  int logical_height = 1280;
  zv::Vec2 origin;
  zv::Vec2 canvas{720, 1280};
  // The board's viewport, and the toolbar block's offset from its place under the board.
  zv::Vec2 view_center{0, 290};
  zv::Vec2 view_size{720, 700};
  zv::Vec2 toolbar;

  bool operator==(const MapToolLayout&) const = default;
};

// The toolbar's buttons and labels lie within this box of its own units (left, bottom, width,
// height): ten buttons to a row under the status and map rows.
struct ToolbarBox {
  static constexpr float kLeft = -356, kBottom = -620, kWidth = 712, kHeight = 546;
};

// The layout for an output of this many pixels; `top_band` units kept above the reference
// screen (an advertising banner) keep the tall layout.
MapToolLayout LayoutForOutput(int pixel_width, int pixel_height, int top_band = 0);
