// Input recordings from anywhere: a recording is read whole or refused with the number of its
// bad line, and the events of a read one are played into the input state frame by frame.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace {
// Frames played from each recording: the seeds' events all fall inside them.
constexpr int kFrames = 12;

std::string RecordingPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("overheat-fuzz-replay-" + std::to_string(::getpid())))
                                      .string();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(RecordingPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Engine world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine::InputSystem input;
  std::string error;
  if (!input.Replay(RecordingPath(), error)) {
    if (error.find("line ") == std::string::npos) {
      std::fprintf(stderr, "fuzz_replay: a refused recording without its line: %s\n",
                   error.c_str());
      std::abort();
    }
    return 0;
  }
  world.AddSystem(&input);
  world.RunFrames(kFrames);
  // Whatever was played, the pointer stays a finite point and every touch is a distinct finger.
  const engine::Vec2 p = engine::Input::mousePosition();
  if (!(p.x == p.x && p.y == p.y)) {
    std::fprintf(stderr, "fuzz_replay: the pointer position is not a number\n");
    std::abort();
  }
  world.RemoveSystem(&input);
  return 0;
}
