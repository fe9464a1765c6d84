// The level check: the judgement of an autoplayed run from its report, and the shots followed
// along the barrel into a wall that leaves part of the aim range uncovered.
#include "game/dev/level_validator.h"

#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"

namespace game::test {
namespace {

// Tests two judgements that end in a text, empty for a pass. A report is first read into a
// PlayCheck and then judged against the default rules; the order matters, as the judging works on
// what the reading stored. Shots are followed through a small scene of barrel, arrow and wall, and
// hand-made shots then go through the coverage check without a scene.
struct Verdict {
  const char* report;
  const char* problem;  // a part of the problem; empty: the run passes
};
void PrintTo(const Verdict& c, std::ostream* os) { *os << (*c.problem ? c.problem : "passes"); }

class JudgedPlay : public ::testing::TestWithParam<Verdict> {};

TEST_P(JudgedPlay, FromItsReport) {
  PlayCheck play;
  ASSERT_TRUE(ReadPlayReport(GetParam().report, play));
  JudgePlay(play, LevelCheckRules{});
  // A search for an empty text succeeds in any string, so a passing run is compared for equality
  // instead.
  if (std::string(GetParam().problem).empty())
    EXPECT_EQ(play.problem, "");
  else
    EXPECT_NE(play.problem.find(GetParam().problem), std::string::npos) << play.problem;
}

// Flights of 29.9 s and 60.5 s are refused and one of 41.5 s passes, so the default rules limit
// the time on both sides. Winning is not enough: armor 0 at the finish still fails. The first row
// passes although one of its two bots fell off the track.
INSTANTIATE_TEST_SUITE_P(
    Table, JudgedPlay,
    ::testing::Values(Verdict{R"({"game": {"state": "Win"}, "autoplay": {"flightSeconds": 41.5,
                  "armorAtFinish": 2, "bots": 2, "botsFinished": 1,
                  "botNotFinished.Bot 2": "fell off the track at z 80"}})",
                              ""},
                      Verdict{R"({"game": {"state": "GameOver"}, "autoplay": {"flightSeconds": 12,
                  "armorAtFinish": -1}})",
                              "did not reach the finish line (state GameOver)"},
                      Verdict{R"({"game": {"state": "Win"}, "autoplay": {"flightSeconds": 40,
                  "armorAtFinish": 0}})",
                              "no armor left"},
                      Verdict{R"({"game": {"state": "Win"}, "autoplay": {"flightSeconds": 29.9,
                  "armorAtFinish": 3}})",
                              "the flight took 29.9 s"},
                      Verdict{R"({"game": {"state": "Win"}, "autoplay": {"flightSeconds": 60.5,
                  "armorAtFinish": 3}})",
                              "the flight took 60.5 s"},
                      Verdict{R"({"game": {"state": "Win"}, "autoplay": {"flightSeconds": 45,
                  "armorAtFinish": 3, "bots": 3, "botsFinished": 1,
                  "botNotFinished.Bot 2": "short"}})",
                              "1 bots did not finish"}),
    ::engine::test::PrintedName());

TEST(JudgedPlayErrors, AFailedRunAndAnUnreadableReportAreFailures) {
  PlayCheck crashed;
  crashed.exitStatus = 134;
  // The exit status is set before the reading, which must leave it alone for the judgement to find
  // it.
  ReadPlayReport(R"({"autoplay": {"flightSeconds": 40, "armorAtFinish": 2}})", crashed);
  JudgePlay(crashed, LevelCheckRules{});
  EXPECT_NE(crashed.problem.find("exit status 134"), std::string::npos) << crashed.problem;

  PlayCheck unread;
  // The JSON breaks off after a key. Judging must still work after a failed reading.
  EXPECT_FALSE(ReadPlayReport("{\"game\": ", unread));
  JudgePlay(unread, LevelCheckRules{});
  EXPECT_EQ(unread.problem, "no readable report");
}

