// The bots: the variation at start, decisions on game time with a fixed seed, the first decision
// that always fires, the height limit, Finish, and a bot that goes on flying its last decision;
// the band pilot holding its height with its heat in reserve, reading a gate ahead, landing after
// the finish and steering back to its lane; the level's skill for each bot and its sharpening
// lap by lap.
#include "game/player/bot_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Runs bots through small JSON scenes in steps of 0.02 s and checks what they decide and how they
// move. BotRig holds a bot that decides by chance, with a jetpack that pushes nothing, and leaves
// GameStarted to each test; BandRig holds a bot that really flies and starts it in its
// constructor. Both seed the shared random generator before they load the scene, so a run repeats
// exactly. The tests then advance frames and read the decision, the heat or the body, and at an
// interval of 0.1 s, five frames, the number of frames settles which decision they see.
constexpr float kStep = 0.02f;

// A bot with one bone, whose jetpack pushes nothing, and a hip held at height `hipY` (a plain
// node, so that gravity does not move it across the height limit of 10); the decision interval
// is 0.1 s. `botFields` adds to or overrides the BotAI's fields.
std::string BotScene(const std::string& botFields, float hipY = 0.0f) {
  // `botFields` is pasted in behind the last BotAI field, so it has to be empty or begin with a
  // comma. Overriding a field such as `decisionTimer` writes the key twice in the same object and
  // relies on the later one counting.
  return R"({"objects": [
  {"id": "hip", "name": "Hip", "position": [0, )" +
         std::to_string(hipY) + R"(, 0]},
  {"id": "bot", "name": "Bot", "tag": "Bot", "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider"},
    {"type": "Jetpack", "bones": ["#bot/Rigidbody"], "midSpine": "#bot/Rigidbody",
     "overheatingTimer": 1, "overheatingCooldownSpeed": 1},
    {"type": "BotAI", "jetpack": "#bot/Jetpack", "hip": "#hip", "decisionTimer": 0.1,
     "chanceToUseJetpack": 50, "maxPosY": 10, "randomizeBy": 0)" +
         botFields + R"(}]}
]})";
}

struct BotRig {
  explicit BotRig(const std::string& botFields, float hipY = 0.0f, uint64_t seed = 1) {
    // The seed must be set before the load and the first frame, because the bot draws its
    // variation of the interval and the chance when it starts.
    engine::Random::Seed(seed);
    game.Load(BotScene(botFields, hipY));
    jetpack = game.FindComponent<Jetpack>("Bot");
    // With some heat in it from the start, the jetpack can be seen to cool; a cold one would stay
    // at 0 whether or not the bot told it to stop.
    if (jetpack) engine::test::SetState(*jetpack, "overheat", "0.5");  // warm from the start
    game.Frames(1);
    bot = game.FindComponent<BotAI>("Bot");
    body = game.FindComponent<engine::Rigidbody>("Bot");
  }
  // The decision in force in the middle of each of the next `n` intervals of 0.1 s.
  std::vector<bool> Decisions(int n) {
    std::vector<bool> seen;
    // Two frames move the readings off the moment of decision. Counted from GameStarted, the first
    // reading comes after 2 + 5 frames, at 0.14 s, and the next at 0.24 s, so the opening decision
    // at 0 s is not among the results.
    game.Frames(2);
    for (int i = 0; i < n; ++i) {
      game.Frames(5);
      seen.push_back(bot->WantsJetpack());
    }
    return seen;
  }

  GameWorld game{kStep};
  BotAI* bot = nullptr;
  Jetpack* jetpack = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST(BotStart, TheIntervalAndTheChanceVaryWithinTheSpread) {
  const struct { float spread; } cases[] = {{0.0f}, {0.1f}, {0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spread);
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
      BotRig rig(R"(, "decisionTimer": 2, "chanceToUseJetpack": 60, "randomizeBy": )" +
                     std::to_string(c.spread),
                 0.0f, seed);
      // A spread of 0.5 allows 1 to 3 s and a chance of 30 to 90, while a spread of 0 closes the
      // bounds to exactly 2 s and 60. The chance is a whole number, so its bounds are cut to whole
      // numbers too.
      EXPECT_GE(rig.bot->DecisionTimer(), 2.0f * (1.0f - c.spread));
      EXPECT_LE(rig.bot->DecisionTimer(), 2.0f * (1.0f + c.spread));
      EXPECT_GE(rig.bot->ChanceToUseJetpack(), static_cast<int>(60 * (1.0f - c.spread)));
      EXPECT_LE(rig.bot->ChanceToUseJetpack(), static_cast<int>(60 * (1.0f + c.spread)));
    }
  }
}

