/*
 * Holds the null checks for screen code: the path form of Click hands on what Under finds, null
 * included, and the pointer form tests it.
 */
#include "core/panel_parts.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace panel_parts {

void Click(zv::PressTarget* target, std::function<void()> handler) {
  // Appends, so wiring the same target twice runs both handlers.
  if (target != nullptr) target->on_click.push_back(std::move(handler));
}

void Click(zv::Node* root, std::string_view path, std::function<void()> handler) {
  Click(Under<zv::PressTarget>(root, path), std::move(handler));
}

void SetText(zv::Label* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void PlayEffect(SoundManager::EffectType effect) {
  if (SoundManager* sound = SoundManager::InstanceOrNull()) sound->PlayEffect(effect);
}

}  // namespace panel_parts
