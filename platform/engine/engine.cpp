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
  scenes_->DestroyAll();
  routines_.StopAll();
  scenes_.reset();
  if (current_ == this) current_ = previous_;
}

Engine& Engine::current() {
  if (current_ == nullptr) {
    spdlog::critical("no engine is running");
    std::abort();
  }
  return *current_;
}

int Engine::AddFrameHook(FrameHook hook, HookPhase phase) {
  const int id = next_hook_++;
  hooks_[id] = {phase, std::move(hook)};
  return id;
}

void Engine::RunHooks(HookPhase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<FrameHook> due;
  for (auto& [id, entry] : hooks_) {
    if (entry.first == phase) due.push_back(entry.second);
  }
  for (auto& hook : due) hook(time_.delta, time_.unscaled_delta);
}

void Engine::RemoveFrameHook(int id) {
  hooks_.erase(id);
}

void Engine::OnComponentAttached(Component* component) {
  component->sequence_ = next_sequence_++;
}

void Engine::OnComponentDetached(Component* component) {
  // Disabled before OnDestroy, but OnDestroy may have enabled it again.
  if (component->enabled_called_) RemoveLive(component);
}

namespace {
template <class List>
auto FindSlot(List& list, uint64_t sequence) {
  return std::lower_bound(list.begin(), list.end(), sequence,
                          [](const auto& slot, uint64_t value) { return slot.sequence < value; });
}
}  // namespace

void Engine::AddLive(Component* component) {
  LiveList& list = live_[component->execution_order()];
  auto it = FindSlot(list, component->sequence_);
  if (it != list.end() && it->sequence == component->sequence_) {
    it->component = component;  // its old slot is still there
    return;
  }
  const size_t at = static_cast<size_t>(it - list.begin());
  if (&list == walking_ && at <= walking_index_) {
    joining_.push_back(component);  // inserting here would shift the slot being visited
    return;
  }
  list.insert(it, LiveSlot{component->sequence_, component});
}

void Engine::RemoveLive(Component* component) {
  std::erase(joining_, component);
  auto found = live_.find(component->execution_order());
  if (found == live_.end()) return;
  auto it = FindSlot(found->second, component->sequence_);
  if (it != found->second.end() && it->component == component) {
    it->component = nullptr;
    needs_compact_ = true;
  }
}

template <class Visit>
void Engine::ForEachLive(Visit&& visit) {
  for (auto& [order, list] : live_) {
    walking_ = &list;
    // Index loop: components enabled during the walk may be inserted after this slot.
    for (size_t i = 0; i < list.size(); ++i) {
      walking_index_ = i;
      if (Component* c = list[i].component) visit(c);
    }
    walking_ = nullptr;
    auto joining = std::move(joining_);
    joining_.clear();
    for (Component* c : joining) {
      if (c->enabled_called_) AddLive(c);
    }
  }
}

void Engine::ActivateComponent(Component* component) {
  if (batch_depth_ > 0) {
    batch_pending_.emplace_back(component);
    return;
  }
  Ref<Component> guard(component);
  if (!component->awoken_) {
    component->awoken_ = true;
    component->Awake();
    if (!guard || !component->is_active_and_enabled()) return;
  }
  if (!component->enabled_called_) {
    component->enabled_called_ = true;
    AddLive(component);
    component->OnEnable();
  }
}

void Engine::DeactivateComponent(Component* component) {
  routines_.StopAllOf(component);
  if (component->enabled_called_) {
    component->enabled_called_ = false;
    RemoveLive(component);
    component->OnDisable();
  }
}

void Engine::EndBatch() {
  if (--batch_depth_ > 0) return;
  auto pending = std::move(batch_pending_);
  batch_pending_.clear();
  for (auto& ref : pending) {
    if (Component* c = ref.get(); c != nullptr && c->is_active_and_enabled()) ActivateComponent(c);
  }
}

void Engine::QueueDestroy(Node* node) {
  destroy_queue_.emplace_back(node);
}

void Engine::UpdateComponents(bool late) {
  ForEachLive([late](Component* c) {
    if (!c->started_) {
      c->started_ = true;
      Ref<Component> guard(c);
      c->Start();
      if (!guard || !c->enabled_called_) return;
    }
    if (late) {
      if (!c->late_update_unused_) c->LateUpdate();
    } else if (!c->update_unused_) {
      c->Update();
    }
  });
}

void Engine::Step(float unscaled_delta) {
  time_.frame_count += 1;
  time_.unscaled_delta = unscaled_delta;
  time_.delta = unscaled_delta * time_.time_scale;
  time_.realtime += unscaled_delta;
  time_.time += time_.delta;

  input_.BeginFrame();
  RunHooks(HookPhase::AfterInput);
  UpdateComponents(false);
  routines_.ResumeFrameWaits();
  UpdateComponents(true);
  RunHooks(HookPhase::AfterLateUpdate);
  if (renderer_ != nullptr && render_this_frame_) renderer_->RenderFrame();
  routines_.ResumeEndOfFrame();
  FlushDestroys();
  scenes_->ProcessPendingLoad();
  Compact();
}

void Engine::FlushDestroys() {
  auto queue = std::move(destroy_queue_);
  destroy_queue_.clear();
  for (auto& ref : queue) Node::DestroyImmediate(ref.get());
}

void Engine::Compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  for (auto& [order, list] : live_) {
    std::erase_if(list, [](const LiveSlot& slot) { return slot.component == nullptr; });
  }
}

void Engine::SendApplicationPause(bool paused) {
  ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

}  // namespace zv
