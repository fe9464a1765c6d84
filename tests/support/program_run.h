#pragma once
// Runs the built overheat program as a user does, for end-to-end tests.
#include <string>

namespace engine::test {

struct ProgramRun {
  int status = -1;      // exit status; -1 when it did not exit normally
  std::string output;   // stdout and stderr together
};

/// Runs build/overheat with `args` (shell words), with `environment` assignments before it.
ProgramRun RunOverheat(const std::string& args, const std::string& environment = "");
/// A whole file as text ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);

}  // namespace engine::test
