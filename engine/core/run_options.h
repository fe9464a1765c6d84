#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// How the program was asked to run (its command line).
struct RunOptions {
  bool headless = false;
  std::string scene;  // scene file; empty: the first scene of the build list
  std::string assetsDir = "assets";
  std::string dataDir;  // stored settings and other saves; empty: the user's data folder
  bool seeded = false;
  uint64_t seed = 0;
  double frameDt = 0.0;  // > 0: virtual clock advancing this many real seconds per frame
  long maxFrames = -1;   // < 0: run until quit
  std::string logFile;
  std::string reportFile;
  bool quiet = false;      // nothing of the log on stderr
  bool verbose = false;    // every log line on stderr, not only warnings and errors
  bool dev = false;        // the developer shortcuts work (also from the project's setting)
  int fps = 60;            // the pace of a windowed run on the real clock; 0: as fast as it can
  std::string screenshot;  // PNG written from the frame drawn last (after maxFrames)
  std::string record;      // input of the run written here
  std::string replay;      // input played back from here
  std::string writeLog;    // each stored setting's write logged here (crash tests)
  int width = 540;
  int height = 960;
  float maxAspect = 0.75f;  // widest width/height the game fills in a window; 0: any shape
  // Read by the game module, not by the engine:
  bool autoplay = false;                  // the built-in player plays the game
  bool autoplayRandom = false;            // ... and makes random menu choices
  std::string autoplayStyle = "skilled";  // ... flying "skilled", "careless" or "random"
  int startLevel = -1;                    // >= 0: the first scene plays this level index
  bool untilResult = false;               // stop a few frames after the run is won or lost
};

}  // namespace engine
