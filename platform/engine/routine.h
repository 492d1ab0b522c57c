#pragma once
// Resumable routines on C++20 coroutines. A routine is started by a component and waits with
//   co_await WaitSeconds(s);   // scaled time: stands still while paused, faster when sped up
//   co_await WaitRealtime(s);  // unscaled time
//   co_await NextFrame();      // after Update of the next frame
//   co_await EndOfFrame();     // after this frame is drawn
//   co_await WaitUntil(pred);  // checked once a frame, from the next frame on
//   co_await OtherRoutine();   // runs the nested routine to its end
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zv {

using RoutineId = uint64_t;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine starts it at once and resumes the caller when it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineRunner;
  Handle handle_;
};

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  // GCC 12 destroys the members of a co_await operand twice. A predicate kept inside the
  // std::function's own small buffer is harmless to destroy again; one that owns memory (a
  // captured string or shared pointer, or captures too big for the buffer) would be freed
  // twice, so only small, plainly copyable predicates are taken.
  template <class Predicate>
  WaitUntil(Predicate p) : predicate(std::move(p)) {  // NOLINT: taken implicitly by design
    static_assert(std::is_trivially_copyable_v<Predicate> && sizeof(Predicate) <= 16,
                  "WaitUntil takes only small predicates that own nothing; name the state "
                  "outside the routine's co_await and capture it by reference or pointer");
  }
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace zv
