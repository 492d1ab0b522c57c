/*
 * Binds presses and writes labels by node path, and starts the play scene's cover. A missing node
 * or component is skipped quietly.
 */
#include "screens/interim/interim_ui.h"

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "play/game.h"

namespace interim_ui {

// Unlike in SetText, root must not be null. Handlers add up: binding the same path twice keeps
// both.
void OnClick(zv::Node* root, const char* path, std::function<void()> handler) {
  zv::Node* n = root->Find(path);
  auto* target = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
  if (target != nullptr) target->on_click.push_back(std::move(handler));
}

void SetText(zv::Node* root, const std::string& path, const std::string& text) {
  zv::Node* n = root != nullptr ? root->Find(path) : nullptr;
  if (auto* label = n != nullptr ? n->GetComponent<zv::Label>() : nullptr) label->text = text;
}

void LastLook() {
  if (Game* game = Game::instance) game->m_LastFaceStart();
}

}  // namespace interim_ui
