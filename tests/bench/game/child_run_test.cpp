// A program run from the benchmark is measured on its own: its peak memory is its own, however
// much the benchmark itself holds.
#include "bench/game/child_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

TEST(ChildRun, APeakMemoryIsTheChildsOwnNotTheBenchmarks) {
  // The benchmark holds far more than the child will (as it does after its in-process races).
  std::vector<char> held(300u << 20);
  std::memset(held.data(), 1, held.size());
  const std::string log = (std::filesystem::temp_directory_path() / "child-run-test.log").string();
  const bench::ChildResult r = bench::RunChild({"/bin/sleep", "0.2"}, log, true);
  std::filesystem::remove(log);
  ASSERT_TRUE(r.ran) << r.status;
  EXPECT_GT(r.peakRssMb, 0.0);
  EXPECT_LT(r.peakRssMb, 50.0) << "the benchmark's own memory was counted";
  EXPECT_GT(r.wallMs, 150.0);
  EXPECT_EQ(held[12345], 1);
}

TEST(ChildRun, AFailedProgramIsNotCountedAsRun) {
  const std::string log = (std::filesystem::temp_directory_path() / "child-run-test.log").string();
  const bench::ChildResult r = bench::RunChild({"/bin/sh", "-c", "exit 3"}, log);
  std::filesystem::remove(log);
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(r.status, 3);
}

}  // namespace
