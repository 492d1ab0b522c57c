#pragma once
// What the screens share to reach their template's parts: components by node path, press
// handlers, label texts, sounds and analytics that stay quiet when their manager is not up,
// and a copy of a screen's template that its opener opens with arguments of its own.
#include <functional>
#include <string>

#include "core/panel_parts.h"
#include "core/panel_utility.h"
#include "core/sound_manager.h"
#include "platform/engine/node.h"

namespace zv {
class Label;
class PressTarget;
}  // namespace zv

namespace screen_parts {

using panel_parts::Click;
using panel_parts::PlayEffect;
using panel_parts::SetText;
using panel_parts::Under;
void Log(const std::string& event);

// A copy of the UI template `name` with component T (added when the copy lacks it), not yet
// opened; null when there is no template or no UI root.
template <class T>
T* MakeUnopened(const std::string& name) {
  zv::Node* copy = PanelUtility::Instantiate(name);
  if (copy == nullptr) return nullptr;
  T* panel = copy->GetComponent<T>();
  return panel != nullptr ? panel : copy->AddComponent<T>();
}

}  // namespace screen_parts
