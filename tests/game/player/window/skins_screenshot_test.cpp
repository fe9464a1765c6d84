// The skins sample drawn by the program in a window, as the shop's pictures are made from it: nine
// figures in a 3x3 grid, each cell showing its own skin's suit colour and none of its neighbours'.
// Needs a display (xvfb-run -a gives one); skips, saying so, where none can be opened.
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

constexpr int kSize = 600;  // the window, 200 pixels a cell

using Rgb = std::array<float, 3>;

Rgb SuitColour(int skin) {
  std::ifstream in(SourcePath("assets/materials/skin_" + std::to_string(skin) + "_suit.json"));
  const nlohmann::json color = nlohmann::json::parse(in)["color"];
  return {color[0].get<float>() * 255, color[1].get<float>() * 255, color[2].get<float>() * 255};
}

// Whether the pixel is the colour lit brighter or darker (a shade of it, not a neighbour hue).
bool ShadeOf(const unsigned char* p, const Rgb& c) {
  const float dot = p[0] * c[0] + p[1] * c[1] + p[2] * c[2];
  const float k = dot / (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  if (k < 0.4f || k > 1.6f) return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i] - k * c[i]) > 18.0f) return false;
  return true;
}

bool Neutral(const Rgb& c) {
  return std::fmax(c[0], std::fmax(c[1], c[2])) - std::fmin(c[0], std::fmin(c[1], c[2])) < 40.0f;
}

TEST(SkinsScreenshot, EachCellShowsItsOwnSkin) {
  const std::string dir = MakeTempDir("skins-shot");
  const std::string png = dir + "/shot.png";
  const ProgramRun run =
      RunOverheat("--quiet --scene " + SourcePath("assets/samples/skins.json") + " --data-dir " +
                  dir + " --width " + std::to_string(kSize) + " --height " + std::to_string(kSize) +
                  " --max-aspect 0 --max-frames 3 --screenshot " + png);
  if (run.output.find("no display can be opened") != std::string::npos)
    GTEST_SKIP() << "no display for the window: " << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  int width = 0, height = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &width, &height, nullptr, 3);
  ASSERT_NE(pixels, nullptr) << png;
  ASSERT_EQ(width, kSize);
  ASSERT_EQ(height, kSize);
  const int cell = kSize / 3;
  // Pixels of skin s's suit in cell c.
  auto count = [&](int c, int s) {
    const Rgb colour = SuitColour(s);
    int n = 0;
    for (int y = (c / 3) * cell; y < (c / 3 + 1) * cell; ++y)
      for (int x = (c % 3) * cell; x < (c % 3 + 1) * cell; ++x)
        n += ShadeOf(pixels + 3 * (y * width + x), colour);
    return n;
  };
  for (int c = 0; c < 9; ++c) {
    const int own = count(c, c);
    EXPECT_GT(own, 600) << "cell " << c << " shows skin " << c << "'s suit";
    // A grey suit is a shade of a white one: only coloured suits are told apart by colour.
    for (int s = 0; s < 9; ++s) {
      if (s == c || Neutral(SuitColour(s)) || Neutral(SuitColour(c))) continue;
      EXPECT_LT(count(c, s), own / 2) << "cell " << c << " looks like skin " << s;
    }
  }
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