TEST(BotStart, TheSameSeedVariesAlikeAndAnotherSeedDifferently) {
  BotRig first(R"(, "decisionTimer": 2, "chanceToUseJetpack": 60, "randomizeBy": 0.1)", 0.0f, 9);
  const float timer = first.bot->DecisionTimer();
  const int chance = first.bot->ChanceToUseJetpack();
  // Without this check a bot that ignored its spread would pass the comparison with `again`, since
  // both would simply hold 2 s.
  EXPECT_NE(timer, 2.0f);
  BotRig again(R"(, "decisionTimer": 2, "chanceToUseJetpack": 60, "randomizeBy": 0.1)", 0.0f, 9);
  EXPECT_EQ(again.bot->DecisionTimer(), timer);
  EXPECT_EQ(again.bot->ChanceToUseJetpack(), chance);
  BotRig other(R"(, "decisionTimer": 2, "chanceToUseJetpack": 60, "randomizeBy": 0.1)", 0.0f, 10);
  EXPECT_NE(other.bot->DecisionTimer(), timer);
}

// The bot tells its jetpack to stop in each step even before the race: five steps at a cooling
// speed of 1 take 0.1 s off the heat.
TEST(BotDecisions, BeforeTheGameStartsTheBotIdlesAndCools) {
  BotRig rig("");
  const float heat = rig.jetpack->Heat();
  rig.game.Frames(5);
  EXPECT_FALSE(rig.bot->WantsJetpack());
  EXPECT_NEAR(rig.jetpack->Heat(), heat - 5 * kStep, 1e-4f);
}

TEST(BotDecisions, WithAFixedSeedTheDecisionsRepeatAndMixBothWays) {
  BotRig first("", 0.0f, 1234);
  first.bot->GameStarted();
  const std::vector<bool> decisions = first.Decisions(20);
  int fired = 0;
  for (bool d : decisions) fired += d;
  // From 4 to 16 of the 20 decisions may fire. The range is wide on purpose around the even chance
  // of 50, so it rules out a bot stuck on one answer without tying the test to one exact sequence
  // of draws.
  EXPECT_GT(fired, 3);
  EXPECT_LT(fired, 17);

  BotRig again("", 0.0f, 1234);
  again.bot->GameStarted();
  EXPECT_EQ(again.Decisions(20), decisions);
}

TEST(BotDecisions, TheChanceDecidesEveryIntervalAfterTheFirst) {
  const struct {
    int chance;
    bool fires;
  } cases[] = {{100, true}, {0, false}};  // outside 0..100 the scene is refused
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    BotRig rig(R"(, "chanceToUseJetpack": )" + std::to_string(c.chance));
    rig.bot->GameStarted();
    EXPECT_TRUE(rig.bot->WantsJetpack()) << "the first decision always fires";
    // Decisions leaves out the opening decision, which is why the row with chance 0 can expect ten
    // times false right after the check above saw true.
    EXPECT_EQ(rig.Decisions(10), std::vector<bool>(10, c.fires));
  }
}

// Both reasons not to fire are present, a chance of 0 and a hip at 20 over a limit of 10, and the
// opening decision overrules them. It is made inside GameStarted, as WantsJetpack is true before
// any frame has run.
TEST(BotDecisions, TheFirstDecisionFiresEvenAboveTheLimitWithNoChance) {
  BotRig rig(R"(, "chanceToUseJetpack": 0)", 20.0f);
  rig.bot->GameStarted();
  EXPECT_TRUE(rig.bot->WantsJetpack());
  const float heat = rig.jetpack->Heat();
  rig.game.Frames(1);
  EXPECT_NEAR(rig.jetpack->Heat(), heat + kStep, 1e-5f) << "it fires in the next physics step";
}

