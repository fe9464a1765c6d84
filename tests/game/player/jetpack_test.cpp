// The jetpack: heat and locking, the thrust below, at and above its height limit, the player's
// display (overlays, gauge, warning pop-up, sounds, haptic) and a bot's jetpack that shows none
// of it, and the player's hold through the input path.
#include "game/player/jetpack.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/services/haptics.h"
#include "engine/ui/image.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Drives a jetpack by hand and checks its heat, its push on the spine's body and what it shows or
// plays. In these scenes nothing else calls Activate or Stop, so the heat moves by one step of
// 0.02 s for each call a test makes, even when no frame runs between calls. Frames are needed
// where the push must reach the body or a tween must advance. Rig builds the scene, puts in the
// heat and then empties the records of sounds and haptics, so a test sees just what its own calls
// cause.
constexpr float kStep = 0.02f;
// The mass, the two forces and the height limit repeat numbers written into the JSON of
// JetpackScene. Change them in both places, or the expected speeds no longer fit the scene.
constexpr float kMass = 2.0f;
constexpr float kFullForce = 100.0f;
constexpr float kReducedForce = 10.0f;
constexpr float kMaxY = 5.0f;  // the finish line's height 2 + maxJetpackPosY 3

// A mid-spine body of 2 kg without gravity at height `spineY`, a finish line at y 2, and a
// jetpack with a capacity of 1 s that cools at half speed; `jetpackFields` adds to or overrides
// its fields. `extra` adds objects to the scene.
std::string JetpackScene(const std::string& jetpackFields, float spineY = 0.0f,
                         const std::string& extra = "") {
  // The force vector has length 2 on purpose: if the jetpack did not normalise it, each expected
  // speed would come out doubled. `jetpackFields` and `extra` are pasted in as they are, so each
  // has to be empty or begin with a comma.
  return R"({"objects": [
  {"name": "Finish", "tag": "FinishLine", "position": [0, 2, 40]},
  {"id": "spine", "name": "Spine", "position": [0, )" +
         std::to_string(spineY) + R"(, 0], "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]},
  {"id": "pilot", "name": "Pilot", "components": [
    {"type": "Jetpack", "midSpine": "#spine/Rigidbody", "jetpackForceVector": [0, 2, 0],
     "jetpackForce": 100, "reducedJetpackForce": 10, "maxJetpackPosY": 3,
     "overheatingTimer": 1, "overheatingCooldownSpeed": 0.5)" +
         jetpackFields + R"(}]})" + extra + R"(
]})";
}

// The player's display: two overlays (one tinted, to show the colour is kept), a pop-up at
// scale 0, the gauge with its danger icon, the sounds and the haptics.
const char* kDisplay = R"(,
  {"name": "Services", "components": [
    {"type": "SFXController", "sfxPlayerTemplate": "tpl:test/sfx-player",
     "alarm": "clip:sounds/alarm.wav", "alarmVolume": 1, "alarmCooldown": 0,
     "jetpackStart": "clip:sounds/jetpack_start.wav", "jetpackStartVolume": 1},
    {"type": "VibrationController"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "edgeL", "name": "EdgeL", "components": [{"type": "RectTransform"},
      {"type": "Image", "color": [1, 0, 0, 0], "raycastTarget": false}]},
    {"id": "edgeR", "name": "EdgeR", "components": [{"type": "RectTransform"},
      {"type": "Image", "color": [1, 0.5, 0, 0], "raycastTarget": false}]},
    {"id": "popUp", "name": "PopUp", "scale": [0, 0, 0], "components": [{"type": "RectTransform"}]},
    {"name": "Gauge", "components": [{"type": "RectTransform"},
      {"type": "Image", "raycastTarget": false},
      {"type": "JetpackUI", "jetpackFill": "#gauge/Image", "dangerIcon": "#danger/Image",
       "hasOverheatedColor": [1, 0, 0, 1], "hasNotOverheatedColor": [0, 1, 0, 1]}],
     "id": "gauge", "children": [
      {"id": "danger", "name": "Danger", "components": [{"type": "RectTransform"},
        {"type": "Image", "raycastTarget": false}]}]}]})";

// These fields refer to objects by the ids in `kDisplay`, so the two go together. The text is left
// open at its end for more fields, and a later `isPlayer` replaces the one given here when Rig
// parses it.
const char* kDisplayFields = R"(, "overheatingGradient": ["#edgeL/Image", "#edgeR/Image"],
     "warningPopUp": "#popUp", "isPlayer": true)";

