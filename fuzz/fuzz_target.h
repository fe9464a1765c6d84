#pragma once
// What every fuzz target shares: a scratch folder of its own (one per process, as libFuzzer may
// run several jobs at once), inputs written there as files, and a failure that names the target
// and aborts, so that the fuzzer keeps the input that caused it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

/// The name each target's lines begin with: "fuzz_NAME", set once by the target.
extern const char* const kTarget;

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", kTarget, what.c_str());
  std::abort();
}

/// This process's scratch folder, "overheat-<target>-<pid>" in the temp folder.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("overheat-" + std::string(kTarget) + "-" + std::to_string(::getpid()));
  return folder;
}

/// The scratch folder emptied for the next input.
inline const std::filesystem::path& EmptyScratch() {
  std::error_code ec;
  std::filesystem::remove_all(Scratch(), ec);
  std::filesystem::create_directories(Scratch(), ec);
  return Scratch();
}

/// Writes the input's bytes to `path`, replacing what was there.
inline void WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
