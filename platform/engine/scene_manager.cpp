/*
 * Holds the replaceable active scene and the persistent one, and switches the active one by name.
 * Load just notes the name; ProcessPendingLoad hands it to LoadNow, which tears the old scene down
 * before it builds the new one. An unknown name leaves the current scene untouched.
 */
#include "platform/engine/scene_manager.h"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"

namespace zv {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("Persistent")) {}

SceneManager::~SceneManager() {
  DestroyAll();
}

void SceneManager::DestroyAll() {
  if (active_) active_->DestroyAll();
  if (persistent_) persistent_->DestroyAll();
}

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) const {
  return builders_.count(name) != 0 || engine_.templates().Exists("Scene/" + name);
}

void SceneManager::Load(const std::string& name) {
  // A second Load before the switch replaces the first.
  pending_ = name;
}

void SceneManager::ProcessPendingLoad() {
  if (pending_.empty()) return;
  // Taken out before loading, so a Load called by a builder is kept for the next call instead of
  // being wiped.
  std::string name = std::move(pending_);
  pending_.clear();
  LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!Has(name)) {
    spdlog::error("scene \"{}\" is unknown; staying in \"{}\"", name, active_->name());
    return false;
  }
  spdlog::info("loading scene \"{}\"", name);
  active_->DestroyAll();
  // Must come before the template, whose parentless nodes become roots of whatever scene is
  // active.
  active_ = std::make_unique<Scene>(name);
  const std::string template_name = "Scene/" + name;
  if (engine_.templates().Exists(template_name)) {
    engine_.templates().Instantiate(template_name, nullptr);
  }
  if (auto it = builders_.find(name); it != builders_.end()) {
    engine_.BeginBatch();
    it->second(*active_);
    engine_.EndBatch();
  }
  return true;
}

}  // namespace zv
