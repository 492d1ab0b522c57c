/*
 * Turns drags into a value kept within [0, 1] and tells listeners when it changes.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include "platform/engine/field_reader.h"

namespace zv {

void ScrollBar::Deserialize(FieldReader& f) {
  PressTarget::Deserialize(f);
  f.Read("value", value);
  f.Read("track_length", track_length);
  value = std::clamp(value, 0.0f, 1.0f);
}

void ScrollBar::Awake() {
  // A second handler would count each drag twice.
  if (hooked_) return;
  hooked_ = true;
  on_drag.push_back([this](Vec2 delta) { OnDragged(delta); });
}

// With a track of 300, a delta.y of -30 adds 0.1.
void ScrollBar::OnDragged(Vec2 delta) {
  if (disabled || track_length <= 0.0f) return;
  // Up is positive: dragging down moves towards the end.
  SetValue(value - delta.y / track_length);
}

void ScrollBar::SetValue(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value) return;
  value = v;
  if (!notify) return;
  // Copied so a handler may change on_change.
  auto handlers = on_change;
  for (auto& h : handlers) h(value);
}

}  // namespace zv
