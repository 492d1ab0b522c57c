/*
 * Passes a component's enabled switch, rests and routines on to the current engine. With no engine
 * running, stopping routines and resting do nothing and the switch only changes its flag, whereas
 * starting a routine on an active component needs one.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace zv {

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine* engine = Engine::current_or_null();
  // While the node is inactive only the flag changes, as no hook is due.
  if (engine == nullptr || node_ == nullptr || !node_->active_in_hierarchy()) return;
  if (enabled) {
    engine->ActivateComponent(this);
  } else {
    engine->DeactivateComponent(this);
  }
}

void Component::SetResting(bool late, bool resting) {
  if (Engine* engine = Engine::current_or_null()) engine->SetResting(this, late, resting);
}

bool Component::is_active_and_enabled() const {
  return alive() && enabled_ && node_ != nullptr && node_->active_in_hierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!is_active_and_enabled()) return 0;  // an inactive component runs no routine
  return Engine::current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
  if (Engine* engine = Engine::current_or_null()) engine->routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (Engine* engine = Engine::current_or_null()) engine->routines().StopAllOf(this);
}

}  // namespace zv