// A chance of 100 leaves the height as the only thing that can hold the bot back. The limit itself
// counts as too high: a hip at exactly 10 does not fire, one at 9.99 does.
TEST(BotDecisions, AtOrAboveTheHeightLimitTheBotDoesNotFire) {
  const struct {
    const char* where;
    float hipY;
    bool fires;
  } cases[] = {{"below", 9.99f, true}, {"exactly at", 10.0f, false}, {"above", 12.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    BotRig rig(R"(, "chanceToUseJetpack": 100)", c.hipY);
    rig.bot->GameStarted();
    EXPECT_EQ(rig.Decisions(3), std::vector<bool>(3, c.fires));
  }
}

TEST(BotDecisions, TheLoopRunsOnGameTime) {
  BotRig rig(R"(, "chanceToUseJetpack": 0)");
  rig.bot->GameStarted();
  // Thirty frames would cover six intervals at normal speed. With the chance at 0 any new decision
  // would turn the answer to false, so a lasting true shows that none was made.
  engine::Time::SetTimeScale(0.0f);
  rig.game.Frames(30);
  EXPECT_TRUE(rig.bot->WantsJetpack()) << "no decision while time stands still";
  engine::Time::SetTimeScale(1.0f);
  rig.game.Frames(10);
  EXPECT_FALSE(rig.bot->WantsJetpack());
}

TEST(BotFinish, FinishStopsTheBotOnceAndKeepsItsLastDecision) {
  BotRig rig(R"(, "chanceToUseJetpack": 0)");
  rig.bot->GameStarted();
  rig.bot->GameStarted();  // a second start makes no second loop
  // The body gets a speed and a spin so that Finish has both to act on: it clears the first and
  // must leave the second.
  rig.body->SetVelocity({0.0f, 3.0f, 5.0f});
  rig.body->SetAngularVelocity({0.0f, 1.0f, 0.0f});
  EXPECT_FALSE(rig.bot->HasFinished());
  rig.bot->Finish();
  EXPECT_TRUE(rig.bot->HasFinished());
  EXPECT_EQ(rig.body->velocity(), engine::Vec3(0.0f));
  EXPECT_EQ(rig.body->angularVelocity(), engine::Vec3(0.0f, 1.0f, 0.0f)) << "the spin is kept";

  // A new speed after the first Finish tells whether the second call acts again, as it would then
  // be cleared once more.
  rig.body->SetVelocity({0.0f, 0.0f, 4.0f});
  rig.bot->Finish();
  EXPECT_EQ(rig.body->velocity(), engine::Vec3(0.0f, 0.0f, 4.0f))
      << "the second Finish does nothing";
  // The decision being kept is the opening one, which fires. A loop still running would show false
  // at the next interval because the chance is 0.
  EXPECT_EQ(rig.Decisions(5), std::vector<bool>(5, true)) << "no more decisions";
  rig.bot->GameStarted();
  EXPECT_EQ(rig.Decisions(5), std::vector<bool>(5, true)) << "a finished bot never races again";
}

// Finish ends the decisions but not the firing: the bot holds its opening decision, so the jetpack
// heats until it locks and then cools while the bot still asks for thrust.
TEST(BotFinish, AFinishedBotFiringGoesOnByTheOverheatingRules) {
  BotRig rig(R"(, "chanceToUseJetpack": 0)");
  rig.bot->GameStarted();
  rig.bot->Finish();
  rig.game.Frames(25);  // 0.5 s of firing from 0.5 s of heat: overheated at the capacity
  EXPECT_TRUE(rig.jetpack->HasOverheated());
  rig.game.Frames(10);
  EXPECT_LT(rig.jetpack->Heat(), 1.0f) << "locked, it cools though it wants to fire";
}

// Every bot is a ragdoll with a jetpack: a scene of hundreds is refused, naming the limit.
TEST(BotLimit, ALoadHoldsAtMostSixteenBots) {
  // Builds a scene of `bots` bots numbered from 0, each with its own jetpack and with itself as
  // the hip, so that the count is the only thing that can get the scene refused.
  const auto scene = [](int bots) {
    std::string objects;
    for (int i = 0; i < bots; ++i) {
      const std::string id = "bot" + std::to_string(i);
      objects += std::string(i ? ", " : "") + R"({"id": ")" + id + R"(", "name": "Bot)" +
                 std::to_string(i) + R"(", "components": [{"type": "Rigidbody"},
          {"type": "Jetpack", "midSpine": "#)" +
                 id + R"(/Rigidbody"}, {"type": "BotAI", "jetpack": "#)" + id +
                 R"(/Jetpack", "hip": "#)" + id + R"("}]})";
    }
    return R"({"objects": [)" + objects + "]}";
  };
  GameWorld game;
  EXPECT_EQ(game.world().LoadError(scene(BotAI::kMostBots)), "");
  GameWorld crowded;
  // The names count from 0, so Bot16 is the seventeenth bot, the first one over the limit, and
  // components[2] is its BotAI after the Rigidbody and the Jetpack.
  EXPECT_EQ(crowded.world().LoadError(scene(500)),
            "test-scene: Bot16: components[2]: one load holds at most 16 bots (templates "
            "included)");
}

