#pragma once
// Small helpers the interim screens share: button presses and label texts by node path, and
// the play scene's last look before a leaving answer.
#include <functional>
#include <string>

#include "core/panel_utility.h"
#include "platform/engine/node.h"

namespace interim_ui {
void OnClick(zv::Node* root, const char* path, std::function<void()> handler);
void SetText(zv::Node* root, const std::string& path, const std::string& text);
// The leaving answers raise the play scene's opaque cover first.
void LastLook();
// A copy of the UI template `name` with component T (added when the copy lacks it), not yet
// opened; null when there is no template or no UI root.
template <class T>
T* MakeScreen(const char* name) {
  zv::Node* copy = PanelUtility::Instantiate(name);
  if (copy == nullptr) return nullptr;
  T* panel = copy->GetComponent<T>();
  return panel != nullptr ? panel : copy->AddComponent<T>();
}
}  // namespace interim_ui
