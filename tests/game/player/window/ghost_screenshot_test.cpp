// The best run's ghost drawn in a window: after a first win of the first level, the same moment
// of the next race is drawn with the ghost on and with it switched off, and the pictures differ
// where the see-through figure flies. Needs a display (xvfb-run -a gives one); skips, saying so,
// where none can be opened.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/settings_store.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

TEST(GhostScreenshot, TheNextRaceDrawsTheFirstRunsGhost) {
  const std::string dir = MakeTempDir("ghost-shot");
  const std::string common = "--quiet --autoplay --frame-dt 0.05 --assets " + SourcePath("assets") +
                             " --scene " + SourcePath("assets/scenes/main.json");
  // A first win keeps the level's ghost (a seed or two may lose).
  for (int seed = 2; seed <= 6 && !std::filesystem::exists(dir + "/on/ghost_level_1.bin"); ++seed) {
    const ProgramRun first =
        RunOverheat("--headless " + common + " --seed " + std::to_string(seed) +
                    " --until-result " + "--max-frames 6000 --data-dir " + dir + "/on");
    ASSERT_EQ(first.status, 0) << first.output;
  }
  ASSERT_TRUE(std::filesystem::exists(dir + "/on/ghost_level_1.bin")) << "no seed won";
  std::filesystem::copy(dir + "/on", dir + "/off");
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir + "/off"));
    store.SetInt("GhostShown", 0);
  }
  unsigned char* pictures[2] = {nullptr, nullptr};
  int width = 0, height = 0;
  const char* saves[2] = {"on", "off"};
  for (int i = 0; i < 2; ++i) {
    const std::string folder = dir + "/" + saves[i];
    const ProgramRun run =
        RunOverheat(common + " --seed 1 --max-frames 120 --data-dir " + folder + " --screenshot " +
                    folder + "/shot.png --report " + folder + "/report.json");
    if (run.output.find("no display can be opened") != std::string::npos)
      GTEST_SKIP() << "no display for the window: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json report =
        nlohmann::json::parse(ReadTextFile(folder + "/report.json"), nullptr, false);
    EXPECT_EQ(report["ghost"]["shown"], i == 0) << saves[i];
    pictures[i] = stbi_load((folder + "/shot.png").c_str(), &width, &height, nullptr, 3);
    ASSERT_NE(pictures[i], nullptr);
  }
  int differing = 0;
  for (int p = 0; p < width * height; ++p)
    for (int c = 0; c < 3; ++c)
      if (std::abs(pictures[0][3 * p + c] - pictures[1][3 * p + c]) > 24) {
        ++differing;
        break;
      }
  // The figure is some 60 by 180 pixels in a 540x960 window.
  EXPECT_GT(differing, 2000) << "the ghost does not show";
  stbi_image_free(pictures[0]);
  stbi_image_free(pictures[1]);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
