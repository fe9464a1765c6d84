// Sound effects: the switch, the pitch climb, the alarm's cooldown, the jetpack's start sound,
// the sound objects' removal, and the music that survives scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/storage/settings_store.h"
#include "game/services/music_player.h"
#include "game/services/sfx_controller.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Audio;
using engine::SettingsStore;

// The tests' expected numbers come from here: pitch steps of 0.1, an alarm cooldown of 2 s, and
// volumes of 0.5 and 0.7 that stand out from the other sounds' 1.
const char* kSoundScene = R"({"objects": [{"name": "Sound", "components": [{"type": "SFXController",
  "sfxPlayerTemplate": "tpl:test/sfx-player", "pitchIncrement": 0.1, "alarmCooldown": 2,
  "sfx": "clip:sounds/click.wav", "sfxVolume": 0.5, "win": "clip:sounds/win.wav", "winVolume": 1,
  "fail": "clip:sounds/fail.wav", "failVolume": 1, "hit": "clip:sounds/hit.wav", "hitVolume": 1,
  "collect": "clip:sounds/collect_gem.wav", "collectVolume": 0.7,
  "explosion": "clip:sounds/explosion.wav", "explosionVolume": 1,
  "cannon": "clip:sounds/cannon.wav", "cannonVolume": 1, "alarm": "clip:sounds/alarm.wav",
  "alarmVolume": 1, "jetpackStart": "clip:sounds/jetpack_start.wav", "jetpackStartVolume": 1}]}]})";

// Adds the template that the scene names as tpl:test/sfx-player; PutTemplate supplies the prefix.
// The object's name matters too, as SoundObjects counts by it.
void PutSoundPlayer(GameWorld& game) {
  game.PutTemplate("test/sfx-player",
                   R"({"object": {"name": "SfxPlayer", "components": [{"type": "AudioSource"}]}})");
}

// The template goes in before the scene that refers to it. Clearing the record after the first
// frame lets the tests count from zero. The result can be null, since the check here does not stop
// the caller.
SFXController* OpenSound(GameWorld& game) {
  PutSoundPlayer(game);
  game.Load(kSoundScene);
  game.Frames(1);
  Audio::ClearPlayed();
  EXPECT_NE(SFXController::instance, nullptr);
  return SFXController::instance;
}

// Each test gets its own world. Open is called by the tests instead of from SetUp, so that the
// looping test can load a changed scene.
class SoundTest : public ::testing::Test {
 protected:
  void Open() {
    sfx = OpenSound(game);
    ASSERT_NE(sfx, nullptr);
  }
  // The pitches of the recorded sounds in the order they were played.
  std::vector<float> Pitches() {
    std::vector<float> p;
    for (const engine::PlayRecord& r : Audio::Played()) p.push_back(r.pitch);
    return p;
  }
  // Counts the live sound objects by the template's object name. The engine's list can hold null
  // entries, so the pointer is tested first.
  int SoundObjects() {
    int n = 0;
    for (engine::GameObject* o : game.engine().objects()) n += o && o->name() == "SfxPlayer";
    return n;
  }

  GameWorld game;
  SFXController* sfx = nullptr;
};

// Runs through all nine operations. Each must play exactly one clip, so the record is cleared
// before every call.
TEST_F(SoundTest, EachOperationPlaysItsClipAtItsVolume) {
  Open();
  const struct {
    void (SFXController::*play)();
    const char* clip;
    float volume;
  } cases[] = {{&SFXController::SFX, "clip:sounds/click.wav", 0.5f},
               {&SFXController::Win, "clip:sounds/win.wav", 1.0f},
               {&SFXController::Fail, "clip:sounds/fail.wav", 1.0f},
               {&SFXController::Hit, "clip:sounds/hit.wav", 1.0f},
               {&SFXController::Collect, "clip:sounds/collect_gem.wav", 0.7f},
               {&SFXController::Explosion, "clip:sounds/explosion.wav", 1.0f},
               {&SFXController::Cannon, "clip:sounds/cannon.wav", 1.0f},
               {&SFXController::Alarm, "clip:sounds/alarm.wav", 1.0f},
               {&SFXController::JetpackStart, "clip:sounds/jetpack_start.wav", 1.0f}};
  game.RunFor(2.5);  // the first alarm needs its cooldown since start-up
  for (const auto& c : cases) {
    Audio::ClearPlayed();
    // Through std::invoke: g++ 12's type check miscompiles `(member->*pointer)()` on a member
    // of the fixture and stops the sanitizer build on a pointer that is not the controller's.
    std::invoke(c.play, sfx);
    ASSERT_EQ(Audio::Played().size(), 1u) << c.clip;
    EXPECT_EQ(Audio::Played()[0].clip, c.clip);
    EXPECT_FLOAT_EQ(Audio::Played()[0].volume, c.volume) << c.clip;
  }
}

