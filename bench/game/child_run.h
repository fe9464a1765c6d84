#pragma once
// Runs a program as a child process and measures it from the outside.
#include <string>
#include <vector>

namespace bench {

struct ChildResult {
  bool ran = false;           // started and exited with status 0
  int status = -1;            // exit status, or 128 + the signal that ended it
  double wallMs = 0.0;        // from the spawn to the exit
  double peakRssMb = 0.0;     // the program's own peak resident memory, when sampled
  double peakDriverMb = 0.0;  // the most of it held by the GL driver's libraries, when sampled
};

/// Runs `argv` (argv[0] a path) with its output sent to `logPath`, and waits for it. With
/// `sampleMemory`, reads every few milliseconds the program's peak resident memory and how much
/// of its memory the GL driver's libraries (Mesa's and LLVM's) hold.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     bool sampleMemory = false);

}  // namespace bench
