/*
 * Turns a label's text into textured quads in three cached or repeated steps. Draw first calls
 * UpdateLayout, which splits the markup and breaks lines in pixels, and redoes this only when its
 * key changes. ShapeLines then shapes those lines into glyph runs and keeps them until the layout
 * or the fonts change. Last, Draw scales the runs into the label's box each frame, so alignment,
 * colours and effects can change without a new layout.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_root.h"

namespace zv {

void Label::Deserialize(FieldReader& f) {
  Widget::Deserialize(f);
  f.Read("text", text);
  f.Read("font_size", font_size);
  f.Read("bold", bold);
  std::string a;
  if (f.Read("align", a)) {
    // An unknown word picks the last choice, here Center; a missing field leaves the value as it
    // was. The other word fields below work alike.
    align = a == "left"        ? TextAlign::Left
            : a == "right"     ? TextAlign::Right
            : a == "automatic" ? TextAlign::Automatic
                               : TextAlign::Center;
  }
  if (f.Read("valign", a))
    valign = a == "top"      ? VerticalAlign::Top
             : a == "bottom" ? VerticalAlign::Bottom
                             : VerticalAlign::Middle;
  if (f.Read("overflow", a)) {
    overflow = a == "shrink"          ? LabelOverflow::Shrink
               : a == "clamp"         ? LabelOverflow::Clamp
               : a == "resize"        ? LabelOverflow::ResizeFreely
               : a == "resize_height" ? LabelOverflow::ResizeHeight
                                      : LabelOverflow::Overflow;
  }
  f.Read("wrap", wrap);
  f.Read("max_lines", max_lines);
  f.Read("min_font_size", min_font_size);
  f.Read("spacing_y", spacing_y);
  f.Read("markup", markup);
  if (f.Read("direction", a))
    direction = a == "rtl"   ? TextDirection::RightToLeft
                : a == "ltr" ? TextDirection::LeftToRight
                             : TextDirection::Auto;
  if (f.Read("effect", a))
    effect = a == "shadow"    ? LabelEffect::Shadow
             : a == "outline" ? LabelEffect::Outline
                              : LabelEffect::None;
  f.Read("effect_color", effect_color);
  f.Read("effect_distance", effect_distance);
}

void Label::UpdateLayout(Fonts& fonts, float units) {
  // Every field that UpdateLayout feeds into the layout belongs here, or a change to it would go
  // on showing the old lines. Alignment and colours stay out because Draw reads them each time.
  Key key{text,
          font_size,
          bold,
          static_cast<int>(overflow),
          wrap,
          max_lines,
          min_font_size,
          width,
          height,
          spacing_y,
          units,
          markup,
          static_cast<int>(direction)};
  if (laid_out_ && key == key_) return;
  key_ = key;
  laid_out_ = true;
  shaped_ok_ = false;
  if (markup) {
    spans_ = ParseMarkup(text);
  } else {
    // Without markup the text is one span with no colour of its own, so the later steps need no
    // second path.
    spans_.assign(1, MarkupSpan{text, false, {}});
  }
  // The direction is judged from the text of the spans rather than the raw string, so markup
  // letters have no say.
  std::string plain;
  for (const auto& s : spans_) plain += s.text;
  rtl_ = direction == TextDirection::RightToLeft ||
         (direction == TextDirection::Auto &&
          Fonts::DetectDirection(plain) == TextDirection::RightToLeft);

  LayoutRequest r;
  // Layout works in whole pixels, at least 1: font size 24 at 1.5 units gives 36.
  r.style.pixel_size = std::max(1, static_cast<int>(std::lround(font_size * units)));
  r.style.bold = bold;
  r.style.direction = rtl_ ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  r.spacing = spacing_y * units;
  r.min_pixel_size = std::max(1, static_cast<int>(std::lround(min_font_size * units)));
  r.max_lines = max_lines;
  const bool wraps = wrap && max_lines != 1;
  switch (overflow) {
    case LabelOverflow::Overflow:
    // No limits are set in these two modes, so wrap has no effect and the text takes the room it
    // needs.
    case LabelOverflow::ResizeFreely:
      break;
    case LabelOverflow::Shrink:
      r.shrink = true;
      r.wrap = wraps;
      r.max_width = std::fabs(width) * units;
      r.max_height = std::fabs(height) * units;
      break;
    case LabelOverflow::Clamp:
      r.clamp = true;
      r.wrap = wraps;
      r.max_width = std::fabs(width) * units;
      r.max_height = std::fabs(height) * units;
      break;
    // Only the width limits the text; the height follows from the result below.
    case LabelOverflow::ResizeHeight:
      r.wrap = wraps;
      r.max_width = std::fabs(width) * units;
      break;
  }
  layout_ = LayoutText(fonts, spans_, r);
  final_font_size_ = units != 0.0f ? static_cast<int>(std::lround(layout_.pixel_size / units)) : 0;
  const float k = units != 0.0f ? 1.0f / units : 0.0f;
  printed_size_ = layout_.size * k;
  if (overflow == LabelOverflow::ResizeFreely) {
    width = printed_size_.x;
    height = printed_size_.y;
  } else if (overflow == LabelOverflow::ResizeHeight) {
    height = printed_size_.y;
  }
  // The resize modes have just changed width or height. Without storing the new values the next
  // call would see a different key and lay out again.
  key_.width = width;
  key_.height = height;
}

void Label::ShapeLines(Fonts& fonts) {
  // Kept runs hold only while both font counters match; UpdateLayout clears shaped_ok_ for a new
  // layout. Lines that are reused still go through Touch on every draw.
  if (shaped_ok_ && shaped_fonts_ == fonts.serial() && shaped_releases_ == fonts.releases()) {
    for (const ShapedLine& line : shaped_) fonts.Touch(line);
    return;
  }
  TextStyle style;
  // The size the layout settled on, which shrinking can make smaller than the requested one.
  style.pixel_size = layout_.pixel_size;
  style.bold = bold;
  style.direction = rtl_ ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  shaped_.clear();
  for (const auto& laid : layout_.lines) {
    const std::vector<std::string_view> views(laid.pieces.begin(), laid.pieces.end());
    shaped_.push_back(fonts.Shape(views, style));
  }
  shaped_fonts_ = fonts.serial();
  shaped_releases_ = fonts.releases();
  shaped_ok_ = true;
}

void Label::Draw(DrawContext& ctx, const UiRoot& root) {
  if (text.empty()) return;
  const float alpha = FinalAlpha();
  if (alpha <= 0.0f) return;
  const float units = root.top_root().units_to_ui;
  UpdateLayout(ctx.fonts, units);
  if (layout_.lines.empty()) return;

  // Glyphs are laid out at the unscaled size and drawn scaled, so scale tweens stay smooth.
  const Vec2 ref_scale = root.ReferenceScaleOf(*node());
  // Converts layout pixels to reference units: at scale 1 and 1.5 units a 36 pixel line becomes 24
  // high. The sign is dropped, so a mirrored node does not mirror its glyphs.
  const float sx = units != 0.0f ? std::fabs(ref_scale.x) / units : 0.0f;
  const float sy = units != 0.0f ? std::fabs(ref_scale.y) / units : 0.0f;
  if (sx <= 0.0f || sy <= 0.0f) return;
  // Read after UpdateLayout, which may have changed the label's size.
  const Rect box = ReferenceRect(root);
  const float line_h = layout_.line_height * sy;
  const float block_h = layout_.size.y * sy;
  // y grows upwards and lines are placed down from top. For a box from 0 to 100 and a block of 40,
  // top is 70 in the middle, 100 at the top and 40 at the bottom.
  float top = box.y + box.h / 2 + block_h / 2;
  if (valign == VerticalAlign::Top) top = box.y + box.h;
  if (valign == VerticalAlign::Bottom) top = box.y + block_h;

  ShapeLines(ctx.fonts);
  TextAlign resolved = align;
  if (resolved == TextAlign::Automatic) resolved = rtl_ ? TextAlign::Right : TextAlign::Left;

  struct Piece {
    SDL_Texture* texture;
    Vec2 center, size;
    Color color;
  };
  std::vector<Piece> pieces;
  float y = top;
  for (size_t l = 0; l < layout_.lines.size(); ++l) {
    const auto& laid = layout_.lines[l];
    const ShapedLine& line = shaped_[l];
    const float w = line.width * sx;
    float left = box.x + box.w / 2 - w / 2;
    if (resolved == TextAlign::Left) left = box.x;
    if (resolved == TextAlign::Right) left = box.x + box.w - w;
    for (const auto& run : line.runs) {
      // run.span counts within this line; laid.spans maps it to the index in spans_, where the
      // colour is.
      const int span = laid.spans.empty()
                           ? 0
                           : laid.spans[std::clamp<int>(run.span, 0, int(laid.spans.size()) - 1)];
      Color c = color;
      if (span >= 0 && span < static_cast<int>(spans_.size()) && spans_[span].has_color) {
        const Color& m = spans_[span].color;
        // A markup colour replaces the label's colour, alpha included; the fade is applied after
        // it.
        c = {m.r, m.g, m.b, m.a};
      }
      c.a *= alpha;
      const Vec2 size{run.size.x * sx, run.size.y * sy};
      pieces.push_back(
          {run.texture, {left + run.x * sx + size.x / 2, y - run.y * sy - size.y / 2}, size, c});
    }
    // The layout was given spacing_y times units, so the same product is scaled back here to keep
    // the lines in step with the block height.
    y -= line_h + spacing_y * units * sy;
  }
  const float degrees = node()->rotation();
  if (effect != LabelEffect::None) {
    std::vector<Vec2> offsets;
    if (effect == LabelEffect::Shadow) {
      offsets.push_back(effect_distance);
    } else {
      const float dx = std::fabs(effect_distance.x), dy = std::fabs(effect_distance.y);
      offsets = {{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}, {dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}};
    }
    // All effect copies are drawn before any glyph, so the shadow of one letter cannot cover its
    // neighbour. Their alpha takes in the piece's, so they fade along with the text.
    for (const Vec2 off : offsets) {
      for (const auto& p : pieces) {
        Color e = effect_color;
        e.a *= p.color.a;
        ctx.renderer.DrawQuad(p.texture, nullptr, p.center + off, p.size, degrees, e);
      }
    }
  }
  for (const auto& p : pieces)
    ctx.renderer.DrawQuad(p.texture, nullptr, p.center, p.size, degrees, p.color);
}

}  // namespace zv
