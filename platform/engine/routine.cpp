/*
 * Passes control between nested routines and tells RoutineRunner what a suspended one waits for.
 * Awaiting a routine stores the parent as its continuation and starts the child; when the child
 * ends, the final awaiter resumes that parent, or marks the run finished if there is none.
 */
#include "platform/engine/routine.h"

#include <spdlog/spdlog.h>

#include "platform/engine/routine_runner.h"

namespace zv {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight, so that its type can choose the handler.
    throw;
  } catch (const std::exception& e) {
    spdlog::error("routine stopped by an exception: {}", e.what());
  } catch (...) {
    spdlog::error("routine stopped by an unknown exception");
  }
  continuation = {};  // the caller is not resumed; the whole routine ends
  RoutineRunner::MarkFinished();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto next = h.promise().continuation) {
    RoutineRunner::SetCurrentHandle(next);
    // Returning the handle transfers control without nesting a resume call, so a long chain of
    // awaits does not grow the stack.
    return next;
  }
  RoutineRunner::MarkFinished();
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
  handle_.promise().continuation = parent;
  RoutineRunner::SetCurrentHandle(handle_);
  return handle_;
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
  RoutineRunner::SetWait(h, WaitKind::Seconds, seconds, nullptr);
}
void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
  RoutineRunner::SetWait(h, WaitKind::Realtime, seconds, nullptr);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineRunner::SetWait(h, WaitKind::NextFrame, 0.0, nullptr);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineRunner::SetWait(h, WaitKind::EndOfFrame, 0.0, nullptr);
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  RoutineRunner::SetWait(h, WaitKind::Until, 0.0, predicate);
}

}  // namespace zv
