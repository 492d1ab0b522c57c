#pragma once
// Breaks a label's text into lines that fit its width (at spaces, between CJK characters, and
// inside a word only when the word alone is too long), and finds the largest size that fits
// its rectangle when the label shrinks its content.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/fonts.h"
#include "platform/ui/text_markup.h"

namespace zv {

struct LaidLine {
  std::vector<std::string> pieces;  // logical order, one per markup span touched
  std::vector<int> spans;           // the span of each piece
  float width = 0.0f;               // pixels
};

struct TextLayout {
  std::vector<LaidLine> lines;
  int pixel_size = 0;
  float line_height = 0.0f;
  Vec2 size;               // pixels: widest line × all lines
  bool truncated = false;  // lines were dropped to fit
};

struct LayoutRequest {
  TextStyle style;
  float max_width = 0.0f;   // pixels; 0: unbounded
  float max_height = 0.0f;  // pixels; 0: unbounded
  bool wrap = false;
  int max_lines = 0;  // 0: any number
  bool shrink = false;
  bool clamp = false;
  int min_pixel_size = 6;
  float spacing = 0.0f;  // extra pixels between lines
};

TextLayout LayoutText(Fonts& fonts, const std::vector<MarkupSpan>& spans,
                      const LayoutRequest& request);

// Where a line may break inside `text` (byte offsets; a break at p ends the line before p).
std::vector<size_t> BreakOpportunities(const std::string& text);

}  // namespace zv
