/*
 * Turns a widget's size, pivot and node transform into a rectangle in the units of a UI root, and
 * multiplies up its effective alpha. The centre and the size are worked out separately, and both
 * the rectangle and the hit check are built from those two.
 */
#include "platform/ui/widget.h"

#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"

namespace zv {

void Widget::Deserialize(FieldReader& f) {
  f.Read("width", width);
  f.Read("height", height);
  f.Read("pivot", pivot);
  f.Read("color", color);
  // Read after the colour, so a separate alpha field overrides the alpha that came with it.
  float a = color.a;
  if (f.Read("alpha", a)) color.a = a;
  f.Read("depth", depth);
}

Vec2 Widget::ReferenceCenter(const UiRoot& root) const {
  // Offset from the node to the middle: pivot (0,0) at 100 × 100 gives (50, 50).
  const Vec3 offset{(0.5f - pivot.x) * width, (0.5f - pivot.y) * height, 0.0f};
  return root.ToReference(node()->TransformPoint(offset));
}

Vec2 Widget::ReferenceSize(const UiRoot& root) const {
  const Vec2 s = root.ReferenceScaleOf(*node());
  return {width * s.x, height * s.y};
}

Rect Widget::ReferenceRect(const UiRoot& root) const {
  const Vec2 c = ReferenceCenter(root);
  const Vec2 s = ReferenceSize(root);
  // A mirrored node has a negative scale; the rectangle still needs a positive width and height.
  const float w = std::fabs(s.x), h = std::fabs(s.y);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

float Widget::FinalAlpha() const {
  float a = color.a;
  for (const Node* n = node()->parent(); n != nullptr; n = n->parent()) {
    if (const Widget* w = FindUi<Widget>(*n)) a *= w->color.a;
  }
  // Starts at the node itself, unlike the loop above, whose own factor is already in color.a.
  for (const Node* n = node(); n != nullptr; n = n->parent()) {
    if (const UiRoot* r = FindUi<UiRoot>(*n)) a *= r->alpha;
  }
  return a;
}

bool Widget::Contains(const UiRoot& root, Vec2 p) const {
  const Vec2 c = ReferenceCenter(root);
  const Vec2 s = ReferenceSize(root);
  return std::fabs(p.x - c.x) <= std::fabs(s.x) / 2 && std::fabs(p.y - c.y) <= std::fabs(s.y) / 2;
}

}  // namespace zv
