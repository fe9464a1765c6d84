// A settings file from anywhere (damaged bytes, another program's database): opening it never
// crashes or hangs, and whatever the file held, a value set afterwards is there at the next start
// (a damaged file is moved aside and a new one made).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/storage/settings_store.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder =
      fs::temp_directory_path() / ("overheat-fuzz-settings-" + std::to_string(::getpid()));
  return folder;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_settings_db: %s\n", what.c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder(), ec);
  {
    std::ofstream out(Folder() / "settings.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::SettingsStore store;
    if (!store.Open(Folder().string())) Fail("a damaged file left the folder unwritable");
    // Whatever was read, reads give a value of the asked kind.
    (void)store.GetInt("Money", 5);
    (void)store.GetString("LastLogIn");
    (void)store.GetFloat("Volume", 1.0f);
    store.SetInt("Money", 1234);
    store.SetString("LastLogIn", "fuzzed");
  }
  engine::SettingsStore next;
  if (!next.Open(Folder().string())) Fail("the file made at the last start cannot be opened");
  if (next.GetInt("Money", 5) != 1234 || next.GetString("LastLogIn") != "fuzzed")
    Fail("a value written after opening a damaged file was lost");
  return 0;
}
