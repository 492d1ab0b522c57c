#pragma once
// What the ranking screens share: their answer type, parts by node path, click binding and
// the label texts they fill.
#include <functional>
#include <string>
#include <string_view>

#include "core/message_box.h"
#include "core/panel_parts.h"
#include "core/sound_manager.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"

namespace zv {
class Label;
class Sprite;
}  // namespace zv

// The answer a ranking screen gives its opener when it closes.
using RankingScreenCallback = std::function<void(MessageBox::ResultType)>;

namespace ranking_parts {

using panel_parts::Click;
using panel_parts::PlayEffect;
using panel_parts::SetText;
using panel_parts::Under;

// A colour prefix followed by text from outside (a nickname, a number): the outside part is
// shown as it stands, brackets and all.
void SetColouredText(zv::Label* label, const char* colour, std::string_view outside);
void SetFlag(zv::Sprite* picture, int flag);
void SetSprite(zv::Sprite* sprite, const char* name);
void SetActive(zv::Node* node, bool active);

}  // namespace ranking_parts
