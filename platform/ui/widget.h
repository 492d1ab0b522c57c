#pragma once
// Something drawn: a rectangle of width × height around the node, placed by its pivot
// (0,0 bottom-left … 1,1 top-right), tinted by colour and alpha.
#include "platform/engine/component.h"

namespace zv {

class Renderer;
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
  float width = 100.0f;
  float height = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  Color color;
  int depth = 0;

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  void Deserialize(FieldReader& f) override;
  virtual void Draw(DrawContext& ctx, const UiRoot& root) = 0;

  // Centre and size in reference units, and the alpha through parent widgets.
  Vec2 ReferenceCenter(const UiRoot& root) const;
  Vec2 ReferenceSize(const UiRoot& root) const;
  float FinalAlpha() const;
  // Whether a reference-space point lies inside (rotation ignored).
  bool Contains(const UiRoot& root, Vec2 reference_point) const;
};

}  // namespace zv
