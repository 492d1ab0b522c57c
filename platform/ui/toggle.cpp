/*
 * Flips a value on click and shows or hides the checkmark node to match. Enabled toggles register
 * in one static list, which Set searches to switch off the others of its group. Those are set to
 * false first, so their handlers run before those of the toggle turned on.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

namespace {
std::vector<Ref<Toggle>>& Live() {
  static std::vector<Ref<Toggle>> live;
  return live;
}
}  // namespace

void Toggle::Deserialize(FieldReader& f) {
  PressTarget::Deserialize(f);
  f.Read("value", value);
  f.Read("group", group);
  f.Read("option_can_be_none", option_can_be_none);
  f.Read("checkmark", checkmark);
}

void Toggle::Awake() {
  ShowCheckmark();
}

void Toggle::Start() {
  ShowCheckmark();  // fields set in code after the toggle was added
}

void Toggle::OnEnable() {
  auto& live = Live();
  std::erase_if(live, [](const Ref<Toggle>& t) { return !t; });
  live.emplace_back(this);
}

void Toggle::OnDisable() {
  std::erase_if(Live(), [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
}

void Toggle::ShowCheckmark() {
  if (checkmark.empty()) return;
  if (Node* mark = node()->Find(checkmark)) mark->SetActive(value);
}

void Toggle::OnClicked() {
  if (group > 0 && value && !option_can_be_none) return;
  Set(!value);
}

void Toggle::Set(bool on, bool notify) {
  if (value == on) return;
  value = on;
  ShowCheckmark();
  if (on && group > 0) {
    // A copy, since handlers run by the nested Set may enable or disable toggles and so change the
    // list.
    auto others = Live();
    for (auto& ref : others) {
      Toggle* t = ref.get();
      if (t != nullptr && t != this && t->group == group && t->value) t->Set(false, notify);
    }
  }
  if (!notify) return;
  // A handler may destroy this toggle or edit on_change: the Ref ends the loop, the copy keeps it
  // valid.
  Ref<Toggle> self(this);
  auto handlers = on_change;
  for (auto& h : handlers) {
    if (!self) break;
    h(on);
  }
}

}  // namespace zv
