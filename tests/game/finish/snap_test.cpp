// The placement helpers of the finish: level with the finish line, above the bots' group.
#include <gtest/gtest.h>

#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// Banner starts at (4, 0, 0) and ends at (0, 3, 120): y and z come from the finish line, while x
// becomes 0, neither its own 4 nor the line's 7.
TEST(FinishSnaps, SnapToFinishLineTakesTheLinesHeightAndDepthAtXZero) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Finish", "tag": "FinishLine", "position": [7, 3, 120]},
    {"name": "Banner", "position": [4, 0, 0], "components": [{"type": "SnapToFinishLine"}]}]})");
  game.Frames(1);
  EXPECT_EQ(game.Find("Banner")->node().position(), Vec3(0, 3, 120));
}

TEST(FinishSnaps, SnapToOpponentsGoesAboveTheGroupAndOnlyOnRequestAfterwards) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Bots", "tag": "Opponents", "position": [9, 2, 9]},
    {"name": "Marker", "position": [1, 0, 5], "components": [{"type": "SnapToOpponents"}]}]})");
  game.Frames(1);
  engine::Node& marker = game.Find("Marker")->node();
  // The height is the group's 2 plus 0.5. The marker keeps its own x and z, 1 and 5, instead of
  // taking the group's 9.
  EXPECT_EQ(marker.position(), Vec3(1, 2.5f, 5));
  // A snap repeated every frame would now lift the marker to 6.5, so an unchanged 2.5 shows that
  // it ran once.
  game.Find("Bots")->node().SetPosition({9, 6, 9});
  game.Frames(1);
  EXPECT_EQ(marker.position(), Vec3(1, 2.5f, 5)) << "no request, no snap";
}

// With no object tagged Opponents, the marker must stay put and not jump to a default height such
// as 0.5.
TEST(FinishSnaps, SnapToOpponentsWithoutAGroupLeavesItsObjectWhereItIs) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Marker", "position": [1, 0, 5], "components": [{"type": "SnapToOpponents"}]}]})");
  game.Frames(1);
  EXPECT_EQ(game.Find("Marker")->node().position(), Vec3(1, 0, 5));
}

}  // namespace
}  // namespace game::test
