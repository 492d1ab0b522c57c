#include "platform/ui/sprite.h"

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace zv {

void Sprite::Deserialize(FieldReader& f) {
  Widget::Deserialize(f);
  f.Read("sprite", sprite_name);
}

void Sprite::Draw(DrawContext& ctx, const UiRoot& root) {
  if (sprite_name.empty()) return;
  const SpriteImage& image = ctx.sprites.Get(sprite_name);
  Color c = color;
  c.a = FinalAlpha();
  ctx.renderer.DrawQuad(image.texture, nullptr, ReferenceCenter(root), ReferenceSize(root),
                        node()->rotation(), c);
}

}  // namespace zv
