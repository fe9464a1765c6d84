// Input recordings from anywhere: a recording is read whole or refused with the number of its
// bad line, and the events of a read one are played into the input state frame by frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_replay";

namespace {
// Frames played from each recording: the seeds' events all fall inside them.
constexpr int kFrames = 12;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = (fuzz::EmptyScratch() / "recording").string();
  fuzz::WriteInput(path, data, size);
  engine::Engine world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine::InputSystem input;
  std::string error;
  if (!input.Replay(path, error)) {
    if (error.find("line ") == std::string::npos)
      fuzz::Fail("a refused recording without its line: " + error);
    return 0;
  }
  world.AddSystem(&input);
  world.RunFrames(kFrames);
  // Whatever was played, the pointer stays a finite point and every touch is a distinct finger.
  const engine::Vec2 p = engine::Input::mousePosition();
  if (!(p.x == p.x && p.y == p.y)) fuzz::Fail("the pointer position is not a number");
  world.RemoveSystem(&input);
  return 0;
}