// Three general sounds climb 1.0, 1.1, 1.2. Collect plays at the normal 1.0 and resets the climb,
// so the next two start over at 1.0 and 1.1.
TEST_F(SoundTest, TheGeneralSoundClimbsInPitchUntilAnotherSoundPlays) {
  Open();
  sfx->SFX();
  sfx->SFX();
  sfx->SFX();
  sfx->Collect();
  sfx->SFX();
  sfx->SFX();
  const std::vector<float> p = Pitches();
  ASSERT_EQ(p.size(), 6u);
  const float expected[] = {1.0f, 1.1f, 1.2f, 1.0f, 1.0f, 1.1f};
  for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], expected[i], 1e-5f) << i;
}

// The first alarm comes 2.5 s after start-up and plays. The second, 1.0 s later, falls within the
// 2 s cooldown and is dropped.
TEST_F(SoundTest, AlarmsCloserThanTheCooldownPlayOnce) {
  Open();
  engine::Time::SetTimeScale(0.0f);  // the cooldown counts real time, also while time is frozen
  game.RunFor(2.5);
  sfx->Alarm();
  game.RunFor(1.0);
  sfx->Alarm();
  EXPECT_EQ(Audio::Played().size(), 1u);
  // Now 2.1 s have passed since the alarm that played but only 1.1 s since the dropped one, so
  // this also shows that a dropped alarm does not restart the cooldown.
  game.RunFor(1.1);
  sfx->Alarm();
  EXPECT_EQ(Audio::Played().size(), 2u);
}

// Open runs a single frame, about 0.017 s, so the cooldown that counts from start-up is still
// running.
TEST_F(SoundTest, TheFirstAlarmWaitsForTheCooldownSinceStartUp) {
  Open();
  sfx->Alarm();
  EXPECT_EQ(Audio::Played().size(), 0u) << "less than 2 s since start-up";
}

// The start sound is asked for at every step of a thrust, here 50 times, and must play on the
// first only. JetpackStopped is what arms it again.
TEST_F(SoundTest, TheJetpackStartSoundPlaysOncePerThrust) {
  Open();
  for (int step = 0; step < 50; ++step) sfx->JetpackStart();
  EXPECT_EQ(Audio::Played().size(), 1u);
  sfx->JetpackStopped();
  sfx->JetpackStart();
  sfx->JetpackStart();
  EXPECT_EQ(Audio::Played().size(), 2u);
}

// Set to loop, the jetpack's sound lasts exactly as long as the thrust: it does not end after
// one pass, nor play on after the jetpack stops.
TEST_F(SoundTest, ALoopingJetpackSoundLastsAsLongAsTheThrust) {
  // Open is not used because the scene text must change before it is loaded: the loop setting is
  // added right after the jetpack's volume.
  PutSoundPlayer(game);
  std::string scene = kSoundScene;
  const std::string volume = "\"jetpackStartVolume\": 1";
  scene.replace(scene.find(volume), volume.size(), volume + ", \"jetpackSoundLoops\": true");
  game.Load(scene);
  game.Frames(1);
  sfx = SFXController::instance;
  Audio::ClearPlayed();
  // 200 frames of 1/60 s make about 3.3 s, which is also past the two seconds after which other
  // sound objects are removed. A looping sound must outlive that limit.
  for (int step = 0; step < 200; ++step) {
    sfx->JetpackStart();
    game.Frames(1);
  }
  ASSERT_EQ(Audio::Played().size(), 1u);
  // Kept as a copy, because the record list grows when the next thrust plays and a reference into
  // it could then dangle.
  const engine::PlayRecord first = Audio::Played()[0];
  EXPECT_TRUE(first.loop);
  EXPECT_TRUE(Audio::IsPlaying(first.voice)) << "still on after more than 3 s of thrust";
  sfx->JetpackStopped();
  game.Frames(1);
  EXPECT_FALSE(Audio::IsPlaying(first.voice));
  // Stopping removes the sound's object as well as silencing its voice.
  EXPECT_EQ(SoundObjects(), 0);
  sfx->JetpackStart();
  EXPECT_EQ(Audio::Played().size(), 2u) << "the next thrust starts it again";
}

