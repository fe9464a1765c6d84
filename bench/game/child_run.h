#pragma once
// Runs a program as a child process and measures it from the outside.
#include <string>
#include <vector>

namespace bench {

struct ChildResult {
  bool ran = false;     // started and exited with status 0
  int status = -1;      // exit status, or 128 + the signal that ended it
  double wallMs = 0.0;  // from the spawn to the exit
  double peakRssMb = 0.0;
};

/// Runs `argv` (argv[0] a path) with its output sent to `logPath`, and waits for it.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath);

}  // namespace bench
