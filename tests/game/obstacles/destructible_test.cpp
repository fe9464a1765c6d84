// Destructible elements: the sweep with the element's radius, the push from the object that
// struck, the shrink on game time and the switch-off on real time, a piece released twice, and
// breaking that spreads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/tweens.h"
#include "game/obstacles/destructible_element_part.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// A piece of a wall: a body held still by its constraints with gravity off, and a trigger on
// the pieces' layer. Its own radius is large: the element's value replaces it.
std::string Piece(int i, float x) {
  char text[600];
  std::snprintf(text, sizeof text, R"({"name": "P%d", "layer": 11, "position": [%g, 0, 0],
    "components": [
      {"type": "Rigidbody", "useGravity": false, "freezePositionX": true, "freezePositionY": true,
       "freezePositionZ": true, "freezeRotationX": true, "freezeRotationY": true,
       "freezeRotationZ": true},
      {"type": "BoxCollider", "size": [0.38, 0.38, 0.38], "isTrigger": true},
      {"type": "DestructibleElementPart", "destructRadius": 2.5}]})",
                i, x);
  return text;
}

// A ball on `layer` flying along +z at 10 units/s towards the row of pieces, in line with x.
std::string Breaker(const std::string& name, float x, float z, int layer = 17) {
  char text[400];
  std::snprintf(text, sizeof text, R"({"name": "%s", "layer": %d, "position": [%g, 0, %g],
    "components": [{"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
                   {"type": "SphereCollider", "radius": 0.1}]})",
                name.c_str(), layer, x, z);
  return text;
}

// A wall of five pieces 0.4 apart along x (the intact model first), and the breakers. With the
// element's default radius of 0.5 a sweep reaches only the next piece on each side.
std::string Wall(const std::string& breakers) {
  std::string pieces;
  for (int i = 0; i < 5; ++i) pieces += ", " + Piece(i, 0.4f * static_cast<float>(i));
  return R"({"objects": [{"name": "Wall", "components": [{"type": "DestructibleElement"}],
    "children": [{"name": "Whole"})" +
         pieces + "]}, " + breakers + "]}";
}

class Destructible : public ::testing::Test {
 protected:
  void Open(const std::string& breakers) {
    game.Load(Wall(breakers));
    game.Frames(1);
  }
  // Runs until the intact model is hidden (a piece was struck); false when that never happens.
  bool RunUntilStruck(int maxFrames = 60) {
    for (int i = 0; i < maxFrames; ++i) {
      if (!game.Find("Whole")->activeSelf()) return true;
      game.Frames(1);
    }
    return !game.Find("Whole")->activeSelf();
  }
  bool Released(const std::string& piece) { return game.Find(piece)->node().parent() == nullptr; }
  bool Hit(const std::string& piece) {
    return game.FindComponent<DestructibleElementPart>(piece)->IsHit();
  }
  bool Active(const std::string& piece) { return game.Find(piece)->activeSelf(); }

  GameWorld game{engine::Time::kFixedDeltaTime};
};

TEST_F(Destructible, AStrikeReleasesThePiecesWithinTheElementsRadiusAndBlowsThemAway) {
  Open(Breaker("Breaker", 0.0f, -1.0f));
  ASSERT_TRUE(RunUntilStruck());
  EXPECT_TRUE(Released("P0")) << "the struck piece";
  EXPECT_TRUE(Released("P1")) << "its neighbour within 0.5";
  for (const char* p : {"P2", "P3", "P4"}) EXPECT_FALSE(Released(p)) << p << " stays in place";
  EXPECT_TRUE(Hit("P0"));
  EXPECT_FALSE(Hit("P1")) << "released by the sweep, not struck";
  EXPECT_EQ(engine::Tweens::ActiveCount(), 2)
      << "one shrink each: the struck piece, among its own sweep's finds, is released once";

  auto* body = game.FindComponent<engine::Rigidbody>("P0");
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
  game.Frames(1);
  EXPECT_GT(body->velocity().z, 1.0f) << "blown away from the breaker, which came from -z";
  EXPECT_FALSE(game.FindComponent<engine::Rigidbody>("P2")->useGravity());

  game.RunFor(0.5);
  const float half = game.Find("P0")->node().localScale().x;
  EXPECT_GT(half, 0.05f);
  EXPECT_LT(half, 0.95f) << "shrinking over 1 s";
  game.RunFor(0.52);
  EXPECT_FALSE(Active("P0"));
  EXPECT_FALSE(Active("P1"));
  EXPECT_TRUE(Active("P2"));
}

