#include "engine/core/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

// What is not a file is refused before a byte is read: a pipe would block, a device would
// never end, a huge file would fill the memory.
TEST(FileReader, RefusesWhatIsNotAFileOfItsSizeNamingThePath) {
  const std::string dir = MakeTempDir("file-reader");
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir + "/big.json";
  std::ofstream(big).close();
  fs::resize_file(big, kMaxDataFileBytes + 1);  // sparse: takes no room
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {dir, "the scene file is a folder, not a file"},
      {fifo, "the scene file is a pipe, not a file"},
      {"/dev/zero", "the scene file is a device, not a file"},
      {big, "the scene file is 67108865 bytes, over the limit of 64 MB"},
      {dir + "/none.json", "the scene file cannot be opened (No such file or directory)"},
  };
  for (const auto& c : cases) {
    std::string bytes = "left as it was", error;
    EXPECT_FALSE(ReadRegularFile(c.path, "the scene file", kMaxDataFileBytes, bytes, error));
    EXPECT_EQ(error, c.path + ": " + c.says);
  }
  std::ofstream(dir + "/small.json") << "{\"objects\": []}";
  std::string bytes, error;
  ASSERT_TRUE(ReadRegularFile(dir + "/small.json", "the scene file", 15, bytes, error)) << error;
  EXPECT_EQ(bytes, "{\"objects\": []}");
  EXPECT_FALSE(ReadRegularFile(dir + "/small.json", "the scene file", 14, bytes, error));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
