#pragma once
// The engine instance: clock, input, scenes, routines, templates and the frame loop.
// One engine exists at a time; components reach it through Engine::current().
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/component_types.h"
#include "platform/engine/enabled_components.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/live_set.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine_runner.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates.h"
#include "platform/engine/time.h"

namespace zv {

class Component;
class Node;

// Drawing is a service the app plugs in; the engine only says when.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void RenderFrame() = 0;
};

// Work that runs once a frame at a fixed point: after input is read (UI press delivery) or
// after LateUpdate (tweens, clips, particles).
using FrameHook = std::function<void(float delta, float unscaled_delta)>;
enum class HookPhase { AfterInput, AfterLateUpdate };

// What the app loop honours when it paces drawn frames.
struct FrameSettings {
  int target_frame_rate = -1;  // -1: as fast as the display allows
  int vsync_count = 1;
  int applied_count = 0;  // how often a component applied settings (for tests)
};

struct EngineOptions {
  std::vector<std::filesystem::path> resource_roots;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current() {
    if (current_ == nullptr) [[unlikely]]
      NoEngine();
    return *current_;
  }
  static Engine* current_or_null() { return current_; }

  Time& time() { return time_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineRunner& routines() { return routines_; }
  ComponentTypes& component_types() { return component_types_; }
  Templates& templates() { return *templates_; }
  Resources& resources() { return resources_; }
  Layers& layers() { return layers_; }
  FrameSettings& frame_settings() { return frame_settings_; }

  void set_renderer(FrameRenderer* renderer) { renderer_ = renderer; }
  // Whether this logic frame ends with a draw (the app skips draws while catching up).
  void set_render_this_frame(bool render) { render_this_frame_ = render; }
  int AddFrameHook(FrameHook hook, HookPhase phase = HookPhase::AfterLateUpdate);
  void RemoveFrameHook(int id);

  // One logic frame: input → Update → frame-wait routines → LateUpdate → hooks → render
  // → end-of-frame routines → deferred destroys → pending scene load.
  void Step(float unscaled_delta = Time::kLogicDelta);

  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  void Quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // While a batch is open, Awake/OnEnable of new components wait until it closes, so a
  // template's whole tree exists before any of its components wakes.
  void BeginBatch() { ++batch_depth_; }
  void EndBatch();

  // Called by Node/Component.
  void OnComponentAttached(Component* component);
  void OnComponentDetached(Component* component);
  void ActivateComponent(Component* component);  // Awake (once) and OnEnable
  void DeactivateComponent(Component* component);
  void SetResting(Component* component, bool late, bool resting);
  void QueueDestroy(Node* node);

 private:
  [[noreturn]] static void NoEngine();
  template <bool kLate>
  void UpdateComponents();
  void RunHooks(HookPhase phase);
  void FlushDestroys();
  void Compact();

  static Engine* current_;
  Engine* previous_ = nullptr;

  Time time_;
  Input input_;
  Layers layers_;
  FrameSettings frame_settings_;
  Resources resources_;
  ComponentTypes component_types_;
  RoutineRunner routines_;
  std::unique_ptr<Templates> templates_;
  std::unique_ptr<SceneManager> scenes_;
  FrameRenderer* renderer_ = nullptr;
  bool render_this_frame_ = true;
  bool quit_requested_ = false;

  // The enabled components that hear of window pause and focus; and the ones an Update walk
  // and a LateUpdate walk visit, those whose class has such a hook (or a Start still to run)
  // and that do not rest in it, so a frame walks only the components with per-frame work.
  void AddLive(Component* component);
  void RemoveLive(Component* component);
  EnabledComponents live_;
  LiveSet updating_{0};
  LiveSet late_updating_{1};
  uint64_t next_sequence_ = 1;
  std::vector<Ref<Node>> destroy_queue_;
  int batch_depth_ = 0;
  std::vector<Ref<Component>> batch_pending_;
  // Each phase's hooks in the order they were added. A list is replaced, never changed, when
  // a hook comes or goes: a frame's run holds the list it started with, so a hook removed by
  // another during the run still runs this frame and one added waits for the next.
  struct Hook {
    int id = 0;
    std::shared_ptr<const FrameHook> call;
  };
  using HookList = std::vector<Hook>;
  std::shared_ptr<const HookList> hooks_[2];
  int next_hook_ = 1;
};

}  // namespace zv
