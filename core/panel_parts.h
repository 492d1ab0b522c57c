#pragma once
// What every screen does to reach its template's parts: a component by node path, a click
// handler, a label's text and a sound effect, each quiet when the part or the manager is not
// there.
#include <functional>
#include <string>
#include <string_view>

#include "core/sound_manager.h"
#include "platform/engine/node.h"

namespace zv {
class Label;
class PressTarget;
}  // namespace zv

namespace panel_parts {

template <class T>
T* Under(zv::Node* root, std::string_view path) {
  zv::Node* n = root != nullptr ? root->Find(path) : nullptr;
  return n != nullptr ? n->GetComponent<T>() : nullptr;
}

// Adds `handler` to the target's clicks; nothing without a target.
void Click(zv::PressTarget* target, std::function<void()> handler);
void Click(zv::Node* root, std::string_view path, std::function<void()> handler);
void SetText(zv::Label* label, const std::string& text);
void PlayEffect(SoundManager::EffectType effect);

}  // namespace panel_parts
