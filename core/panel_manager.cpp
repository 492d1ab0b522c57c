/*
 * Keeps the open panels in order and passes the focus on as the top changes. Push, Pop, Peek and
 * ApplyLanguage begin with DropDead, so back() then refers to a panel that still exists.
 */
#include "core/panel_manager.h"

#include "core/panel.h"

void PanelManager::Awake() {
  node()->MarkPersistent();
}

void PanelManager::DropDead() {
  std::erase_if(panels, [](const zv::Ref<Panel>& p) { return !p; });
}

void PanelManager::Push(Panel* panel) {
  DropDead();
  // The new top gets no OnSetFocus(true) here; Pop sends that to a panel it uncovers.
  if (!panels.empty()) panels.back()->OnSetFocus(false);
  panels.emplace_back(panel);
}

Panel* PanelManager::Pop(Panel* panel) {
  DropDead();
  if (panels.empty()) return nullptr;
  const bool top = panel == nullptr || panels.back().get() == panel;
  if (!top) {
    // Closing a panel under the top: take that one out; the top keeps the focus.
    for (auto it = panels.begin(); it != panels.end(); ++it) {
      if (it->get() == panel) {
        panels.erase(it);
        return panel;
      }
    }
    return nullptr;
  }
  Panel* popped = panels.back().get();
  panels.pop_back();
  if (!panels.empty()) panels.back()->OnSetFocus(true);
  return popped;
}

Panel* PanelManager::Peek() {
  DropDead();
  return panels.empty() ? nullptr : panels.back().get();
}

void PanelManager::ApplyLanguage() {
  DropDead();
  // Walks a copy, so a panel that opens or closes another from its ApplyLanguage does not
  // invalidate the iterators.
  auto copy = panels;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    if (Panel* p = it->get()) p->ApplyLanguage();
  }
}
