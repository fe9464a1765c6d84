#include "engine/core/check.h"

#include <string>

#include "engine/core/debug.h"

namespace engine::detail {

void ReportFailedCheck(const char* expression, const char* file, int line) {
  // From the repository's root: the same line on every machine.
  std::string where = file;
  if (const size_t at = where.rfind("engine/"); at != std::string::npos) where.erase(0, at);
  Debug::Warn("check", where + ":" + std::to_string(line) + ": " + expression + " does not hold");
}

}  // namespace engine::detail