// The removal counts scaled time: 3 s at scale 0 add nothing, and then 2.1 s at scale 1 pass the
// limit.
TEST_F(SoundTest, SoundObjectsGoAfterTwoSecondsOfGameTime) {
  Open();
  sfx->Win();
  sfx->Hit();
  EXPECT_EQ(SoundObjects(), 2);
  engine::Time::SetTimeScale(0.0f);
  game.RunFor(3.0);
  EXPECT_EQ(SoundObjects(), 2) << "frozen time keeps them";
  engine::Time::SetTimeScale(1.0f);
  game.RunFor(2.1);
  EXPECT_EQ(SoundObjects(), 0);
}

// As with haptics, a missing setting or exactly 1 means on, and a stored 2 reads as off.
TEST(SoundSwitch, NothingPlaysWhileSwitchedOff) {
  const struct {
    bool store;
    int stored;
    bool allowed;
  } settings[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 2, false}};
  for (const auto& s : settings) {
    GameWorld game;
    if (s.store) SettingsStore::Current().SetInt("SFXAllowed", s.stored);
    SFXController* sfx = OpenSound(game);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->AreSFXAllowed(), s.allowed) << s.stored;
    // Gets past the alarm's start-up cooldown; without it the allowed cases would record eight
    // sounds instead of nine.
    game.RunFor(2.5);
    sfx->SFX();
    sfx->Win();
    sfx->Fail();
    sfx->Hit();
    sfx->Collect();
    sfx->Explosion();
    sfx->Cannon();
    sfx->Alarm();
    sfx->JetpackStart();
    EXPECT_EQ(Audio::Played().size(), s.allowed ? 9u : 0u) << s.stored;
  }
}

// Loads through the build list instead of OpenSound, whose scene text cannot be reloaded. The
// template is still put in first.
TEST(SoundSwitch, SurvivesTheReloadOfTheScene) {
  GameWorld game;
  PutSoundPlayer(game);
  game.LoadBuildList({game.WriteScene("sound", kSoundScene)});
  game.Frames(1);
  EXPECT_FALSE(SFXController::instance->ToggleSFX());
  EXPECT_EQ(SettingsStore::Current().GetInt("SFXAllowed", -1), 0);
  game.engine().LoadScene(0);
  game.Frames(2);
  EXPECT_FALSE(SFXController::instance->AreSFXAllowed());
  EXPECT_TRUE(SFXController::instance->ToggleSFX());
  EXPECT_EQ(SettingsStore::Current().GetInt("SFXAllowed", -1), 1);
}

// Both scenes hold a Music object, so each load brings a second player that must give way to the
// first. The same instance, one object and one play record together show that the original was
// neither replaced nor restarted.
TEST(Music, PlaysOnAcrossSceneLoads) {
  GameWorld game;
  const char* scene = R"({"objects": [{"name": "Music", "components": [{"type": "MusicPlayer"},
    {"type": "AudioSource", "clip": "clip:sounds/music_loop.wav", "loop": true, "playOnAwake": true}]}]})";
  game.LoadBuildList({game.WriteScene("a", scene), game.WriteScene("b", scene)});
  game.Frames(1);
  MusicPlayer* first = MusicPlayer::instance;
  ASSERT_NE(first, nullptr);
  game.engine().LoadScene(1);
  game.Frames(2);
  game.engine().LoadScene(0);
  game.Frames(2);
  EXPECT_EQ(MusicPlayer::instance, first);
  int players = 0;
  for (engine::GameObject* o : game.engine().objects()) players += o && o->name() == "Music";
  EXPECT_EQ(players, 1);
  EXPECT_EQ(Audio::Played().size(), 1u) << "the music started once and was not restarted";
  EXPECT_EQ(Audio::PlayingCount(), 1);
}

}  // namespace
}  // namespace game::test
