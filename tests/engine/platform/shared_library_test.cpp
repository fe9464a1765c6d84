// System libraries opened on first use: what a missing library or function says, that a table
// is filled once, and that a headless run of the program loads none of the window's, sound's or
// network's libraries.
#include "engine/platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Opens real system libraries, directly through SharedLibrary and through the LibraryFunctions
// table filled from one, with the maths library as the one that is there. Both resolvers raise a
// shared counter, which shows whether a Load looked the functions up again or gave its earlier
// answer. The last test runs the whole program and searches the loader's own trace.
struct MathFunctions {
  double (*cos)(double) = nullptr;
};

int resolves = 0;
bool ResolveMath(const SharedLibrary& library, MathFunctions& table, std::string& error) {
  ++resolves;
  return library.Find("cos", table.cos, error);
}

// Fails after the library itself has opened, so a missing function can be told from a missing
// file.
bool ResolveMissing(const SharedLibrary& library, MathFunctions& table, std::string& error) {
  ++resolves;
  return library.Find("no_such_function_here", table.cos, error);
}

TEST(SharedLibrary, AMissingLibraryNamesEveryFileTried) {
  SharedLibrary library;
  std::string error;
  EXPECT_FALSE(library.Open({"libnot-there-a.so.1", "libnot-there-b.so.2"}, error));
  EXPECT_NE(error.find("libnot-there-a.so.1"), std::string::npos) << error;
  EXPECT_NE(error.find("libnot-there-b.so.2"), std::string::npos) << error;
  // A library that did not open finds nothing, not even a function the process may already hold.
  EXPECT_EQ(library.Find("cos"), nullptr);
}

TEST(SharedLibrary, TheFirstFileThatLoadsIsUsed) {
  SharedLibrary library;
  std::string error;
  ASSERT_TRUE(library.Open({"libnot-there.so.1", "libm.so.6"}, error)) << error;
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(library.Find("cos", cosine, error)) << error;
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_FALSE(library.Find("no_such_function_here", cosine, error));
  // The message names the file that was loaded, not the first one tried.
  EXPECT_EQ(error, "libm.so.6 has no no_such_function_here");
}

TEST(LibraryFunctions, FillsTheTableOnceAndKeepsItsAnswer) {
  resolves = 0;
  LibraryFunctions<MathFunctions> math({"libm.so.6"}, &ResolveMath);
  std::string error;
  ASSERT_TRUE(math.Load(error)) << error;
  ASSERT_TRUE(math.Load(error));
  EXPECT_EQ(resolves, 1);
  EXPECT_DOUBLE_EQ(math.Get().cos(0.0), 1.0);

  LibraryFunctions<MathFunctions> missing({"libm.so.6"}, &ResolveMissing);
  EXPECT_FALSE(missing.Load(error));
  std::string again;
  EXPECT_FALSE(missing.Load(again));
  // `again` started empty, so the second Load has to repeat the first one's error. The counter
  // rises by just one, from 1 to 2.
  EXPECT_EQ(again, error);
  EXPECT_EQ(resolves, 2);

  LibraryFunctions<MathFunctions> absent({"libnot-there.so.1"}, &ResolveMath);
  EXPECT_FALSE(absent.Load(error));
  EXPECT_NE(error.find("libnot-there.so.1"), std::string::npos) << error;
  EXPECT_EQ(resolves, 2);  // nothing to look in
}

TEST(SharedLibrary, AHeadlessRunLoadsNoWindowSoundOrNetworkLibrary) {
  const std::string dir = MakeTempDir("headless-libraries");
  // The loader names every library it opens.
  const ProgramRun run =
      RunOverheat("--headless --quiet --max-frames 3 --data-dir " + dir, "LD_DEBUG=files");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  // Checked first, because without a trace the searches below would find nothing and pass.
  ASSERT_NE(run.output.find("libsqlite3"), std::string::npos) << "no loader output";
  for (const char* library : {"libSDL2", "libopenal", "libcurl", "libX11", "libasound"})
    EXPECT_EQ(run.output.find(library), std::string::npos) << library << " was loaded";
}

}  // namespace
}  // namespace engine::test
