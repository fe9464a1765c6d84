// A settings file from anywhere (damaged bytes, another program's database): opening it never
// crashes or hangs, and whatever the file held, a value set afterwards is there at the next start
// (a damaged file is moved aside and a new one made).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/debug.h"
#include "engine/storage/settings_store.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_settings_db";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::EmptyScratch();
  fuzz::WriteInput(folder / "settings.db", data, size);
  {
    engine::SettingsStore store;
    if (!store.Open(folder.string())) fuzz::Fail("a damaged file left the folder unwritable");
    // Whatever was read, reads give a value of the asked kind.
    (void)store.GetInt("Money", 5);
    (void)store.GetString("LastLogIn");
    (void)store.GetFloat("Volume", 1.0f);
    store.SetInt("Money", 1234);
    store.SetString("LastLogIn", "fuzzed");
  }
  engine::SettingsStore next;
  if (!next.Open(folder.string())) fuzz::Fail("the file made at the last start cannot be opened");
  if (next.GetInt("Money", 5) != 1234 || next.GetString("LastLogIn") != "fuzzed")
    fuzz::Fail("a value written after opening a damaged file was lost");
  return 0;
}