// Rig::Played compares these as plain text with the recorded clip, so they have to match the clip
// strings in `kDisplay`.
constexpr const char* kAlarm = "clip:sounds/alarm.wav";
constexpr const char* kJetpackStart = "clip:sounds/jetpack_start.wav";

// One jetpack scene, loaded and started, with the sounds and haptics recorded from here on.
// The heat fields among `jetpackFields` are run-time state: they are put in after the load, as
// play would have left them.
struct Rig {
  explicit Rig(const std::string& jetpackFields, float spineY = 0.0f,
               const std::string& extra = "") {
    // The SFXController in `kDisplay` names this template, so it is put in place before the scene
    // loads.
    game.PutTemplate(
        "test/sfx-player",
        R"({"object": {"name": "SfxPlayer", "components": [{"type": "AudioSource"}]}})");
    // Dropping the leading comma and adding braces turns the fields into an object that can be
    // parsed. Where a key occurs twice the parser keeps the last one, which lets a test append an
    // override.
    const nlohmann::json fields =
        nlohmann::json::parse("{" + (jetpackFields.empty() ? "" : jetpackFields.substr(1)) + "}");
    nlohmann::json tuning = nlohmann::json::object();
    // Splits the fields in two: the heat and the lock are held back, and the rest goes into the
    // scene as tuning.
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (it.key() != "overheat" && it.key() != "hasOverheated") tuning[it.key()] = it.value();
    const std::string tuningText = tuning.dump();
    // The dumped object loses its outer braces and gains a comma, so `{"canMove":false}` becomes
    // `, "canMove":false` and fits behind the fields already in the scene.
    game.Load(JetpackScene(tuning.empty() ? "" : ", " + tuningText.substr(1, tuningText.size() - 2),
                           spineY, extra));
    jetpack = game.FindComponent<Jetpack>("Pilot");
    // Only the state a test names is set; otherwise the jetpack keeps the cold, unlocked state it
    // was loaded with.
    for (const char* heat : {"overheat", "hasOverheated"})
      if (fields.contains(heat)) engine::test::SetState(*jetpack, heat, fields[heat].dump());
    game.Frames(1);
    spine = game.FindComponent<engine::Rigidbody>("Spine");
    // Emptying both records after the first frame keeps anything caused by loading and starting
    // out of the counts.
    engine::Audio::ClearPlayed();
    engine::Haptics::ClearRequests();
  }
  // The spine's gain in upward speed over the physics step after `fire`.
  float UpwardSpeedGain(void (Jetpack::*fire)()) {
    // The body has no gravity, so the whole change in speed comes from the thrust. The frame is
    // needed because firing takes effect on the body in the following physics step.
    const float before = spine->velocity().y;
    (jetpack->*fire)();
    game.Frames(1);
    return spine->velocity().y - before;
  }
  int Played(const std::string& clip) const {
    int n = 0;
    for (const engine::PlayRecord& r : engine::Audio::Played()) n += r.clip == clip;
    return n;
  }
  engine::Image* ImageOf(const std::string& name) {
    return game.FindComponent<engine::Image>(name);
  }

  GameWorld game{kStep};
  Jetpack* jetpack = nullptr;
  engine::Rigidbody* spine = nullptr;
};

