// Every reader of outside files, given what is not a file of its kind: a folder, a pipe that
// nobody writes, a device that never ends, a link to one of them, or a file of fuzzed bytes. Each
// is refused (or read) at once with a message naming the path; none blocks or fills the memory.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/core/file_reader.h"
#include "engine/input/input_system.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_special_file";

namespace {
namespace fs = std::filesystem;

// Makes the file that the first byte asks for at `path` (the rest of the input its bytes).
void Make(const std::string& path, uint8_t kind, const uint8_t* data, size_t size) {
  switch (kind % 6) {
    case 0:
      fs::create_directory(path);
      break;
    case 1:
      mkfifo(path.c_str(), 0600);
      break;
    case 2:
      fs::create_symlink("/dev/zero", path);
      break;
    case 3:
      fs::create_symlink(path, path);  // a link to itself
      break;
    case 4: {
      std::ofstream(path).close();
      fs::resize_file(path, engine::kMaxDataFileBytes + 1 + size);  // sparse
      break;
    }
    default:
      fuzz::WriteInput(path, data, size);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = (fuzz::EmptyScratch() / "input").string();
  Make(path, data[0], data + 1, size - 1);
  const bool regular = data[0] % 6 == 5;

  std::string bytes, error;
  const bool read =
      engine::ReadRegularFile(path, "the file", engine::kMaxDataFileBytes, bytes, error);
  if (read != regular)
    fuzz::Fail("read " + std::to_string(read) + " for kind " + std::to_string(data[0] % 6));
  if (!read && error.rfind(path + ": ", 0) != 0)
    fuzz::Fail("a refusal that does not name the path: " + error);
  if (read && bytes.size() != size - 1) fuzz::Fail("the bytes read are not the file's");

  engine::Engine world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine::InputSystem input;
  if (input.Replay(path, error) && !regular)
    fuzz::Fail("a recording that is not a file was played");
  if (!regular && error.rfind(path + ": ", 0) != 0)
    fuzz::Fail("a refused recording without its path");
  return 0;
}
