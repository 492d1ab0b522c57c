#include "editor/map_tool_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;
constexpr float kMargin = 12, kGap = 20;
constexpr float kBoardWidth = 720;  // 11 columns of 64 and a little room
constexpr float kContentWidth = kMargin + kBoardWidth + kGap + ToolbarBox::kWidth + kMargin;
constexpr float kContentHeight = kMargin + ToolbarBox::kHeight + kMargin;
// Side by side only when that draws clearly bigger: near a square window the two scales are
// alike and the familiar tall screen is kept.
constexpr float kWideGain = 1.05f;

}  // namespace

MapToolLayout LayoutForOutput(int pixel_width, int pixel_height, int top_band) {
  MapToolLayout tall;
  tall.logical_height += std::max(0, top_band);
  if (pixel_width <= 0 || pixel_height <= 0 || top_band > 0) return tall;
  const float w = static_cast<float>(pixel_width), h = static_cast<float>(pixel_height);
  const float tall_scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  const float wide_scale = std::min(w / kContentWidth, h / kContentHeight);
  if (wide_scale < tall_scale * kWideGain) return tall;

  MapToolLayout l;
  l.wide = true;
  l.logical_width = std::max(static_cast<int>(std::lround(w / wide_scale)),
                             static_cast<int>(std::ceil(kContentWidth)));
  l.logical_height = std::max(static_cast<int>(std::lround(h / wide_scale)),
                              static_cast<int>(std::ceil(kContentHeight)));
  l.canvas = {static_cast<float>(l.logical_width), static_cast<float>(l.logical_height)};
  // The renderer keeps reference x 0 at 360 logical units from the left and y 0 at 640 from the
  // top, whatever the logical size.
  l.origin = {l.canvas.x / 2 - kReferenceWidth / 2, kReferenceHeight / 2 - l.canvas.y / 2};
  // What the canvas has beyond the content is shared out on both sides.
  const float left = -kContentWidth / 2 + kMargin;
  const float top = l.canvas.y / 2 - kMargin;
  l.view_size = {kBoardWidth, l.canvas.y - 2 * kMargin};
  l.view_center = {left + kBoardWidth / 2, 0};
  const float toolbar_left = left + kBoardWidth + kGap;
  l.toolbar = {toolbar_left - ToolbarBox::kLeft, top - (ToolbarBox::kBottom + ToolbarBox::kHeight)};
  return l;
}
