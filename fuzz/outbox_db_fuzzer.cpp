// An analytics outbox from anywhere (damaged bytes, another program's database): opening it never
// crashes or hangs, and an event appended afterwards can be read back and crossed off, ids only
// growing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/debug.h"
#include "engine/storage/event_outbox.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_outbox_db";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::EmptyScratch();
  const std::string path = (folder / "analytics.db").string();
  fuzz::WriteInput(path, data, size);
  engine::EventOutbox outbox;
  if (!outbox.Open(path)) fuzz::Fail("a damaged outbox left the folder unwritable");
  const int before = outbox.Count();
  const long long id = outbox.LastUsedId() + 1;
  if (id <= 0) fuzz::Fail("the last used id does not leave room for another");
  if (!outbox.Append({id, "level_start", "{\"level\": 1}", "2027-01-01T00:00:00Z"}))
    fuzz::Fail("an event could not be appended");
  if (outbox.Count() != before + 1) fuzz::Fail("the appended event is not counted");
  bool found = false;
  for (const auto& e : outbox.Oldest(before + 1)) found = found || e.id == id;
  if (!found) fuzz::Fail("the appended event is not among the oldest");
  if (!outbox.Remove({id}) || outbox.Count() != before) fuzz::Fail("the event was not crossed off");
  return 0;
}
