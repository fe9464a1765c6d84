// The stored time of the last visit, read back in the locale of the device: any text either
// reads as a real date and time, which writes back to a text that reads the same, or is refused
// with the value untouched.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/services/services.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_date_time";

namespace {
const char* const kLocales[] = {"C", "en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"};

[[noreturn]] void Fail(const char* what, const std::string& text, const char* locale) {
  fuzz::Fail(std::string(what) + " for \"" + text + "\" in " + locale);
}

// The machine may have only the C locale: the others are compiled from the system's locale
// sources into the build folder once, before the first look-up (the C library remembers a
// locale it failed to find). Without the sources they read as the C locale's fixed form.
void PrepareLocales() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(OVERHEAT_BINARY_DIR) / "fuzz-locales";
  for (const char* name : kLocales) {
    const std::string full = name, source = full.substr(0, full.find('.'));
    if (full == "C" || fs::exists(folder / full / "LC_TIME") ||
        !fs::exists("/usr/share/i18n/locales/" + source))
      continue;
    fs::create_directories(folder);
    const std::string cmd =
        "localedef -c -i " + source + " -f UTF-8 " + (folder / full).string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "fuzz_date_time: no %s\n", name);
  }
  ::setenv("LOCPATH", folder.c_str(), 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  PrepareLocales();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the locale, the rest is the text.
  const char* locale = kLocales[data[0] % (sizeof kLocales / sizeof kLocales[0])];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const engine::LocalDateTime untouched{1111, 11, 11, 11, 11, 11};
  engine::LocalDateTime read = untouched;
  if (!engine::LocalDateTime::TryParseGeneral(text, read, locale)) {
    if (read != untouched) Fail("a refused text changed the value", text, locale);
    return 0;
  }
  engine::LocalDateTime check;
  if (!engine::LocalDateTime::FromFields(read.year, read.month, read.day, read.hour, read.minute,
                                         read.second, check))
    Fail("a read text gave no real date and time", text, locale);
  const std::string written = read.ToGeneralString(locale);
  engine::LocalDateTime again;
  if (!engine::LocalDateTime::TryParseGeneral(written, again, locale) || again != read)
    Fail("a read value does not read back from its own text", written, locale);
  if (engine::LocalDateTime::FromSerialSeconds(read.ToSerialSeconds()) != read)
    Fail("serial seconds do not give the value back", text, locale);
  return 0;
}
