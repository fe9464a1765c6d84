/*
 * Logs the failures found by the check macros, the not-finite ones once per call and object.
 */
#include "engine/core/check.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/run_state.h"

namespace engine::detail {

void ReportFailedCheck(const char* expression, const char* file, int line) {
  // From the repository's root: the same line on every machine.
  std::string where = file;
  // The last "engine/" counts: "/src/engine/engine/core/node.cpp" becomes "engine/core/node.cpp".
  // A path without it stays whole.
  if (const size_t at = where.rfind("engine/"); at != std::string::npos) where.erase(0, at);
  Debug::Warn("check", where + ":" + std::to_string(line) + ": " + expression + " does not hold");
}

namespace {
struct ReportedNotFinite {
  std::set<std::pair<std::string, std::string>> calls;
};
}  // namespace

void ReportNotFinite(const char* call, const std::string& who) {
  // emplace gives false for a pair already in the set, so a bad value passed every frame logs one
  // line.
  if (!RunState<ReportedNotFinite>().calls.emplace(call, who).second) return;
  Debug::Warn("check", std::string(call) + (who.empty() ? "" : " on " + who) +
                           " was given a number that is not finite; the call is refused");
}

}  // namespace engine::detail
