/*
 * Keeps one Task per started coroutine and polls the tasks in two separate passes. Resume
 * publishes the task in current_, the coroutine runs on to its next co_await, and the static
 * SetWait, called from there, writes into that task what it waits for; Ready later compares this
 * with the clock. Stopping and finishing just set flags. Sweep does the freeing, and only at
 * depth_ 0, because freeing a coroutine frame that is still executing would pull it away under its
 * own code.
 */
#include "platform/engine/routine_runner.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/engine/component.h"
#include "platform/engine/time.h"

namespace zv {

// Static because an awaitable knows just its coroutine handle, not the runner. Both are null
// unless a Resume is on the stack.
RoutineRunner::Task* RoutineRunner::current_ = nullptr;
const Time* RoutineRunner::current_time_ = nullptr;

RoutineRunner::~RoutineRunner() {
  StopAll();
}

// Returns 0 for an empty or ended routine; real ids count up from 1. The returned id may belong to
// a task already freed, if the routine ended without waiting.
RoutineId RoutineRunner::Start(Routine routine, Component* owner) {
  if (!routine.valid() || routine.done()) return 0;
  auto task = std::make_unique<Task>();
  task->id = next_id_++;
  // Copied before the move below, which leaves the routine's handle_ empty.
  task->current = routine.handle_;
  task->root = std::move(routine);
  task->owned = owner != nullptr;
  task->owner = owner;
  if (owner != nullptr) ++owner->routines_owned_;
  // Stays good if the routine starts others: tasks_ may reallocate, but it holds pointers and the
  // tasks themselves do not move.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);  // runs to its first wait
  // Read before Sweep, which may free the task.
  const RoutineId id = ref.id;
  if (depth_ == 0) Sweep();
  return id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& t : tasks_) {
    if (t->id == id) {
      t->stopped = true;
      sweep_due_ = true;
    }
  }
  if (depth_ == 0) Sweep();
}

void RoutineRunner::StopAllOf(const Component* owner) {
  // Disabling a component stops its routines, and a pooled copy disables its components
  // thousands of times a volley, most of which own none. (A task whose owner is gone is
  // also stopped by the next resume pass.)
  if (owner != nullptr && owner->routines_owned_ == 0) return;
  for (auto& t : tasks_) {
    if (t->owned && (t->owner.get() == owner || !t->owner)) {
      t->stopped = true;
      sweep_due_ = true;
    }
  }
  if (depth_ == 0) Sweep();
}

void RoutineRunner::StopAll() {
  for (auto& t : tasks_) t->stopped = true;
  sweep_due_ = true;
  if (depth_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [id](const auto& t) { return t->id == id && !t->finished && !t->stopped; });
}

size_t RoutineRunner::count() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](const auto& t) { return !t->finished && !t->stopped; });
}

void RoutineRunner::Resume(Task& task) {
  Task* previous = current_;
  const Time* previous_time = current_time_;
  current_ = &task;
  current_time_ = &time_;
  // Cleared before resume(), since the next co_await fills these in again while resume() runs.
  task.wait = WaitKind::None;
  task.predicate = nullptr;
  task.running = true;
  ++depth_;
  // The innermost suspended coroutine, which differs from root while a nested routine waits.
  task.current.resume();
  --depth_;
  task.running = false;
  if (task.finished || task.stopped) sweep_due_ = true;
  current_ = previous;
  current_time_ = previous_time;
}

bool RoutineRunner::Ready(const Task& task) const {
  // A wait set in frame 10 is ready in frame 11 at the earliest, so even WaitSeconds(0) lasts one
  // frame.
  if (time_.frame_count <= task.wait_frame) return false;
  switch (task.wait) {
    case WaitKind::Seconds:
      return time_.time >= task.until;
    case WaitKind::Realtime:
      return time_.realtime >= task.until;
    case WaitKind::Until:
      return !task.predicate || task.predicate();
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
  }
  return true;
}

void RoutineRunner::ResumeFrameWaits() {
  // Index loop: routines started while resuming are appended and wait for their own frame.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& task = *tasks_[i];
    if (task.finished || task.stopped) continue;
    // The owned flag tells a task whose owner has gone from one started without an owner, which
    // runs on.
    if (task.owned && !task.owner) {
      task.stopped = true;
      sweep_due_ = true;
      continue;
    }
    if (task.wait == WaitKind::EndOfFrame || !Ready(task)) continue;
    Resume(task);
  }
  Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& task = *tasks_[i];
    // No check of wait_frame, so a wait set earlier in this frame ends in this frame. A task that
    // waits again from here has been passed by the index and stays for the next pass.
    if (task.finished || task.stopped || task.wait != WaitKind::EndOfFrame) continue;
    if (task.owned && !task.owner) {
      task.stopped = true;
      sweep_due_ = true;
      continue;
    }
    Resume(task);
  }
  Sweep();
}

void RoutineRunner::Sweep() {
  if (depth_ > 0 || !sweep_due_) return;
  // Cleared before the frames are destroyed, so that a stop made by a destructor raises it again
  // for a later sweep.
  sweep_due_ = false;
  const auto live = [](const auto& t) { return t->running || !(t->finished || t->stopped); };
  if (std::all_of(tasks_.begin(), tasks_.end(), live)) return;
  // Destroying a frame may run destructors that stop other routines; collect first.
  std::vector<std::unique_ptr<Task>> dead;
  // Stable, so the remaining tasks keep resuming in the order they were started.
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), live);
  std::move(keep, tasks_.end(), std::back_inserter(dead));
  tasks_.erase(keep, tasks_.end());
  for (auto& t : dead) {
    if (Component* owner = t->owned ? t->owner.get() : nullptr) --owner->routines_owned_;
  }
  // A raised depth_ turns a Stop from a destructor into mere marking instead of a second Sweep
  // inside this one.
  ++depth_;
  dead.clear();
  --depth_;
}

// The amount is a duration, not a point in time: at time 12.5 a Seconds wait of 2 is stored as
// until 14.5.
void RoutineRunner::SetWait(std::coroutine_handle<> h, WaitKind kind, double amount,
                            std::function<bool()> predicate) {
  if (current_ == nullptr) {
    spdlog::error("a routine waited outside the routine runner");
    return;
  }
  current_->current = h;
  current_->wait = kind;
  current_->wait_frame = current_time_->frame_count;
  current_->predicate = std::move(predicate);
  if (kind == WaitKind::Seconds) current_->until = current_time_->time + amount;
  if (kind == WaitKind::Realtime) current_->until = current_time_->realtime + amount;
}

// Changes which coroutine the next Resume of this task continues, leaving its wait as it is.
void RoutineRunner::SetCurrentHandle(std::coroutine_handle<> h) {
  if (current_ != nullptr) current_->current = h;
}

void RoutineRunner::MarkFinished() {
  if (current_ != nullptr) current_->finished = true;
}

}  // namespace zv
