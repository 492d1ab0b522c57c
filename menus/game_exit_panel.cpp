/*
 * Offers to resume or to quit. Resume sets a No result and closes the panel, which passes that
 * result to the callback; exit quits the engine directly and never goes through Close.
 */
#include "menus/game_exit_panel.h"

#include "menus/lobby_calls.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"

namespace {

void Click(Panel* panel, const char* path, void (GameExitPanel::*action)()) {
  zv::Node* n = panel->node()->Find(path);
  auto* target = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
  if (target == nullptr) return;
  zv::Ref<GameExitPanel> self(static_cast<GameExitPanel*>(panel));
  target->on_click.push_back([self, action] {
    if (GameExitPanel* me = self.get()) (me->*action)();
  });
}

}  // namespace

void GameExitPanel::Awake() {
  Panel::Awake();
  Click(this, kResumePath, &GameExitPanel::OnClickResume);
  Click(this, kExitPath, &GameExitPanel::OnClickExit);
}

bool GameExitPanel::Open() {
  Panel::Open();
  return true;
}

bool GameExitPanel::Close() {
  if (!Panel::Close()) return false;
  // The callback is taken out and cleared before it runs, so it is called once at most and may set
  // a new one without losing it. It is skipped while the node is being destroyed.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void GameExitPanel::OnClickResume() {
  if (!isOpened) return;
  result = MessageBox::ResultType::No;
  Close();
  PlayLobbySound(SoundManager::EffectType::sound_btn_cancel);
}

void GameExitPanel::OnClickExit() {
  if (!isOpened) return;
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  zv::Engine::current().Quit();
}
