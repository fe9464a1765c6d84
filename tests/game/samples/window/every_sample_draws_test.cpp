// Every sample under assets/samples/, run in a window, draws what it shows: its last frame is
// neither (nearly) one colour nor black, and its report counts something drawn. A sample whose
// camera, light or meshes go missing fails here by name. Needs a display (xvfb-run -a gives one);
// skips, saying so, where none can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/samples/window/frame.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

std::vector<std::string> Samples() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("assets/samples")))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The share of the frame's pixels that have its most common colour, and that are near black.
struct Coverage {
  double commonest = 0.0;
  double black = 0.0;
};
Coverage Measure(const Frame& frame) {
  std::map<long, long> counts;
  long black = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const Rgb c = frame.At(x, y);
      ++counts[(static_cast<long>(c.r) << 16) | (c.g << 8) | c.b];
      black += c.r < 16 && c.g < 16 && c.b < 16;
    }
  long most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  const double all = static_cast<double>(frame.width()) * frame.height();
  return {static_cast<double>(most) / all, static_cast<double>(black) / all};
}

class EverySample : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { dir = MakeTempDir("sample-draws"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_P(EverySample, DrawsWhatItShowsInAWindow) {
  const std::string png = dir + "/shot.png";
  const ProgramRun run = RunOverheat(
      "--quiet --scene " + SourcePath("assets/samples/" + GetParam() + ".json") + " --data-dir " +
      dir + " --seed 1 --max-frames 30 --screenshot " + png + " --report " + dir + "/report.json");
  if (run.output.find("no display can be opened") != std::string::npos)
    GTEST_SKIP() << "no display for the window: " << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  Frame frame;
  ASSERT_TRUE(frame.Load(png)) << png;
  const Coverage c = Measure(frame);
  // A figure before a flat backdrop (the skins' pictures) still leaves the backdrop under 97 %.
  EXPECT_LT(c.commonest, 0.97) << "nearly the whole frame is one colour";
  EXPECT_LT(c.black, 0.5) << "most of the frame is black";

  const nlohmann::json report = nlohmann::json::parse(ReadTextFile(dir + "/report.json"));
  const long drawn = report["render"]["mesh_instances"].get<long>() +
                     report["render"]["particles"].get<long>() +
                     report["ui"]["canvases"].get<long>();
  EXPECT_GT(drawn, 0) << report.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Samples, EverySample, ::testing::ValuesIn(Samples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace engine::test
