#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// How the program was asked to run (its command line).
struct RunOptions {
  bool headless = false;
  std::string scene;        // scene file; empty: the first scene of the build list
  std::string assetsDir = "assets";
  std::string dataDir;      // stored settings and other saves; empty: the user's data folder
  bool seeded = false;
  uint64_t seed = 0;
  double frameDt = 0.0;     // > 0: virtual clock advancing this many real seconds per frame
  long maxFrames = -1;      // < 0: run until quit
  std::string logFile;
  std::string reportFile;
  bool quiet = false;
  std::string screenshot;   // PNG written from the frame drawn last (after maxFrames)
  std::string record;       // input of the run written here
  std::string replay;       // input played back from here
  std::string writeLog;     // each stored setting's write logged here (crash tests)
  int width = 540;
  int height = 960;
};

}  // namespace engine
