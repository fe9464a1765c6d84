// An analytics outbox from anywhere (damaged bytes, another program's database): opening it never
// crashes or hangs, and an event appended afterwards can be read back and crossed off, ids only
// growing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/storage/event_outbox.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder =
      fs::temp_directory_path() / ("overheat-fuzz-outbox-" + std::to_string(::getpid()));
  return folder;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_outbox_db: %s\n", what.c_str());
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
  const std::string path = (Folder() / "analytics.db").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::EventOutbox outbox;
  if (!outbox.Open(path)) Fail("a damaged outbox left the folder unwritable");
  const int before = outbox.Count();
  const long long id = outbox.LastUsedId() + 1;
  if (id <= 0) Fail("the last used id does not leave room for another");
  if (!outbox.Append({id, "level_start", "{\"level\": 1}", "2027-01-01T00:00:00Z"}))
    Fail("an event could not be appended");
  if (outbox.Count() != before + 1) Fail("the appended event is not counted");
  bool found = false;
  for (const auto& e : outbox.Oldest(before + 1)) found = found || e.id == id;
  if (!found) Fail("the appended event is not among the oldest");
  if (!outbox.Remove({id}) || outbox.Count() != before) Fail("the event was not crossed off");
  return 0;
}
