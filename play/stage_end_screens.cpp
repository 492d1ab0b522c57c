/*
 * Creates the two stage-end panels from UI templates and leaves each pointer in the Game passed
 * in.
 */
#include "play/stage_end_screens.h"

#include "core/panel_utility.h"
#include "play/game.h"
#include "play/interim_screens.h"

namespace {

template <class T>
T* MakeScreen(const char* name) {
  zv::Node* copy = PanelUtility::Instantiate(name);
  if (copy == nullptr) return nullptr;
  T* panel = copy->GetComponent<T>();
  // A template copy without the panel component gets one added here.
  return panel != nullptr ? panel : copy->AddComponent<T>();
}

}  // namespace

GameClearPanel* MakeClearScreen(Game& game) {
  auto* panel = MakeScreen<GameClearPanel>("Panel_GameClear");
  game.gameClearPanel = panel;
  return panel;
}

GameResultPanel* ContinueOffer(Game& game) {
  // The cast gives null for a stored panel of another type too, and a new one then replaces it.
  if (auto* existing = dynamic_cast<GameResultPanel*>(game.gameResultPanel)) return existing;
  auto* panel = MakeScreen<GameResultPanel>("Panel_GameResult");
  game.gameResultPanel = panel;
  return panel;
}
