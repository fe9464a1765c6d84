// One stored-settings write (its own committed transaction, synchronous).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/settings_store.h"

int main() {
  const auto dir = std::filesystem::temp_directory_path() / "overheat-bench-storage";
  std::filesystem::remove_all(dir);
  double us = 0;
  constexpr int kWrites = 300;
  {
    // The store lives in this inner block so that it is destroyed before its directory is removed.
    engine::SettingsStore store;
    if (!store.Open(dir.string())) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    // Each write gives the same key a different value, 0 to 299; opening the store stays outside
    // the timed span.
    for (int i = 0; i < kWrites; ++i) store.SetInt("Money", i);
    const auto t1 = std::chrono::steady_clock::now();
    us = std::chrono::duration<double, std::micro>(t1 - t0).count() / kWrites;
  }
  std::filesystem::remove_all(dir);
  std::printf("bench storage.write_us %.1f us\n", us);
  return 0;
}
