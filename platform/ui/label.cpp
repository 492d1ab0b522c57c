#include "platform/ui/label.h"

#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_root.h"

namespace zv {

void Label::Deserialize(FieldReader& f) {
  Widget::Deserialize(f);
  f.Read("text", text);
  f.Read("font_size", font_size);
  std::string a;
  if (f.Read("align", a))
    align = a == "left" ? TextAlign::Left : a == "right" ? TextAlign::Right : TextAlign::Center;
}

void Label::Draw(DrawContext& ctx, const UiRoot& root) {
  if (text.empty()) return;
  const Vec2 size = ReferenceSize(root);
  const float scale = width != 0.0f ? std::fabs(size.x / width) : 1.0f;
  const int pixel_size = static_cast<int>(std::lround(font_size * scale));
  const TextImage& image = ctx.fonts.Render(text, pixel_size);
  if (image.texture == nullptr) return;
  const Vec2 center = ReferenceCenter(root);
  Vec2 at = center;
  if (align == TextAlign::Left) at.x = center.x - std::fabs(size.x) / 2 + image.size.x / 2;
  if (align == TextAlign::Right) at.x = center.x + std::fabs(size.x) / 2 - image.size.x / 2;
  Color c = color;
  c.a = FinalAlpha();
  ctx.renderer.DrawQuad(image.texture, nullptr, at, image.size, node()->rotation(), c);
}

}  // namespace zv
