/*
 * Finds the UI root by walking the active scene and hangs a copy of a template on it. The root is
 * looked up before the template, so without one neither the load nor the message box happens.
 */
#include "core/panel_utility.h"

#include "core/message_box.h"
#include "core/resource_manager.h"
#include "platform/ui/ui_root.h"

namespace {
// Depth first, a node before its children. An inactive or dying node ends the search of its whole
// subtree.
zv::UiRoot* Search(zv::Node& node) {
  if (!node.active_self() || node.is_destroying()) return nullptr;
  // A root that is disabled or has another scale is passed over, but its children are still
  // searched.
  if (auto* root = node.GetComponent<zv::UiRoot>();
      root != nullptr && root->enabled() && root->units_to_ui == 1.0f)
    return root;
  for (const auto& child : node.children()) {
    if (zv::UiRoot* r = Search(*child)) return r;
  }
  return nullptr;
}
}  // namespace

zv::UiRoot* PanelUtility::FindUiRoot() {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine == nullptr) return nullptr;
  for (const auto& node : engine->scenes().active().roots()) {
    if (zv::UiRoot* r = Search(*node)) return r;
  }
  return nullptr;
}

zv::Node* PanelUtility::Instantiate(const std::string& fileName) {
  zv::UiRoot* root = FindUiRoot();
  if (root == nullptr) return nullptr;
  const PrefabAsset* prefab = ResourceManager::Load<PrefabAsset>("Prefab/UI", fileName);
  if (prefab == nullptr) {
    MessageBox::Show(StringIndex::CommingSoon, MessageBox::ButtonType::Ok, nullptr);
    return nullptr;
  }
  zv::Node* copy = prefab->Instantiate(root->node());
  if (copy != nullptr) copy->set_local_scale({1.0f, 1.0f, 1.0f});
  return copy;
}