// A cannon at the origin aiming at an arrow 10 m ahead that swings from y 0 to 8; the wall 20 m
// ahead has two sections, x2 from y 0 to 2 and x5 from y 2 to 4, and a plain block in front of
// the upper one that the shot flies through.
const char* kRange = R"({"objects": [
  {"name": "Picker", "components": [{"type": "RandomizeFinalMiniGame", "aimArrow": "#arrow/AimArrow",
    "finalMiniGames": [{"target": "#setup", "aimArrowPosition": [0, 0, 10], "minY": 0, "maxY": 8}]}]},
  {"id": "barrel", "name": "Barrel", "position": [0, 1, 0]},
  {"id": "arrow", "name": "Arrow", "tag": "AimArrow", "position": [0, 0, 10], "components": [
    {"type": "AimArrow", "cannon": "#barrel", "shootForce": 10}]},
  {"id": "setup", "name": "Setup", "active": false, "children": [
    {"name": "Block", "position": [0, 3, 15], "components": [{"type": "BoxCollider", "size": [3, 2, 1]}]},
    {"name": "x2", "position": [0, 1, 20], "components": [
      {"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true},
      {"type": "MultiplierWallSection", "multiplier": 2}]},
    {"name": "x5", "position": [0, 3, 20], "components": [
      {"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true},
      {"type": "MultiplierWallSection", "multiplier": 5}]}]}
]})";

TEST(CheckedShots, FindTheSectionEachAimEntersAndTheAimsThatMissTheWall) {
  GameWorld game;
  game.Load(kRange);
  game.Frames(2);
  // Nine shots spread over minY 0 to maxY 8 lie 1 m apart, so shots[i] is aimed at y i.
  const LevelShots checked = CheckShots(game.engine(), 0, 9);
  const std::vector<ShotCheck>& shots = checked.shots;
  ASSERT_EQ(shots.size(), 9u);
  ASSERT_EQ(checked.sections.size(), 1u);
  EXPECT_EQ(checked.sections[0], (std::vector<int>{2, 5}));
  // Aims at y 0, 1, ... 8 from the barrel at y 1: at the wall the path is at y 2 × aim − 1.
  EXPECT_EQ(shots[0].multiplier, 0) << "passes under the wall";
  // Aim 1 meets the wall at y 1, inside x2. Aim 2 meets it at y 3, inside x5, after crossing z 15
  // at y 2.5, which is within the block's 2 to 4.
  EXPECT_EQ(shots[1].multiplier, 2);
  EXPECT_EQ(shots[1].section, 0);
  EXPECT_EQ(shots[2].multiplier, 5) << "the block in front does not stop the shot";
  EXPECT_EQ(shots[2].section, 1);
  // Aim 3 already arrives at y 5, above the wall's top at 4, and aim 8 at y 15.
  for (int i = 3; i < 9; ++i) EXPECT_EQ(shots[i].multiplier, 0) << "aimed at y " << i;
  for (const ShotCheck& s : shots) EXPECT_EQ(s.setUp, 0);
}

TEST(CheckedShots, ShotsShorterThanTheWallEnterNothing) {
  GameWorld game;
  std::string scene = kRange;
  // 16 is the exact length of the text searched for, so the two must change together. The wall's
  // near face is 19.5 m ahead, beyond the shortened flight.
  scene.replace(scene.find("\"shootForce\": 10"), 16, "\"shootForce\": 3");  // 15 m of flight
  game.Load(scene);
  game.Frames(2);
  for (const ShotCheck& s : CheckShots(game.engine(), 0, 3).shots) EXPECT_EQ(s.multiplier, 0);
}

ShotCheck Shot(float aim, int multiplier, int section) {
  ShotCheck shot;
  shot.aimHeight = aim;
  shot.multiplier = multiplier;
  shot.section = section;
  return shot;
}

TEST(CheckedShots, EveryAimMustEnterASectionAndEverySectionBeEntered) {
  // Two sections share the multiplier 5, so whether one was entered has to be decided by its
  // index, not by its multiplier.
  const std::vector<int> wall{2, 5, 20, 5};
  struct Case {
    const char* name;
    std::vector<ShotCheck> shots;
    const char* problem;
  } cases[] = {
      {"all entered", {Shot(1, 2, 0), Shot(2, 5, 1), Shot(3, 20, 2), Shot(4, 5, 3)}, ""},
      {"an aim over the wall",
       {Shot(1, 2, 0), Shot(2, 5, 1), Shot(3, 20, 2), Shot(4, 5, 3), Shot(5.5f, 0, -1)},
       "the shot aimed at y 5.50 enters no section"},
      {"the top out of reach",
       {Shot(1, 2, 0), Shot(2, 5, 1), Shot(3, 5, 1)},
       "$20 (section 3), $5 (section 4) entered by no aim"},
  };
  // In the last case shots enter the $5 at index 1, yet the $5 at index 3 is still reported. The
  // text counts sections from 1, so index 3 reads as section 4.
  for (const Case& c : cases) EXPECT_EQ(ShotsProblem(c.shots, wall), c.problem) << c.name;
}

}  // namespace
}  // namespace game::test