TEST(JetpackHeat, HeatAndThrustFollowTheStateOfTheJetpack) {
  const struct {
    const char* state;
    const char* fields;
    bool fire;
    float heatAfter;
    bool overheatedAfter;
    bool pushes;
  } cases[] = {
      {"cold, firing", "", true, 0.02f, false, true},
      {"warm, firing", R"(, "overheat": 0.5)", true, 0.52f, false, true},
      {"warm, idle", R"(, "overheat": 0.5)", false, 0.49f, false, false},
      {"cold, idle stays at 0", "", false, 0.0f, false, false},
      {"the overheating step", R"(, "overheat": 0.99)", true, 1.0f, true, false},
      {"locked, firing cools", R"(, "overheat": 0.6, "hasOverheated": true)", true, 0.59f, true,
       false},
      {"locked, cooled to 0 unlocks", R"(, "overheat": 0.005, "hasOverheated": true)", false, 0.0f,
       false, false},
      {"switched off, firing cools", R"(, "overheat": 0.5, "canMove": false)", true, 0.49f, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Rig rig(c.fields);
    ASSERT_NE(rig.jetpack, nullptr);
    const float gain = rig.UpwardSpeedGain(c.fire ? &Jetpack::Activate : &Jetpack::Stop);
    EXPECT_NEAR(rig.jetpack->Heat(), c.heatAfter, 1e-5f);
    EXPECT_EQ(rig.jetpack->HasOverheated(), c.overheatedAfter);
    // A force of 100 for 0.02 s on 2 kg gives 1 m/s.
    if (c.pushes)
      EXPECT_NEAR(gain, kFullForce * kStep / kMass, 1e-3f);
    else
      EXPECT_NEAR(gain, 0.0f, 1e-6f);
  }
}

TEST(JetpackHeat, FiringFromColdForTheWholeCapacityOverheatsAndLocksUntilCold) {
  Rig rig("");
  int steps = 0;
  // The bound on the steps makes a jetpack that never locks fail the count below instead of
  // hanging the test. The same holds for the cooling loop.
  while (!rig.jetpack->HasOverheated() && steps < 100) {
    rig.jetpack->Activate();
    ++steps;
  }
  EXPECT_EQ(steps, 50) << "1 s of firing in steps of 0.02 s";
  EXPECT_FLOAT_EQ(rig.jetpack->Heat(), 1.0f) << "the heat stays at the capacity";

  // Released and pressed again now and then: locked until the heat is back to 0, which takes 2 s
  // at half speed; a press meanwhile cools like a release.
  int cooling = 0;
  while (rig.jetpack->HasOverheated() && cooling < 200) {
    // One call in ten asks for thrust. Were such a press to heat the jetpack or pause its cooling,
    // the count would go past 100.
    if (++cooling % 10 == 0)
      rig.jetpack->Activate();
    else
      rig.jetpack->Stop();
  }
  // A full heat of 1 s falls by 0.01 in each call, which makes 100 calls, or 2 s.
  EXPECT_EQ(cooling, 100);
  EXPECT_FLOAT_EQ(rig.jetpack->Heat(), 0.0f);
  EXPECT_GT(rig.UpwardSpeedGain(&Jetpack::Activate), 0.0f) << "cold again, it fires";
}

// The limit is the finish line's height of 2 plus 3. At exactly 5 the full force still applies and
// gains 1 m/s in a step; at 5.01 the reduced force gains 0.1 m/s.
TEST(JetpackThrust, TheReducedForceOnlyStrictlyAboveTheHeightLimit) {
  const struct {
    const char* where;
    float spineY;
    float force;
  } cases[] = {{"below", kMaxY - 1.0f, kFullForce},
               {"exactly at", kMaxY, kFullForce},
               {"just above", kMaxY + 0.01f, kReducedForce}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Rig rig("", c.spineY);
    ASSERT_FLOAT_EQ(rig.jetpack->MaxY(), kMaxY);
    const float gain = rig.UpwardSpeedGain(&Jetpack::Activate);
    EXPECT_FLOAT_EQ(rig.jetpack->ForceInUse(), c.force);
    EXPECT_NEAR(gain, c.force * kStep / kMass, 1e-3f);
  }
}

// An upgrade's forward thrust lengthens only the push's forward part, of the full and the reduced
// thrust alike, and never turns it backwards.
TEST(JetpackThrust, AddedForwardThrustLengthensOnlyTheForwardPush) {
  const struct {
    const char* what;
    float added;
    float spineY;
    float force;
    float forwardScale;
  } cases[] = {{"as the data gives it", 0.0f, 0.0f, kFullForce, 1.0f},
               {"half more, full thrust", 0.5f, 0.0f, kFullForce, 1.5f},
               {"half more, reduced thrust", 0.5f, kMaxY + 1.0f, kReducedForce, 1.5f},
               {"too much taken away stops at none", -3.0f, 0.0f, kFullForce, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The direction (0, 0.6, 0.8): 60 % of the force pushes up and 80 % forward.
    Rig rig(R"(, "jetpackForceVector": [0, 3, 4])", c.spineY);
    // The amount is added to a scale that starts at 1: 0.5 gives 1.5, while -3 would give -2 and
    // is held at 0, so the push keeps its upward part and loses its forward one.
    rig.jetpack->AddForwardThrust(c.added);
    EXPECT_FLOAT_EQ(rig.jetpack->ForwardThrustScale(), c.forwardScale);
    rig.jetpack->Activate();
    rig.game.Frames(1);
    const float speedPerForce = kStep / kMass;
    EXPECT_NEAR(rig.spine->velocity().y, 0.6f * c.force * speedPerForce, 1e-3f);
    // With half more at full thrust the forward speed is 0.8 * 100 * 1.5 * 0.01 = 1.2 m/s. The
    // upward speed above stays at 0.6 m/s, which shows that the lengthened direction is not
    // normalised again.
    EXPECT_NEAR(rig.spine->velocity().z, 0.8f * c.force * c.forwardScale * speedPerForce, 1e-3f);
  }
}

// The height limit is measured from the finish line, so without one there is no limit: even at a
// height of 500 the full force applies. The jetpack says so in one log line.
TEST(JetpackThrust, WithoutAFinishLineTheThrustIsNeverReduced) {
  GameWorld game{kStep};
  game.Load(R"({"objects": [
    {"id": "spine", "name": "Spine", "position": [0, 500, 0], "components": [
      {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]},
    {"name": "Pilot", "components": [{"type": "Jetpack", "midSpine": "#spine/Rigidbody",
      "jetpackForceVector": [0, 1, 0], "jetpackForce": 100, "reducedJetpackForce": 10,
      "overheatingTimer": 1}]}]})");
  game.Frames(1);
  auto* jetpack = game.FindComponent<Jetpack>("Pilot");
  jetpack->Activate();
  EXPECT_FLOAT_EQ(jetpack->ForceInUse(), kFullForce);
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: Jetpack on Pilot: no object tagged FinishLine; the thrust is never reduced"),
            1);
}

