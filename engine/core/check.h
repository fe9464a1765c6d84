#pragma once
// Checks for programmer errors at the engine's public calls: a null where an object is needed, a
// call on a destroyed object, a number that is not finite. A debug build stops at the failed
// check; a release build logs it (with the module prefix "check") and the call returns a safe
// value, so that the game never crashes and never carries a poisoned value on.
//
// Every call that takes a number from code (a wait, a position, a rotation, a scale, a force, a
// velocity) refuses one that is not finite with ENGINE_CHECK_FINITE: the call changes nothing and
// says so once per call and object in a run, since a bad value usually comes back every frame.
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace engine::detail {
/// Logs a failed check: "check: FILE:LINE: EXPRESSION does not hold".
void ReportFailedCheck(const char* expression, const char* file, int line);

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(double v) { return std::isfinite(v); }
// x - x is 0 for every finite x and NaN for an infinity or a NaN: one test for all the parts,
// without a branch for each (this runs for every pose a step writes).
inline bool IsFinite(const Vec2& v) { return (v.x - v.x) + (v.y - v.y) == 0.0f; }
inline bool IsFinite(const Vec3& v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0.0f; }
inline bool IsFinite(const Vec4& v) {
  return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) + (v.w - v.w) == 0.0f;
}
inline bool IsFinite(const Quat& q) {
  return (q.x - q.x) + (q.y - q.y) + (q.z - q.z) + (q.w - q.w) == 0.0f;
}
template <class... Values>
bool AllFinite(const Values&... values) {
  return (IsFinite(values) && ...);
}

/// Logs, once per `call` and `who` in this run: "check: CALL on WHO was given a number that is
/// not finite; the call is refused" (without " on WHO" when `who` is empty).
void ReportNotFinite(const char* call, const std::string& who);
}  // namespace engine::detail

/// Returns from the calling function (void) when any of the values after `who` is not a finite
/// number. `call` names the call ("Node.SetPosition"); `who` (evaluated only then) names the
/// object it was made on, or "".
#define ENGINE_CHECK_FINITE(call, who, ...)          \
  do {                                               \
    if (!::engine::detail::AllFinite(__VA_ARGS__)) { \
      assert(!"a value is not finite: " call);       \
      ::engine::detail::ReportNotFinite(call, who);  \
      return;                                        \
    }                                                \
  } while (false)

/// As ENGINE_CHECK_FINITE, returning `safeValue`.
#define ENGINE_CHECK_FINITE_OR(call, who, safeValue, ...) \
  do {                                                    \
    if (!::engine::detail::AllFinite(__VA_ARGS__)) {      \
      assert(!"a value is not finite: " call);            \
      ::engine::detail::ReportNotFinite(call, who);       \
      return safeValue;                                   \
    }                                                     \
  } while (false)

/// Returns from the calling function (void) when `condition` does not hold.
#define ENGINE_CHECK(condition)                                            \
  do {                                                                     \
    if (!(condition)) {                                                    \
      assert(!"a check failed:" #condition);                               \
      ::engine::detail::ReportFailedCheck(#condition, __FILE__, __LINE__); \
      return;                                                              \
    }                                                                      \
  } while (false)

/// Returns `safeValue` from the calling function when `condition` does not hold.
#define ENGINE_CHECK_OR(condition, safeValue)                              \
  do {                                                                     \
    if (!(condition)) {                                                    \
      assert(!"a check failed:" #condition);                               \
      ::engine::detail::ReportFailedCheck(#condition, __FILE__, __LINE__); \
      return safeValue;                                                    \
    }                                                                      \
  } while (false)
