#pragma once
// Builds a screen from the UI template "Prefab/UI/<fileName>" on the scene's UI root and opens
// it. A missing template shows the coming-soon message box; no UI root shows nothing.
#include <string>

#include "platform/engine/node.h"

namespace zv {
class UiRoot;
}

class PanelUtility {
 public:
  template <class T>
  static T* CreatePanel(const std::string& fileName) {
    zv::Node* copy = Instantiate(fileName);
    if (copy == nullptr) return nullptr;
    T* panel = copy->GetComponent<T>();
    if (panel == nullptr) panel = copy->AddComponent<T>();
    panel->Open();
    return panel;
  }

  // The scene's first UI root (a top-level root of the active scene in UI units), or null.
  static zv::UiRoot* FindUiRoot();
  // The copy of the template under the UI root at scale 1, or null (see above).
  static zv::Node* Instantiate(const std::string& fileName);
};
