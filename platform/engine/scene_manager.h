#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/scene.h"

namespace zv {

class Engine;

// Scenes are built by name: from the template "Scene/<name>" when there is one, then by the
// builder registered for the name. Load switches at the end of the current frame.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;

  void Load(const std::string& name);
  // Switches at once; for start-up and tests. False when the scene is unknown.
  bool LoadNow(const std::string& name);
  bool load_pending() const { return !pending_.empty(); }
  void ProcessPendingLoad();

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  const std::string& active_name() const { return active_->name(); }

  void DestroyAll();

 private:
  Engine& engine_;
  std::map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pending_;
};

}  // namespace zv