TEST_F(Destructible, ObjectsOnOtherLayersPassThrough) {
  Open(Breaker("Ball", 0.0f, -1.0f, 0) + ", " + Breaker("Bone", 0.4f, -1.0f, 9));
  EXPECT_FALSE(RunUntilStruck(30));
  for (const char* p : {"P0", "P1"}) EXPECT_FALSE(Released(p)) << p;
}

TEST_F(Destructible, APieceReleasedTwiceIsStillSwitchedOffASecondAfterItsFirstRelease) {
  // The first ball strikes P0 (P1 goes with it); 0.2 s later the second strikes P2, whose sweep
  // reaches P1 again, and P3.
  Open(Breaker("First", 0.0f, -1.0f) + ", " + Breaker("Second", 0.8f, -3.0f));
  ASSERT_TRUE(RunUntilStruck());
  game.RunFor(0.3);
  ASSERT_TRUE(Released("P3")) << "the second strike happened";
  EXPECT_TRUE(Hit("P2"));
  EXPECT_FALSE(Hit("P1"));
  game.RunFor(0.62);
  EXPECT_TRUE(Active("P1"));
  game.RunFor(0.1);
  EXPECT_FALSE(Active("P1")) << "off on the first release's time, not the second's";
  EXPECT_TRUE(Active("P3")) << "released 0.2 s later, still on";
  game.RunFor(0.3);
  EXPECT_FALSE(Active("P3"));
}

TEST_F(Destructible, AReleasedPieceStruckItselfSweepsInTurnSoBreakingSpreads) {
  Open(Breaker("First", 0.0f, -1.0f) + ", " + Breaker("Second", 0.4f, -1.5f));
  ASSERT_TRUE(RunUntilStruck());
  EXPECT_FALSE(Released("P2"));
  game.RunFor(0.1);
  EXPECT_TRUE(Hit("P1")) << "struck after its release";
  EXPECT_TRUE(Released("P2")) << "reached by P1's own sweep";
  EXPECT_FALSE(Released("P3"));
}

TEST_F(Destructible, AtTimeScaleZeroPiecesStopShrinkingButAreSwitchedOffOnTime) {
  Open(Breaker("Breaker", 0.0f, -1.0f));
  ASSERT_TRUE(RunUntilStruck());
  game.RunFor(0.3);
  engine::Time::SetTimeScale(0.0f);
  game.Frames(1);
  const float frozen = game.Find("P0")->node().localScale().x;
  EXPECT_LT(frozen, 1.0f);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(game.Find("P0")->node().localScale().x, frozen);
  EXPECT_TRUE(Active("P0"));
  game.RunFor(0.25);
  EXPECT_FALSE(Active("P0"));
}

TEST(DestructiblePiece, StruckOutsideAnElementItIsMarkedButNothingBreaks) {
  GameWorld game{engine::Time::kFixedDeltaTime};
  game.Load(R"({"objects": [{"name": "Loose", "children": [)" + Piece(0, 0.0f) + "]}, " +
            Breaker("Breaker", 0.0f, -1.0f) + "]}");
  game.RunFor(0.3);
  EXPECT_TRUE(game.FindComponent<DestructibleElementPart>("P0")->IsHit());
  EXPECT_NE(game.Find("P0")->node().parent(), nullptr);
  game.RunFor(1.2);
  EXPECT_TRUE(game.Find("P0")->activeSelf());
}

}  // namespace
}  // namespace game::test