// A vector of length 7 must still give the push of a single unit, 1 m/s in a step and not 7. The
// flames have `playOnAwake` off, so if they burn, Activate lit them.
TEST(JetpackThrust, TheDirectionIsNormalisedAndTheFlamesBurnOnlyWhileFiring) {
  Rig rig(R"(, "jetpackForceVector": [0, 0, 7], "thrustR": "#flameR/ParticleSystem",
    "thrustL": "#flameL/ParticleSystem")",
          0.0f, R"(,
  {"id": "flameR", "name": "FlameR", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"id": "flameL", "name": "FlameL", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
  auto* flameR = rig.game.FindComponent<engine::ParticleSystem>("FlameR");
  auto* flameL = rig.game.FindComponent<engine::ParticleSystem>("FlameL");
  ASSERT_NE(flameR, nullptr);
  rig.jetpack->Activate();
  rig.game.Frames(1);
  EXPECT_NEAR(rig.spine->velocity().z, kFullForce * kStep / kMass, 1e-3f);
  EXPECT_NEAR(rig.spine->velocity().y, 0.0f, 1e-6f);
  EXPECT_TRUE(flameR->isPlaying());
  EXPECT_TRUE(flameL->isPlaying());
  // No frame runs between Stop and the checks, so the flames have to go out within the call
  // itself.
  rig.jetpack->Stop();
  EXPECT_FALSE(flameR->isPlaying());
  EXPECT_FALSE(flameL->isPlaying());
}

TEST(JetpackDisplay, OverlaysAndGaugeShowTheHeat) {
  // The overlays stay clear up to half of the capacity and then rise evenly to this alpha at full
  // heat. At 0.75 the heat is halfway through that upper half, hence half of the alpha.
  const float maxAlpha = 85.0f / 255.0f;
  const struct {
    const char* heat;
    float alpha;
    float fill;
    bool overheated;
  } cases[] = {{R"(, "overheat": 0)", 0.0f, 1.0f, false},
               {R"(, "overheat": 0.5)", 0.0f, 0.5f, false},
               {R"(, "overheat": 0.75)", 0.5f * maxAlpha, 0.25f, false},
               {R"(, "overheat": 1, "hasOverheated": true)", maxAlpha, 0.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heat);
    // No cooling, so that one idle step refreshes the display at this heat.
    Rig rig(std::string(kDisplayFields) + R"(, "overheatingCooldownSpeed": 0)" + c.heat, 0.0f,
            kDisplay);
    // The display is refreshed from within Stop, so no frame is needed before reading it.
    rig.jetpack->Stop();
    const engine::Color left = rig.ImageOf("EdgeL")->color();
    const engine::Color right = rig.ImageOf("EdgeR")->color();
    EXPECT_NEAR(left.a, c.alpha, 1e-5f);
    EXPECT_NEAR(right.a, c.alpha, 1e-5f);
    // Converting the colour to a Vec3 drops the alpha and leaves red, green and blue to compare.
    EXPECT_EQ(engine::Vec3(right), engine::Vec3(1.0f, 0.5f, 0.0f)) << "only the alpha changes";
    engine::Image* gauge = rig.ImageOf("Gauge");
    EXPECT_NEAR(gauge->fillAmount(), c.fill, 1e-5f);
    EXPECT_EQ(gauge->color(), c.overheated ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    EXPECT_EQ(rig.game.Find("Danger")->activeSelf(), c.overheated);
  }
}

TEST(JetpackDisplay, TheGaugeEmptiesAtTheOverheatingStepAndFillsAsItCools) {
  Rig rig(std::string(kDisplayFields) + R"(, "overheat": 0.99)", 0.0f, kDisplay);
  rig.jetpack->Activate();
  engine::Image* gauge = rig.ImageOf("Gauge");
  // The gauge shows what is left of the capacity, 1 minus the heat, so it is empty at the moment
  // of locking. One call of cooling then brings it back to 0.01.
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
  EXPECT_TRUE(rig.game.Find("Danger")->activeSelf());
  // This has to stop the test on failure, because the next line reads the first request.
  ASSERT_EQ(engine::Haptics::Requests().size(), 1u) << "the warning haptic, once";
  EXPECT_EQ(engine::Haptics::Requests()[0].pattern, engine::HapticPattern::Warning);
  rig.jetpack->Stop();
  EXPECT_NEAR(gauge->fillAmount(), 0.01f, 1e-5f);
  EXPECT_EQ(gauge->color(), engine::Color(1, 0, 0, 1)) << "still locked";
}

// The calls leave 0.78, 0.76 and then 0.74, so the heat is below the mark long before the pop-up
// has grown. A growth once begun runs to its end, and only then does the lower heat make it
// shrink.
TEST(JetpackDisplay, TheWarningGrowsAboveThreeQuartersOfTheCapacityAndShrinksBelow) {
  // From 0.8 s of heat, cooling 0.02 s per step: above three quarters for two steps only.
  Rig rig(std::string(kDisplayFields) + R"(, "overheat": 0.8, "overheatingCooldownSpeed": 1)", 0.0f,
          kDisplay);
  engine::Node& popUp = rig.game.Find("PopUp")->node();
  rig.jetpack->Stop();
  EXPECT_EQ(rig.Played(kAlarm), 1) << "the alarm with the pop-up";
  for (int i = 0; i < 10; ++i) {
    rig.game.Frames(1);
    rig.jetpack->Stop();
  }
  EXPECT_NEAR(popUp.localScale().x, 1.0f, 1e-4f) << "grown in 0.2 s, though the heat fell";
  // Shrinking takes ten frames like growing, and the two more leave room for the step in which it
  // begins.
  for (int i = 0; i < 12; ++i) {
    rig.game.Frames(1);
    rig.jetpack->Stop();
  }
  EXPECT_NEAR(popUp.localScale().x, 0.0f, 1e-4f) << "shrunk again below three quarters";
  EXPECT_EQ(rig.Played(kAlarm), 1) << "no alarm while shrinking";
}

// The alarm belongs to the start of each growth and not to each step above the mark. In 25 frames,
// or 0.5 s, growths begin at 0, 0.2 and 0.4 s; the next would come at 0.6 s.
TEST(JetpackDisplay, WhileTheHeatStaysHighEachFinishedWarningIsFollowedByAnotherAlarm) {
  Rig rig(std::string(kDisplayFields) + R"(, "overheat": 0.9, "overheatingCooldownSpeed": 0)", 0.0f,
          kDisplay);
  for (int i = 0; i < 25; ++i) {
    rig.jetpack->Stop();
    rig.game.Frames(1);
  }
  EXPECT_EQ(rig.Played(kAlarm), 3) << "a 0.2 s pop-up tween begun at 0, 0.2 and 0.4 s";
}

TEST(JetpackDisplay, AtExactlyThreeQuartersThePopUpStaysHidden) {
  Rig rig(std::string(kDisplayFields) + R"(, "overheat": 0.75, "overheatingCooldownSpeed": 0)",
          0.0f, kDisplay);
  rig.jetpack->Stop();
  // Fifteen frames are 0.3 s, longer than the 0.2 s a growth takes, so a warning begun by mistake
  // would be plainly visible.
  rig.game.Frames(15);
  EXPECT_EQ(rig.Played(kAlarm), 0);
  EXPECT_EQ(rig.game.Find("PopUp")->node().localScale(), engine::Vec3(0.0f));
}

TEST(JetpackDisplay, TheStartSoundPlaysOnlyForThePlayersThrust) {
  for (bool isPlayer : {true, false}) {
    SCOPED_TRACE(isPlayer ? "player" : "bot");
    Rig rig(std::string(kDisplayFields) + R"(, "isPlayer": )" + (isPlayer ? "true" : "false"), 0.0f,
            kDisplay);
    rig.jetpack->Activate();
    EXPECT_EQ(rig.Played(kJetpackStart), isPlayer ? 1 : 0);
  }
}

TEST(JetpackDisplay, ABotsJetpackTouchesNothingOfTheInterface) {
  Rig rig(std::string(kDisplayFields) + R"(, "isPlayer": false, "overheat": 0.9)", 0.0f, kDisplay);
  // The heat goes from 0.9 to the lock, so the bot passes through each range in which a player's
  // jetpack would show its overlays, pop-up, alarm and haptic.
  while (!rig.jetpack->HasOverheated()) {
    rig.jetpack->Activate();
    rig.game.Frames(1);
  }
  for (int i = 0; i < 20; ++i) {
    rig.jetpack->Stop();
    rig.game.Frames(1);
  }
  // These are the values the scene loaded with. The white, full gauge and the visible danger icon
  // are themselves a sign that nothing touched them, as a player's jetpack would have coloured the
  // gauge and set the icon by the lock.
  EXPECT_EQ(rig.ImageOf("EdgeL")->color(), engine::Color(1, 0, 0, 0));
  EXPECT_EQ(rig.ImageOf("EdgeR")->color(), engine::Color(1, 0.5f, 0, 0));
  EXPECT_FLOAT_EQ(rig.ImageOf("Gauge")->fillAmount(), 1.0f);
  EXPECT_EQ(rig.ImageOf("Gauge")->color(), engine::Color(1.0f));
  EXPECT_TRUE(rig.game.Find("Danger")->activeSelf());
  EXPECT_EQ(rig.game.Find("PopUp")->node().localScale(), engine::Vec3(0.0f));
  EXPECT_TRUE(engine::Audio::Played().empty());
  EXPECT_TRUE(engine::Haptics::Requests().empty());
}

TEST(JetpackDisplay, WithoutAGaugeOnTheInterfaceThePlayersJetpackStillFlies) {
  // The scene has no canvas, overlays, pop-up or sound controller either, so the player's jetpack
  // has to fire and heat with none of them present.
  Rig rig(R"(, "isPlayer": true)");
  EXPECT_GT(rig.UpwardSpeedGain(&Jetpack::Activate), 0.0f);
  EXPECT_NEAR(rig.jetpack->Heat(), 0.02f, 1e-6f);
}

TEST(JetpackReport, ThePlayersJetpackReportsItsHighestHeatAndWhetherItOverheated) {
  for (bool isPlayer : {true, false}) {
    SCOPED_TRACE(isPlayer ? "player" : "bot");
    Rig rig(std::string(R"(, "overheat": 0.9, "isPlayer": )") + (isPlayer ? "true" : "false"));
    // Five steps take the heat from 0.9 to the capacity, and the sixth makes up for any rounding.
    // The cooling that follows brings the heat down again, so the report must give the highest
    // heat and not the present one.
    for (int i = 0; i < 6; ++i) rig.jetpack->Activate();
    for (int i = 0; i < 10; ++i) rig.jetpack->Stop();
    engine::Report report;
    rig.jetpack->WriteReport(report);
    const auto game = report.sections().find("game");
    if (!isPlayer) {
      EXPECT_EQ(game, report.sections().end()) << "only the player's jetpack reports";
      continue;
    }
    // The section has to exist before its entries are read, as `game` would otherwise be the end
    // iterator.
    ASSERT_NE(game, report.sections().end());
    EXPECT_NEAR(std::get<double>(game->second.at("jetpackHighestHeat")), 1.0, 1e-6);
    EXPECT_TRUE(std::get<bool>(game->second.at("jetpackOverheated")));
  }
}

}  // namespace
}  // namespace game::test
