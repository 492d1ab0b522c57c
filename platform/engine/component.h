#pragma once
// Behaviour attached to a node. The engine calls the lifecycle hooks:
// Awake when created on an active node (or when the node first becomes active), OnEnable and
// OnDisable with activation, Start before the first Update, Update and LateUpdate every frame,
// OnApplicationPause / OnApplicationFocus on window events, OnDestroy when destroyed.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/json.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace zv {

class Node;
class Engine;
class FieldReader;

class Component : public LiveObject {
 public:
  Component() = default;
  ~Component() override = default;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;

  // Lower runs earlier within a frame phase; ties keep creation order.
  virtual int execution_order() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Update and LateUpdate: see below.
  virtual void OnDisable() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnDestroy() {}
  // Field values from a template; unknown fields are reported by the reader.
  virtual void Deserialize(FieldReader& /*fields*/) {}

  // Routines run until their first wait at once, then resume as their waits complete.
  // They stop when this component is destroyed or disabled, or its node deactivates.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  // Bits a layer above sets for base classes of its own, so that a walk over every component
  // of a tree each frame can tell them apart without a cast that searches the class tree.
  // Bits 0-15 are the platform's (platform/ui/ui_kinds.h), 16-31 the game's
  // (core/game_kinds.h).
  uint32_t kind_bits() const { return kind_bits_; }

 protected:
  void add_kind_bits(uint32_t bits) { kind_bits_ |= bits; }

  // A component whose Update (or LateUpdate) has nothing to do until a change of its own
  // leaves the frame walks meanwhile: it rests in the hook that found nothing to do, and wakes
  // where the work comes. Woken before the walk reaches its place, it runs that very frame, as
  // it would have; it is not called twice in one frame. Enabling it again wakes it, and a rest
  // before its first frame is ignored, so Start keeps its place.
  void RestUpdate() { SetResting(false, true); }
  void WakeUpdate() { SetResting(false, false); }
  void RestLateUpdate() { SetResting(true, true); }
  void WakeLateUpdate() { SetResting(true, false); }

 private:
  friend class Node;
  friend class Engine;
  friend class LiveSet;
  friend class EnabledComponents;
  friend class RoutineRunner;

  // Overridden by components with per-frame work (public in the override). A component whose
  // class leaves one out is not called for it after the first frame: most have no per-frame
  // work, and a frame visits thousands. Private, so no override can reach these defaults by a
  // qualified call and switch itself off.
  virtual void Update() { update_unused_ = true; }
  virtual void LateUpdate() { late_update_unused_ = true; }

  // Which of the per-frame hooks and Start the class T overrides, known where the component
  // is made (every component is made by Node::AddComponent<T>, T its own class): a pooled copy
  // taken the first time then joins only the walks it has work in, instead of joining all and
  // being dropped on its first visit. An override must be public (a private or protected one
  // is an error here, not a silent skip).
  template <class T>
  static constexpr bool kOwnUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  template <class T>
  static constexpr bool kOwnLateUpdate =
      !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  template <class T>
  static constexpr bool kOwnStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
  template <class T>
  static constexpr bool kOwnWindowHooks =
      !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)> ||
      !std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
  template <class T>
  void KnowHooks() {
    update_unused_ = !kOwnUpdate<T>;
    late_update_unused_ = !kOwnLateUpdate<T>;
    own_start_ = kOwnStart<T>;
    hears_window_ = kOwnWindowHooks<T>;
  }

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool update_unused_ = false;
  bool late_update_unused_ = false;
  bool update_resting_ = false;
  bool late_update_resting_ = false;
  bool hears_window_ = true;         // its class overrides OnApplicationPause or OnApplicationFocus
  bool own_start_ = true;            // its class overrides Start, so its first walk has to call it
  uint64_t sequence_ = 0;            // creation order
  size_t enabled_slot_ = 0;          // where EnabledComponents keeps it while it is enabled
  uint32_t live_slots_[2] = {0, 0};  // where it was last seen in the Update and LateUpdate walks
  bool in_walk_[2] = {false, false};  // whether it is in the Update and the LateUpdate walk
  int live_order_ = 0;                // its execution order when it was enabled
  uint32_t routines_owned_ = 0;       // the runner's tasks it owns, finished ones until swept
  uint32_t kind_bits_ = 0;

  void SetResting(bool late, bool resting);
};

}  // namespace zv

#include "platform/engine/node.h"

namespace zv {
template <class T>
T* Component::GetComponent() const {
  return node_ != nullptr ? node_->GetComponent<T>() : nullptr;
}
}  // namespace zv
