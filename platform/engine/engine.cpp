/*
 * Drives the frame and delivers the lifecycle hooks. Activation calls Awake once, then puts the
 * component into the walks it has work in and calls OnEnable; Step goes through those walks, calls
 * a pending Start first, and runs routines, hooks and drawing at fixed points between.
 * Deactivation takes the component out again before OnDisable. Destroys queued during a frame wait
 * for its end, and a batch holds activations back until its outermost EndBatch.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/engine/component.h"
#include "platform/engine/node.h"

namespace zv {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineOptions options) : routines_(time_) {
  previous_ = current_;  // a nested engine (tests) hands back on destruction
  current_ = this;
  for (auto& root : options.resource_roots) resources_.AddRoot(root);
  templates_ = std::make_unique<Templates>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Components are torn down while this engine is still current and its routines and templates
  // exist, since their hooks may call on them.
  scenes_->DestroyAll();
  routines_.StopAll();
  scenes_.reset();
  if (current_ == this) current_ = previous_;
}

void Engine::NoEngine() {
  spdlog::critical("no engine is running");
  std::abort();
}

int Engine::AddFrameHook(FrameHook hook, HookPhase phase) {
  const int id = next_hook_++;
  auto& list = hooks_[static_cast<int>(phase)];
  auto grown = list ? std::make_shared<HookList>(*list) : std::make_shared<HookList>();
  // The function sits behind a shared pointer, so replacing a list copies pointers and not the
  // callables.
  grown->push_back({id, std::make_shared<const FrameHook>(std::move(hook))});
  list = std::move(grown);
  return id;
}

void Engine::RunHooks(HookPhase phase) {
  // This copy of the pointer keeps the list alive if a hook replaces it during the run.
  const std::shared_ptr<const HookList> due = hooks_[static_cast<int>(phase)];
  if (!due) return;
  for (const Hook& hook : *due) (*hook.call)(time_.delta, time_.unscaled_delta);
}

void Engine::RemoveFrameHook(int id) {
  // Ids are unique across phases, so the caller need not name the phase; an unknown id changes
  // nothing.
  for (auto& list : hooks_) {
    if (!list) continue;
    auto at = std::find_if(list->begin(), list->end(), [id](const Hook& h) { return h.id == id; });
    if (at == list->end()) continue;
    auto shrunk = std::make_shared<HookList>(list->begin(), at);
    shrunk->insert(shrunk->end(), at + 1, list->end());
    list = std::move(shrunk);
  }
}

void Engine::OnComponentAttached(Component* component) {
  component->sequence_ = next_sequence_++;
}

void Engine::OnComponentDetached(Component* component) {
  // Disabled before OnDestroy, but OnDestroy may have enabled it again.
  if (component->enabled_called_) RemoveLive(component);
}

void Engine::AddLive(Component* component) {
  component->update_resting_ = false;
  component->late_update_resting_ = false;
  if (component->hears_window_) live_.Add(component);
  // A component that has not started yet and has a Start of its own is visited in its first
  // Update walk for it, Update or not.
  const bool update = !component->update_unused_ || (!component->started_ && component->own_start_);
  const bool late = !component->late_update_unused_;
  if (!update && !late) return;  // most of a pooled copy's components
  // Kept, so that it leaves the lists it joined even if its order has changed since.
  const int order = component->execution_order();
  component->live_order_ = order;
  if (update) updating_.Add(component, order);
  if (late) late_updating_.Add(component, order);
}

void Engine::SetResting(Component* component, bool late, bool resting) {
  bool& flag = late ? component->late_update_resting_ : component->update_resting_;
  if (flag == resting) return;
  // Not live: enabling wakes it anyway. Not started: its first visit still has to come.
  if (!component->enabled_called_ || (resting && !component->started_)) return;
  // A class without this hook has no place in the walk to leave or rejoin.
  if (late ? component->late_update_unused_ : component->update_unused_) return;
  flag = resting;
  LiveSet& set = late ? late_updating_ : updating_;
  if (resting) {
    set.Remove(component, component->live_order_);
  } else {
    set.Add(component, component->live_order_);
  }
}

void Engine::RemoveLive(Component* component) {
  const int order = component->live_order_;
  if (component->hears_window_) live_.Remove(component);
  updating_.Remove(component, order);
  late_updating_.Remove(component, order);
}

void Engine::ActivateComponent(Component* component) {
  if (batch_depth_ > 0) {
    batch_pending_.emplace_back(component);
    return;
  }
  if (!component->awoken_) {
    // Set before the call, so an activation from within Awake does not run it twice.
    component->awoken_ = true;
    Ref<Component> guard(component);
    component->Awake();
    // Awake may have destroyed the component or switched it or its node off; then OnEnable is not
    // delivered.
    if (!guard || !component->is_active_and_enabled()) return;
  }
  if (!component->enabled_called_) {
    // Flag and walks are settled before OnEnable, so a wake or a disable from inside it finds the
    // component live.
    component->enabled_called_ = true;
    AddLive(component);
    component->OnEnable();
  }
}

void Engine::DeactivateComponent(Component* component) {
  if (component->routines_owned_ != 0) routines_.StopAllOf(component);
  if (component->enabled_called_) {
    component->enabled_called_ = false;
    RemoveLive(component);
    component->OnDisable();
  }
}

void Engine::EndBatch() {
  if (--batch_depth_ > 0) return;
  // Taken out first, as activating these may open another batch that fills batch_pending_ again.
  auto pending = std::move(batch_pending_);
  batch_pending_.clear();
  for (auto& ref : pending) {
    // Destroyed ones read as null; those disabled or deactivated meanwhile are passed over.
    if (Component* c = ref.get(); c != nullptr && c->is_active_and_enabled()) ActivateComponent(c);
  }
}

void Engine::QueueDestroy(Node* node) {
  destroy_queue_.emplace_back(node);
}

// The second callback tells the set whether the component still has work here: one that joined
// only for its Start, or whose default hook just marked itself unused, gives false.
template <bool kLate>
void Engine::UpdateComponents() {
  LiveSet& set = kLate ? late_updating_ : updating_;
  set.ForEach(
      [](Component* c) {
        if (!c->started_) {
          c->started_ = true;
          Ref<Component> guard(c);
          c->Start();
          // Start may have destroyed or disabled the component, and then its update must not
          // follow.
          if (!guard || !c->enabled_called_) return;
        }
        if constexpr (kLate) {
          c->LateUpdate();
        } else {
          c->Update();
        }
      },
      [](Component* c) { return !(kLate ? c->late_update_unused_ : c->update_unused_); });
}

void Engine::Step(float unscaled_delta) {
  time_.frame_count += 1;
  time_.unscaled_delta = unscaled_delta;
  // Only delta and time follow time_scale: at 0.5 a step of 0.02 adds 0.01 to time and 0.02 to
  // realtime.
  time_.delta = unscaled_delta * time_.time_scale;
  time_.realtime += unscaled_delta;
  time_.time += time_.delta;

  input_.BeginFrame();
  RunHooks(HookPhase::AfterInput);
  UpdateComponents<false>();
  routines_.ResumeFrameWaits();
  UpdateComponents<true>();
  RunHooks(HookPhase::AfterLateUpdate);
  if (renderer_ != nullptr && render_this_frame_) renderer_->RenderFrame();
  routines_.ResumeEndOfFrame();
  FlushDestroys();
  scenes_->ProcessPendingLoad();
  Compact();
}

void Engine::FlushDestroys() {
  // Nodes queued while these are destroyed go into the emptied queue and wait for the next frame's
  // flush.
  auto queue = std::move(destroy_queue_);
  destroy_queue_.clear();
  for (auto& ref : queue) Node::DestroyImmediate(ref.get());
}

void Engine::Compact() {
  updating_.Compact();
  late_updating_.Compact();
}

void Engine::SendApplicationPause(bool paused) {
  live_.ForEachInOrder([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  live_.ForEachInOrder([focused](Component* c) { c->OnApplicationFocus(focused); });
}

}  // namespace zv