// A bot of one heavy ball on a long floor, flown by the band pilot: thrust straight up (twice its
// weight), a heat capacity of 3 s that cools as fast as it heats. `extra` adds objects (a gate).
std::string BandScene(const std::string& skill, const std::string& extra = "") {
  // The thrust of 19.6 on 1 kg gives as much upward acceleration when firing as gravity gives
  // downward when idle, so hovering means firing half of the time, and equal heating and cooling
  // keep the heat level. `skill` is closed by the BotAI's own brace, so a caller may append
  // further BotAI fields after it; `extra` has to begin with a comma.
  return R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 50], "scale": [10, 1, 200],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Finish", "tag": "FinishLine", "position": [0, 0, 150]},
  {"id": "bot", "name": "Bot", "tag": "Bot", "position": [0, 0.5, 0], "layer": 16, "components": [
    {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.3},
    {"type": "Jetpack", "bones": ["#bot/Rigidbody"], "midSpine": "#bot/Rigidbody",
     "jetpackForceVector": [0, 1, 0], "jetpackForce": 19.6, "reducedJetpackForce": 19.6,
     "maxJetpackPosY": 30, "overheatingTimer": 3, "overheatingCooldownSpeed": 1},
    {"type": "BotAI", "jetpack": "#bot/Jetpack", "hip": "#bot", "maxPosY": 20, "randomizeBy": 0,
     "flyBand": true, "skill": )" +
         skill + R"(}]})" + extra + R"(
]})";
}

struct BandRig {
  explicit BandRig(const std::string& skill, const std::string& extra = "") {
    engine::Random::Seed(1);
    game.Load(BandScene(skill, extra));
    game.Frames(1);
    bot = game.FindComponent<BotAI>("Bot");
    jetpack = game.FindComponent<Jetpack>("Bot");
    body = game.FindComponent<engine::Rigidbody>("Bot");
    // Unlike BotRig, this rig starts the race itself, so the bot is already flying when a test
    // takes its first step.
    bot->GameStarted();
  }
  float Height() const { return body->node().position().y; }

  GameWorld game{kStep};
  BotAI* bot = nullptr;
  Jetpack* jetpack = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST(BotBandPilot, HoldsItsCruisingHeightAndKeepsItsHeatInReserve) {
  const struct {
    const char* skill;
    float cruise;
  } cases[] = {
      {R"({"reactionTime": 0.05, "cruiseHeight": 3, "heightBand": 0.2, "heightError": 0,
          "heatMargin": 0.2})",
       3.0f},
      {R"({"reactionTime": 0.1, "cruiseHeight": 5, "heightBand": 0.3, "heightError": 0.3,
          "heatMargin": 0.2})",
       5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill);
    BandRig rig(c.skill);
    rig.game.RunFor(4.0);  // the climb
    // The extremes start far outside any real height, so the first of the 300 frames replaces
    // them. Those frames cover 6 s of flight after the climb.
    float low = 1e9f, high = -1e9f, hottest = 0.0f;
    for (int i = 0; i < 300; ++i) {
      rig.game.Frames(1);
      low = std::min(low, rig.Height());
      high = std::max(high, rig.Height());
      hottest = std::max(hottest, rig.jetpack->Heat());
    }
    EXPECT_GT(low, c.cruise - 1.0f);
    EXPECT_LT(high, c.cruise + 1.0f);
    // A margin of 0.2 leaves 80 % of the 3 s capacity, which is 2.4 s. The extra 0.05 allows a
    // little over two steps of heating before the pilot lets go.
    EXPECT_LE(hottest, 0.8f * 3.0f + 0.05f) << "the heat margin holds";
    EXPECT_FALSE(rig.jetpack->HasOverheated());
  }
}

