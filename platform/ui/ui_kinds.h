#pragma once
// The UI's base classes told by a bit of their components instead of a dynamic_cast: drawing,
// alpha and the root and press searches walk every component of the UI trees each frame.
#include <cstdint>

#include "platform/engine/node.h"

namespace zv {

enum UiKind : uint32_t {
  kWidgetKind = 1u << 0,
  kUiRootKind = 1u << 1,
  kPressTargetKind = 1u << 2,
  // Looked up by the units on every hit.
  kAnimationKind = 1u << 3,
  kParticleSystemKind = 1u << 4,
  kTweenAlphaKind = 1u << 5,
  kTweenScaleKind = 1u << 6,
};

// A component as the UI base class T (one with a kKind), or null.
template <class T>
T* AsUi(Component* component) {
  return (component->kind_bits() & T::kKind) != 0 ? static_cast<T*>(component) : nullptr;
}

// As node.GetComponent<T>() for a UI base class T: the first live one.
template <class T>
T* FindUi(const Node& node) {
  for (const auto& c : node.components()) {
    if (T* t = AsUi<T>(c.get()); t != nullptr && c->alive()) return t;
  }
  return nullptr;
}

}  // namespace zv
