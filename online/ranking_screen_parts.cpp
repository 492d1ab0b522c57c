#include "online/ranking_screen_parts.h"

#include "online/flag_pictures.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_markup.h"

namespace ranking_parts {

void OnClick(zv::Node* root, std::string_view path, std::function<void()> handler) {
  if (auto* target = Find<zv::PressTarget>(root, path))
    target->on_click.push_back(std::move(handler));
}

void SetText(zv::Label* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void SetColouredText(zv::Label* label, const char* colour, std::string_view outside) {
  SetText(label, std::string(colour) + zv::EscapeMarkup(outside));
}

void SetFlag(zv::Sprite* picture, int flag) {
  if (picture != nullptr) picture->sprite_name = flag_pictures::SpriteName(flag);
}

void SetSprite(zv::Sprite* sprite, const char* name) {
  if (sprite != nullptr) sprite->sprite_name = name;
}

void SetActive(zv::Node* node, bool active) {
  if (node != nullptr && node->active_self() != active) node->SetActive(active);
}

void PlaySound(SoundManager::EffectType sound) {
  if (SoundManager* s = SoundManager::InstanceOrNull()) s->PlayEffect(sound);
}

}  // namespace ranking_parts
