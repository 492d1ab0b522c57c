#include "platform/engine/engine.h"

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
  components_[component->execution_order()].push_back(component);
}

void Engine::OnComponentDetached(Component* component) {
  auto it = components_.find(component->execution_order());
  if (it == components_.end()) return;
  for (auto& slot : it->second) {
    if (slot == component) {
      slot = nullptr;
      needs_compact_ = true;
      return;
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
    component->OnEnable();
  }
}

void Engine::DeactivateComponent(Component* component) {
  routines_.StopAllOf(component);
  if (component->enabled_called_) {
    component->enabled_called_ = false;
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
  for (auto& [order, list] : components_) {
    // Index loop: components added during the loop are appended and run this frame too.
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (c == nullptr || !c->is_active_and_enabled() || !c->awoken_) continue;
      if (!c->started_) {
        c->started_ = true;
        c->Start();
        if (list[i] == nullptr || !c->is_active_and_enabled()) continue;
      }
      if (late) {
        c->LateUpdate();
      } else {
        c->Update();
      }
    }
  }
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
  for (auto& [order, list] : components_) std::erase(list, nullptr);
}

void Engine::SendApplicationPause(bool paused) {
  for (auto& [order, list] : components_) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (Component* c = list[i]; c != nullptr && c->is_active_and_enabled()) {
        c->OnApplicationPause(paused);
      }
    }
  }
}

void Engine::SendApplicationFocus(bool focused) {
  for (auto& [order, list] : components_) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (Component* c = list[i]; c != nullptr && c->is_active_and_enabled()) {
        c->OnApplicationFocus(focused);
      }
    }
  }
}

}  // namespace zv
