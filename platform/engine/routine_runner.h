#pragma once
// Owns every running routine and resumes them at their frame phase.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace zv {

class Component;
struct Time;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();

  RoutineId Start(Routine routine, Component* owner);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  size_t count() const;

  // Resumes routines waiting for the next frame, for time or for a condition.
  void ResumeFrameWaits();
  // Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();

  // Called by the awaitables while a routine is being resumed.
  static void SetWait(std::coroutine_handle<> h, WaitKind kind, double until,
                      std::function<bool()> predicate);
  static void SetCurrentHandle(std::coroutine_handle<> h);
  static void MarkFinished();

 private:
  struct Task {
    RoutineId id = 0;
    Routine root;
    Ref<Component> owner;
    bool owned = false;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t wait_frame = 0;
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;
  };

  void Resume(Task& task);
  bool Ready(const Task& task) const;
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Task>> tasks_;
  RoutineId next_id_ = 1;
  int depth_ = 0;  // nesting of Resume calls (a routine may start another)
  // Set when a task finishes or is stopped: most frames end none, and a sweep then has
  // nothing to look for.
  bool sweep_due_ = false;
  static Task* current_;
  static const Time* current_time_;
};

}  // namespace zv
