#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/coroutine_support.h"

namespace engine {

/// What a suspended sequence waits for.
struct Wait {
  enum class Kind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep };
  Kind kind = Kind::None;
  double until = 0.0;  // game or real time at which the wait is over
  long frame = 0;      // frame in which the wait began
};

/// A timed sequence: a C++20 coroutine run by the engine on a component. Write it as a member
/// function returning Coroutine, and start it with Component::StartCoroutine, which runs it at
/// once up to its first wait.
class Coroutine {
 public:
  struct promise_type {
    Wait wait;
    Coroutine get_return_object() {
      return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

/// Identifies a running sequence; zero is none.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  Wait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (stretched by the time scale; frozen at scale 0). A number that
/// is not finite is refused (engine/core/check.h): the wait lasts until the next frame.
detail::WaitAwaiter WaitForSeconds(double seconds);
/// Waits `seconds` of real time, whatever the time scale; refuses a number that is not finite as
/// WaitForSeconds does.
detail::WaitAwaiter WaitForSecondsRealtime(double seconds);
/// Waits until the next frame's sequence phase.
inline detail::WaitAwaiter NextFrame() { return {Wait::Kind::NextFrame, 0.0}; }
/// Waits until just after the next physics step.
inline detail::WaitAwaiter NextPhysicsStep() { return {Wait::Kind::NextPhysicsStep, 0.0}; }

}  // namespace engine