TEST(BotBandPilot, ClimbsOverAGateAcrossItsCruisingHeight) {
  // A wall from the floor to 4 m, 20 m ahead of a bot cruising at 2 m and drifting forward.
  BandRig rig(
      R"({"reactionTime": 0.05, "cruiseHeight": 2, "heightBand": 0.2, "heightError": 0,
          "heatMargin": 0.1, "lookAheadSeconds": 3})",
      R"(, {"name": "Gate", "position": [0, 2, 20], "scale": [10, 4, 1],
            "components": [{"type": "BoxCollider"}]})");
  rig.game.RunFor(3.0);
  // The jetpack pushes straight up only, so the test supplies the forward speed and renews it
  // after each frame. The vertical speed is carried over, because replacing it would undo the
  // pilot's climb.
  rig.body->SetVelocity({0.0f, rig.body->velocity().y, 4.0f});
  float overGate = 0.0f;
  for (int i = 0; i < 200 && rig.body->node().position().z < 20.0f; ++i) {
    rig.game.Frames(1);
    rig.body->SetVelocity({0.0f, rig.body->velocity().y, 4.0f});
    // Each frame overwrites the height, so the check below judges the last one and not the
    // highest.
    overGate = rig.Height();
  }
  // The wall's top at 4 m plus the ball's radius of 0.3 m gives 4.3 m, the least height of the
  // centre at which the ball clears it.
  EXPECT_GT(overGate, 4.3f) << "over the gate as it reaches it";
}

TEST(BotBandPilot, AFinishedBandPilotLetsGoAndLands) {
  BandRig rig(R"({"reactionTime": 0.05, "cruiseHeight": 3, "heightError": 0})");
  rig.game.RunFor(4.0);
  ASSERT_GT(rig.Height(), 2.0f);
  rig.bot->Finish();
  // A band pilot gives up its thrust inside Finish, before another frame runs, whereas the bot
  // that decides by chance keeps its last decision.
  EXPECT_FALSE(rig.bot->WantsJetpack());
  rig.game.RunFor(2.0);
  // A ball at rest on the floor has its centre at its radius, 0.3 m, so 0.6 leaves room for a
  // small bounce but not for hovering.
  EXPECT_LT(rig.Height(), 0.6f) << "on the floor";
  EXPECT_FALSE(rig.bot->WantsJetpack());
}

TEST(BotBandPilot, TheLaneSteerPullsADriftingBotBackToItsLane) {
  const struct {
    const char* laneSteer;
    float leastDrift, mostDrift;
  } cases[] = {{"150", 0.0f, 0.3f}, {"0", 3.0f, 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.laneSteer);
    // The skill object is closed inside this string, which makes `laneSteer` a field of the BotAI
    // and not of the skill.
    BandRig rig(std::string(R"({"reactionTime": 0.05, "cruiseHeight": 2, "heightError": 0},
                               "laneSteer": )") +
                c.laneSteer);
    rig.game.RunFor(1.0);
    rig.body->SetVelocity({2.0f, rig.body->velocity().y, 0.0f});  // knocked sideways
    rig.game.RunFor(3.0);
    const float drift = std::abs(rig.body->node().position().x);
    // Left alone at 2 m/s for 3 s, the bot would drift about 6 m. The row without steering asks
    // for at least 3 m, which shows that the knock is strong enough for the steered row's 0.3 m to
    // mean something.
    EXPECT_GE(drift, c.leastDrift);
    EXPECT_LE(drift, c.mostDrift);
  }
}

TEST(BotSkillTest, EachLapSharpensThePilotTowardsFullPace) {
  BotSkill skill;
  skill.reactionTime = 0.4f;
  skill.heightError = 1.0f;
  skill.heatMargin = 0.3f;
  skill.pace = 0.8f;
  const BotSkill same = skill.Sharpened(0.25f, 0);
  EXPECT_FLOAT_EQ(same.reactionTime, 0.4f);
  EXPECT_FLOAT_EQ(same.pace, 0.8f);
  // Each lap removes a quarter of what is left, so two laps leave 0.75 * 0.75 = 0.5625 of the
  // reaction time, the height error and the heat margin. The reaction time falls from 0.4 to 0.225
  // s.
  const BotSkill lap2 = skill.Sharpened(0.25f, 2);
  EXPECT_FLOAT_EQ(lap2.reactionTime, 0.4f * 0.5625f);
  EXPECT_FLOAT_EQ(lap2.heightError, 0.5625f);
  EXPECT_FLOAT_EQ(lap2.heatMargin, 0.3f * 0.5625f);
  // The pace closes its gap to 1 instead of shrinking: 0.2 is missing at first and 0.1125 after
  // two laps, which gives 0.8875.
  EXPECT_FLOAT_EQ(lap2.pace, 1.0f - 0.2f * 0.5625f);
  EXPECT_FLOAT_EQ(skill.Sharpened(0.0f, 3).pace, 0.8f) << "no gain, the same bots every lap";
}

}  // namespace
}  // namespace game::test
