/*
 * Turns a sequence's co_await into a Wait record in its promise, saying when it may go on; the
 * waits here only fill it in and resume nothing.
 */
#include "engine/core/coroutine.h"

#include <exception>
#include <string>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
  // An exception must not cross the frame loop: the sequence ends and says why.
  try {
    // Rethrowing is the way to get at the exception's type and message here.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Debug::Warn("core", std::string("a sequence failed: ") + e.what());
  } catch (...) {
    Debug::Warn("core", "a sequence failed");
  }
}

detail::WaitAwaiter WaitForSeconds(double seconds) {
  ENGINE_CHECK_FINITE_OR("WaitForSeconds", "", NextFrame(), seconds);
  return {Wait::Kind::GameSeconds, seconds};
}

detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  ENGINE_CHECK_FINITE_OR("WaitForSecondsRealtime", "", NextFrame(), seconds);
  return {Wait::Kind::RealSeconds, seconds};
}

void detail::WaitAwaiter::await_suspend(Coroutine::Handle h) const {
  Wait& w = h.promise().wait;
  w.kind = kind;
  // Noted for every kind, so that the frame a wait began in can be told from later ones.
  w.frame = Time::frameCount();
  switch (kind) {
    case Wait::Kind::GameSeconds:
      // An absolute time: a wait of 0.5 begun at game time 12.0 ends at 12.5.
      w.until = Time::time() + seconds;
      break;
    case Wait::Kind::RealSeconds:
      w.until = Time::realtimeSinceStartup() + seconds;
      break;
    default:
      w.until = 0.0;
      break;
  }
}

}  // namespace engine
