/*
 * Tests sound from the bytes of a WAV file to the output of a device. WAV files are built in
 * memory, whole or broken in one respect, to check the parser and its messages. The fixture then
 * runs the audio module headless: each Play on a source adds a record to a list held by Audio, and
 * the tests read back its volume, pitch, start and stop as the world's time advances. That list is
 * shared by the whole process, so it is cleared before each of those tests. The last tests open
 * the OpenAL back end on a device that writes to a file, and read the file once the device is
 * closed.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/render/render_module.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// A WAV file in memory: the format chunk can be changed field by field to make broken files.
struct WavSpec {
  // Format 1 is plain PCM. The defaults make a valid file: 800 mono frames of 16 bits are 1600
  // bytes, and at 8000 Hz they last 0.1 s.
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  uint32_t frames = 800;
  bool withFormat = true;
  bool withData = true;
  int32_t dataSizeExtra = 0;  // lie about the data chunk's size
};

// RIFF numbers are little-endian. Writing them byte by byte with shifts gives the same file
// whatever the byte order of the machine.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Builds the body first, because the RIFF header in front of it needs its size. With the default
// spec the headers take 44 bytes and the file 1644. Keep the data size even: RIFF wants a pad byte
// after an odd chunk, and none is written here.
std::string MakeWav(const WavSpec& w) {
  std::string body = "WAVE";
  if (w.withFormat) {
    body += "fmt ";
    // The PCM format chunk holds 16 bytes: the six fields below take 2, 2, 4, 4, 2 and 2.
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second, then bytes per frame. Both multiply before dividing by 8; 16-bit stereo at
    // 22050 Hz gives 88200 and 4.
    Put32(body, w.rate * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
  }
  if (w.withData) {
    const uint32_t size = w.frames * w.channels * w.bits / 8;
    body += "data";
    // Only the declared size takes the extra; the samples written below keep their true length, so
    // a positive extra promises bytes that are not there.
    Put32(body, size + static_cast<uint32_t>(w.dataSizeExtra));
    // Zeros will do as samples, since the tests using these files look at the format and length
    // and not at the sound.
    body += std::string(size, '\0');
  }
  std::string file = "RIFF";
  // The RIFF size counts everything after itself, including the "WAVE" tag: 1636 for the default
  // file of 1644 bytes.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module->RegisterTypes();
    RegisterRenderTypes();  // the sample scene is drawn as well
    RunOptions options;
    options.headless = true;
    module->Start(world.engine(), options);
    // Records left by an earlier test would shift the positions and counts the tests rely on, such
    // as Played()[0].
    Audio::ClearPlayed();
  }
  void TearDown() override { module->Stop(world.engine()); }

  AudioClip* Clip(const std::string& path) {
    std::string error;
    // A missing clip is reported but still returned as null: ASSERT_NE cannot be used here, as it
    // returns without a value.
    AudioClip* clip = Assets::Get<AudioClip>(path, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  }
  AudioSource* Source(const std::string& name) {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }

  TestWorld world{0.01};
  // Declared after the world, so it is destroyed before the world it was started on.
  std::unique_ptr<EngineModule> module = CreateAudioModule();
};

TEST_F(AudioTest, WavFilesReadTheirFormatAndLength) {
  struct Case {
    uint16_t channels, bits;
    uint32_t rate, frames;
  };
  // The rows cover both channel counts and both sample sizes. In the third, 5512 frames at 11025
  // Hz last 0.49995 s, so a length rounded to half a second would fail the tight tolerance below.
  for (const Case c : {Case{1, 16, 8000, 800}, Case{2, 16, 22050, 22050}, Case{1, 8, 11025, 5512},
                       Case{2, 8, 44100, 4410}}) {
    WavSpec w;
    w.channels = c.channels;
    w.bits = c.bits;
    w.rate = c.rate;
    w.frames = c.frames;
    std::string error;
    auto clip = AudioClip::FromWav(MakeWav(w), "made.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->bitsPerSample(), c.bits);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_NEAR(clip->length(), static_cast<double>(c.frames) / c.rate, 1e-9);
  }
}

TEST_F(AudioTest, BrokenWavFilesGiveAClearError) {
  // Starts from a valid spec and changes one thing, so each file has a single reason to be
  // refused.
  auto with = [](auto change) {
    WavSpec w;
    change(w);
    return MakeWav(w);
  };
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // The two truncated rows differ. Cutting the file to 60 bytes leaves 16 of the 1600 sample bytes
  // after the 44 of headers; the row after it keeps the file whole but declares 2600 bytes where
  // 1600 follow.
  const std::vector<Case> cases = {
      {"not a sound at all", "not a WAV file"},
      {MakeWav({}).substr(0, 60), "truncated \"data\" chunk"},
      {with([](WavSpec& w) { w.dataSizeExtra = 1000; }), "truncated \"data\" chunk"},
      {with([](WavSpec& w) { w.format = 3; }), "unsupported sample format 3"},
      {with([](WavSpec& w) { w.bits = 24; }), "unsupported sample size 24 bits"},
      {with([](WavSpec& w) { w.channels = 6; }), "unsupported channel count 6"},
      {with([](WavSpec& w) { w.rate = 0; }), "bad sample rate 0"},
      {with([](WavSpec& w) { w.withData = false; }), "no sample data"},
      {with([](WavSpec& w) { w.withFormat = false; }), "sample data before the format chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(c.bytes, "sounds/broken.wav", error), nullptr) << c.reason;
    EXPECT_NE(error.find("sounds/broken.wav"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(AudioTest, AMissingClipInSceneDataFailsTheLoadNamingTheFile) {
  // No frame is run and nothing is played: the clip has to be resolved during the load, and the
  // error must give both the file and the object that asked for it.
  const std::string error = world.LoadError(R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "clip:sounds/nowhere.wav"}]}
  ]})");
  EXPECT_NE(error.find("sounds/nowhere.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("Speaker"), std::string::npos) << error;
}

TEST_F(AudioTest, TheSilentBackEndRecordsVolumePitchAndLength) {
  EXPECT_TRUE(Audio::IsSilent());
  AudioClip* clip = Clip("sounds/explosion.wav");
  AudioSource* source = Source("Boom");
  source->SetClip(clip);
  source->SetVolume(0.4f);
  source->SetPitch(2.0f);
  world.Frames(3);
  // Read just before Play, with no frame between, so the record's start time must equal it
  // exactly.
  const double start = world.engine().realTime();
  source->Play();

  ASSERT_EQ(Audio::Played().size(), 1u);
  // This is a copy, so it keeps the values from the start of the sound. The stop time set later
  // has to be read from Played() again.
  const PlayRecord r = Audio::Played()[0];
  EXPECT_EQ(r.clip, "clip:sounds/explosion.wav");
  EXPECT_EQ(r.object, "Boom");
  EXPECT_FLOAT_EQ(r.volume, 0.4f);
  EXPECT_FLOAT_EQ(r.pitch, 2.0f);
  EXPECT_DOUBLE_EQ(r.startTime, start);
  // A pitch of 2 plays the clip twice as fast, so it lasts half its length. The negative stop time
  // checked below marks a sound that has not ended.
  EXPECT_NEAR(r.duration, clip->length() / 2.0, 1e-9);
  EXPECT_LT(r.stopTime, 0.0);

  // Sounds run on real time: freezing the game does not hold them.
  world.engine().SetTimeScale(0.0f);
  // Stops 0.05 s short of the end, then goes 0.05 s past it. The recorded stop is the exact end of
  // the sound, not the time of the frame that noticed it.
  world.RunFor(r.duration - 0.05);
  EXPECT_TRUE(source->isPlaying());
  world.RunFor(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(Audio::Played()[0].stopTime, start + r.duration, 1e-9);
}

TEST_F(AudioTest, TwoSoundsPlayAtOnceAndEachEndsOnItsOwnTime) {
  AudioSource* shortOne = Source("Click");
  AudioSource* longOne = Source("Music");
  shortOne->SetClip(Clip("sounds/click.wav"));
  longOne->SetClip(Clip("sounds/music_loop.wav"));
  shortOne->Play();
  longOne->Play();
  EXPECT_EQ(Audio::PlayingCount(), 2);
  EXPECT_TRUE(shortOne->isPlaying());
  EXPECT_TRUE(longOne->isPlaying());
  // Neither source loops, so half a second has to outlast the click while staying within a single
  // pass of the music.
  world.RunFor(0.5);
  EXPECT_FALSE(shortOne->isPlaying());
  EXPECT_TRUE(longOne->isPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 1);
}

TEST_F(AudioTest, PlayingAgainRestartsAndStopEndsTheSound) {
  AudioSource* source = Source("Hit");
  source->SetClip(Clip("sounds/hit.wav"));
  source->Play();
  world.Frames(2);
  source->Play();
  ASSERT_EQ(Audio::Played().size(), 2u);
  // Playing again closes the first record at the current time and opens a second; the source does
  // not sound twice at once.
  EXPECT_DOUBLE_EQ(Audio::Played()[0].stopTime, world.engine().realTime());
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 0);
}

// A long session plays sounds without end; what it keeps of them stays bounded, the newest kept,
// and the count of every sound played still adds up.
TEST_F(AudioTest, ALongSessionKeepsOnlyTheNewestPlayRecords) {
  AudioSource* source = Source("Hit");
  source->SetClip(Clip("sounds/hit.wav"));
  // Enough plays to pass the limit several times. If the limit were 100, this would be 305 plays,
  // with between 100 and 199 records left: the list may grow past the limit before older records
  // are dropped, but must not reach twice its size.
  const size_t plays = 3 * Audio::kPlayedKept + 5;
  for (size_t i = 0; i < plays; ++i) source->Play();
  EXPECT_EQ(Audio::PlayedCount(), plays);
  EXPECT_GE(Audio::Played().size(), Audio::kPlayedKept);
  EXPECT_LT(Audio::Played().size(), 2 * Audio::kPlayedKept);
  EXPECT_TRUE(source->isPlaying()) << "the newest sound still plays after older records went";
  EXPECT_EQ(Audio::Played().back().stopTime, -1.0) << "the newest record is the one playing";
  // Dropping old records moves the others to new positions, so a source cannot find its record by
  // the index it had when the sound began.
  source->Stop();
  EXPECT_GE(Audio::Played().back().stopTime, 0.0) << "stopping still reaches its record";
  Audio::ClearPlayed();
  EXPECT_EQ(Audio::PlayedCount(), 0u);
}

TEST_F(AudioTest, ALoopingSoundPlaysUntilItsObjectIsDestroyed) {
  AudioSource* source = Source("Jetpack");
  source->SetClip(Clip("sounds/jetpack_loop.wav"));
  source->SetLoop(true);
  source->Play();
  // Three and a half passes of the clip, so a sound that failed to repeat would have ended long
  // before.
  world.RunFor(3.5);  // the clip is 1 s long
  EXPECT_TRUE(source->isPlaying());
  Destroy(source->gameObject());
  // One frame lets the destruction take effect before the sound is checked.
  world.Frames(1);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  EXPECT_GE(Audio::Played()[0].stopTime, 3.5);
}

// Removes its object as soon as it is made, as a second music player does.
class RemoveAtOnce : public Component {
 public:
  static void Describe(TypeBuilder<RemoveAtOnce>&) {}
  // Runs while the scene is being loaded. The scene data lists this component ahead of the
  // AudioSource, so the object is already marked for removal when playOnAwake would start its
  // sound.
  void Awake() override { Destroy(gameObject()); }
};

TEST_F(AudioTest, AnObjectRemovedAsItIsMadeNeverStartsItsSound) {
  // The type must be known by this name before the scene that uses it is loaded.
  Registry::Get().Register<RemoveAtOnce>("RemoveAtOnce");
  world.Load(R"({"objects": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": "clip:sounds/music_loop.wav", "loop": true, "playOnAwake": true}]},
    {"name": "Second Music", "components": [{"type": "RemoveAtOnce"},
      {"type": "AudioSource", "clip": "clip:sounds/music_loop.wav", "loop": true, "playOnAwake": true}]}
  ]})");
  world.Frames(2);
  ASSERT_EQ(Audio::Played().size(), 1u);
  EXPECT_EQ(Audio::Played()[0].object, "Music");
  EXPECT_EQ(Audio::PlayingCount(), 1);
}

TEST_F(AudioTest, TheSampleScenePlaysMusicAndAGemSound) {
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadFile(SourcePath("assets/samples/audio_sound.json"), error)) << error;
  // Both sounds start during the load, before any frame, and the music has to be recorded first.
  ASSERT_EQ(Audio::Played().size(), 2u);
  const PlayRecord music = Audio::Played()[0];
  const PlayRecord gem = Audio::Played()[1];
  EXPECT_EQ(music.clip, "clip:sounds/music_loop.wav");
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_EQ(gem.clip, "clip:sounds/collect_gem.wav");
  EXPECT_FLOAT_EQ(gem.pitch, 1.25f);
  world.RunFor(1.0);
  EXPECT_EQ(Audio::PlayingCount(), 1);  // the gem sound ended, the music goes on
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// OpenAL Soft's wave-file writer stands in for a sound card: what the mixer hands to OpenAL
// comes out in a file. Plays `clip` as `play` says on that device, then closes it; the bytes
// written, or nothing when the writer does not open.
std::optional<std::string> DeviceOutput(TestWorld& world,
                                        const std::function<void(AudioClip&)>& play) {
  const std::string out = world.tempDir() + "/device.wav";
  const std::string conf = world.tempDir() + "/alsoft.conf";
  {
    // The inner block closes the file, so the settings are on disk before OpenAL is opened and
    // reads them.
    std::ofstream c(conf);
    c << "drivers = wave\n[wave]\nfile = " << out << "\n";
  }
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  // Open returns the name of the back end it got. Any other name gives an empty result, which the
  // tests turn into a skip rather than a failure.
  if (Audio::Open(false) != "openal") return std::nullopt;
  std::string error;
  AudioClip* clip = Assets::Get<AudioClip>("sounds/alarm.wav", error);
  EXPECT_NE(clip, nullptr) << error;
  if (clip) play(*clip);
  // The device must be closed before the file is read, so that the writer has finished it.
  Audio::Close();
  std::ifstream in(out, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes past the wave file's header that are not silence.
long Sounding(const std::string& bytes) {
  // Leaves out the first 100 bytes, well past a plain 44-byte header, so header fields are not
  // counted as sound. It counts bytes, not samples: a 16-bit sample of 256 adds one, not two.
  if (bytes.size() <= 100) return 0;
  return static_cast<long>(
      std::count_if(bytes.begin() + 100, bytes.end(), [](char b) { return b != 0; }));
}

TEST(OpenAlBackEnd, MixesAPlayingClipIntoTheDevice) {
  TestWorld world;
  const auto bytes = DeviceOutput(world, [](AudioClip& clip) {
    const uint64_t voice = Audio::Play(clip, 1.0f, 1.0f, true);
    // Real time has to pass here: OpenAL Soft mixes on its own thread, and no world frames are
    // run.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Audio::Stop(voice);
  });
  // GTEST_SKIP returns from the test, so the empty result is not dereferenced below.
  if (!bytes) GTEST_SKIP() << "OpenAL Soft's wave writer did not open";
  ASSERT_GT(bytes->size(), 1000u);
  EXPECT_GT(Sounding(*bytes), 0) << "the device got only silence";
}

// A stopped sound's source plays the next sound: stopped at once, the first sound leaves the
// device all but silent, so what is heard is the second, on the source the first left.
TEST(OpenAlBackEnd, AStoppedSoundsSourcePlaysTheNextSound) {
  TestWorld world;
  const auto bytes = DeviceOutput(world, [](AudioClip& clip) {
    Audio::Stop(Audio::Play(clip, 1.0f, 1.0f, true));
    const uint64_t voice = Audio::Play(clip, 1.0f, 1.0f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Audio::Stop(voice);
  });
  if (!bytes) GTEST_SKIP() << "OpenAL Soft's wave writer did not open";
  ASSERT_GT(bytes->size(), 1000u);
  // Any non-zero byte would not be enough, as the first sound may leave a few. More than a quarter
  // of the file must sound: over 25,000 bytes in a file of 100,000.
  EXPECT_GT(Sounding(*bytes), static_cast<long>(bytes->size() / 4))
      << "the second sound was not heard";
}

}  // namespace
}  // namespace engine::test
