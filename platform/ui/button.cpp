#include "platform/ui/button.h"

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/widget.h"

namespace zv {

void PressTarget::Deserialize(FieldReader& f) {
  f.Read("disabled", disabled);
}

Widget* PressTarget::area() const {
  return node()->GetComponent<Widget>();
}

// Copies: a handler may add or clear handlers.
void PressTarget::DeliverPress(bool pressed) {
  if (disabled) return;
  auto handlers = on_press;
  for (auto& h : handlers) h(pressed);
}

void PressTarget::DeliverClick() {
  if (disabled) return;
  auto handlers = on_click;
  for (auto& h : handlers) h();
}

void PressTarget::DeliverDrag(Vec2 delta) {
  if (disabled) return;
  auto handlers = on_drag;
  for (auto& h : handlers) h(delta);
}

}  // namespace zv
