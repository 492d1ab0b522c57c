#pragma once
// Text inside the widget rectangle: any script, colour codes ("[ffff00]gold[-]"), line breaks,
// and what to do when it does not fit (overflow).
#include <string>

#include "platform/render/fonts.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/widget.h"

namespace zv {

// Automatic: left for left-to-right text, right for right-to-left text.
enum class TextAlign { Left, Center, Right, Automatic };
enum class VerticalAlign { Top, Middle, Bottom };
enum class LabelOverflow {
  Overflow,      // one line per paragraph, drawn past the rectangle if long
  Shrink,        // wrap, then make the font smaller until the text fits
  Clamp,         // wrap, then drop the lines below the rectangle
  ResizeFreely,  // no wrap; the rectangle takes the text's size
  ResizeHeight,  // wrap; the rectangle's height follows the text
};
enum class LabelEffect { None, Shadow, Outline };

class Label : public Widget {
 public:
  std::string text;
  int font_size = 32;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  VerticalAlign valign = VerticalAlign::Middle;
  LabelOverflow overflow = LabelOverflow::Overflow;
  bool wrap = true;   // for Shrink, Clamp and ResizeHeight
  int max_lines = 0;  // 0: any number
  int min_font_size = 8;
  float spacing_y = 0.0f;
  bool markup = true;
  TextDirection direction = TextDirection::Auto;
  LabelEffect effect = LabelEffect::None;
  Color effect_color{0, 0, 0, 0.6f};
  Vec2 effect_distance{2, -2};

  void Deserialize(FieldReader& f) override;
  void Draw(DrawContext& ctx, const UiRoot& root) override;

  // Lays the text out now (also done by Draw): the printed size in local units and the font
  // size used after shrinking.
  void UpdateLayout(Fonts& fonts, float units_to_ui = 1.0f);
  Vec2 printed_size() const { return printed_size_; }
  int final_font_size() const { return final_font_size_; }
  int line_count() const { return static_cast<int>(layout_.lines.size()); }
  bool resolved_rtl() const { return rtl_; }

 private:
  struct Key {
    std::string text;
    int font_size = 0;
    bool bold = false;
    int overflow = 0;
    bool wrap = false;
    int max_lines = 0;
    int min_font_size = 0;
    float width = 0, height = 0, spacing = 0, units = 0;
    bool markup = true;
    int direction = 0;
    bool operator==(const Key&) const = default;
  };
  // The laid-out lines shaped for drawing, kept while the layout and the font cache's textures
  // stay (shaping every line every frame was most of a frame's text work).
  void ShapeLines(Fonts& fonts);
  Key key_;
  bool laid_out_ = false;
  std::vector<ShapedLine> shaped_;
  uint64_t shaped_fonts_ = 0;  // the font cache's serial
  uint64_t shaped_releases_ = 0;
  bool shaped_ok_ = false;
  std::vector<MarkupSpan> spans_;
  TextLayout layout_;
  Vec2 printed_size_;
  int final_font_size_ = 0;
  bool rtl_ = false;
};

}  // namespace zv
