#pragma once
// Something drawn: a rectangle of width × height around the node, placed by its pivot
// (0,0 bottom-left … 1,1 top-right), tinted by colour and alpha.
#include "platform/engine/component.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_kinds.h"

namespace zv {

class SpriteAtlas;
class Fonts;
class UiRoot;

struct DrawContext {
  Renderer& renderer;
  SpriteAtlas& sprites;
  Fonts& fonts;
};

class Widget : public Component {
 public:
  static constexpr uint32_t kKind = kWidgetKind;
  using KindClass = Widget;
  Widget() { add_kind_bits(kKind); }
  float width = 100.0f;
  float height = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  Color color;
  int depth = 0;

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  void Deserialize(FieldReader& f) override;
  virtual void Draw(DrawContext& ctx, const UiRoot& root) = 0;

  // Centre and size in reference units.
  Vec2 ReferenceCenter(const UiRoot& root) const;
  Vec2 ReferenceSize(const UiRoot& root) const;
  Rect ReferenceRect(const UiRoot& root) const;
  // Alpha through parent widgets and panels.
  float FinalAlpha() const;
  // Whether a reference-space point lies inside (rotation ignored).
  bool Contains(const UiRoot& root, Vec2 reference_point) const;
  // The rectangle in the node's own units: bottom-left and top-right corners.
  Vec2 local_min() const { return {-pivot.x * width, -pivot.y * height}; }
  Vec2 local_max() const { return {(1.0f - pivot.x) * width, (1.0f - pivot.y) * height}; }
};

}  // namespace zv
