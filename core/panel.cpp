/*
 * Carries a panel through opening and closing. isOpened guards both ways, so a repeated Open or
 * Close returns false and leaves the manager's stack alone. Close clears isOpened at once, while
 * the node stays active until CloseAfterDelay hides it. Open may therefore come in between, and it
 * cancels that pending hide.
 */
#include "core/panel.h"

#include <algorithm>

#include "core/panel_manager.h"
#include "platform/engine/node.h"

void Panel::Awake() {
  GatherOncePlayTweeners();
}

void Panel::Start() {
  // A panel opened and closed again before its first frame stays closed.
  if (!opened_or_closed_) Open();
}

void Panel::OnDestroy() {
  if (!isApplicationQuitting) {
    zv::Engine* engine = zv::Engine::current_or_null();
    if (engine != nullptr && engine->quit_requested()) return;  // nothing closes at quit
    Close();
  }
}

void Panel::GatherOncePlayTweeners() {
  tweenDuration = 0.0f;
  oncePlayTweeners.clear();
  std::vector<zv::Tweener*> found;
  node()->GetComponentsInChildren(found);
  for (zv::Tweener* t : found) {
    if (t->style != zv::TweenStyle::Once) continue;
    oncePlayTweeners.emplace_back(t);
    // The longest tween sets the time, not the sum: 0.25 delay + 0.5 duration beside 0 + 0.5 gives
    // 0.75.
    tweenDuration = std::max(tweenDuration, t->delay + t->duration);
  }
}

bool Panel::Open() {
  opened_or_closed_ = true;
  if (isOpened) return false;
  PanelManager::Instance()->Push(this);
  // Stops a CloseAfterDelay still waiting from an earlier Close, which would hide the reopened
  // panel.
  StopAllRoutines();
  node()->SetActive(true);
  for (auto& ref : oncePlayTweeners) {
    if (zv::Tweener* t = ref.get()) {
      t->PlayForward();
      t->ResetToBeginning();
    }
  }
  ApplyLanguage();
  isOpened = true;
  return true;
}

bool Panel::Close() {
  // Set before the check, so even a Close that returns false keeps Start from opening the panel.
  opened_or_closed_ = true;
  if (!isOpened) return false;
  PanelManager::Instance()->Pop(this);
  for (auto& ref : oncePlayTweeners) {
    if (zv::Tweener* t = ref.get()) {
      t->PlayReverse();
      t->ResetToBeginning();
    }
  }
  StopAllRoutines();
  // During OnDestroy the node is going away, so no routine is started on it.
  if (node()->active_in_hierarchy() && !node()->is_destroying())
    StartRoutine(CloseAfterDelay(tweenDuration));
  isOpened = false;
  return true;
}

void Panel::InternalClose() {
  node()->SetActive(false);
}

zv::Routine Panel::CloseAfterDelay(float delay) {
  const zv::Time& time = zv::Engine::current().time();
  const double start = time.realtime;
  while (time.realtime - start < delay) co_await zv::NextFrame();
  InternalClose();
}
