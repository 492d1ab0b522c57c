#include "platform/ui/ui_root.h"

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

void UiRoot::Deserialize(FieldReader& f) {
  f.Read("depth", depth);
  f.Read("units_to_ui", units_to_ui);
  f.Read("clip", clip);
  f.Read("clip_size", clip_size);
}

Vec2 UiRoot::ToReference(Vec3 world) const {
  // The root defines the reference frame: its own transform does not move what it draws.
  const Vec3 local = node()->InverseTransformPoint(world);
  return Vec2{local.x, local.y} * units_to_ui;
}

}  // namespace zv
