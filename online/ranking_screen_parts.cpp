/*
 * Fills the parts of the ranking screens; the sprite and node setters skip a null part.
 */
#include "online/ranking_screen_parts.h"

#include "online/flag_pictures.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_markup.h"

namespace ranking_parts {

void SetColouredText(zv::Label* label, const char* colour, std::string_view outside) {
  // Only the outside text is escaped: the prefix has to remain live markup to colour it.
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

}  // namespace ranking_parts
