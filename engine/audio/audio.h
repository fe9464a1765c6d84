#pragma once
// What the game and the program use of sound: clips, sound sources and the mixer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"

namespace engine {

class AudioClip;
class AudioBackend;

/// One sound that was started, as the mixer keeps track of it (the silent back end keeps the
/// same record, so tests read what would have been heard).
struct PlayRecord {
  uint64_t voice = 0;
  std::string clip;     ///< the clip's reference, e.g. "clip:sounds/hit.wav"
  std::string object;   ///< name of the source's object ("" for sounds started by code)
  float volume = 1.0f;  ///< at the start
  float pitch = 1.0f;   ///< at the start
  bool loop = false;
  double startTime = 0.0;  ///< real time since start-up, seconds
  double duration = 0.0;   ///< clip length / pitch, seconds (for one pass when looping)
  double stopTime = -1.0;  ///< real time it ended (by itself or stopped); -1 while it plays
};

/// The sound mixer: starts and stops sounds on the back end (OpenAL Soft, or silent) and keeps
/// a record of every sound. Times are the engine's real time. Until Open is called the mixer is
/// silent.
class Audio {
 public:
  /// Opens the OpenAL device, or the silent back end when `headless` or when no device opens
  /// (said in one log line). Returns the back end's name.
  static std::string Open(bool headless);
  /// Closes the back end (stopping every sound); the mixer is silent afterwards.
  static void Close();
  /// "openal" or "silent".
  static std::string BackendName();
  static bool IsSilent();

  /// Starts `clip`; returns the sound's voice (never 0).
  static uint64_t Play(const AudioClip& clip, float volume, float pitch, bool loop,
                       const std::string& object = "");
  static void Stop(uint64_t voice);
  static bool IsPlaying(uint64_t voice);
  static void SetVolume(uint64_t voice, float volume);
  static void SetPitch(uint64_t voice, float pitch);
  static void SetLoop(uint64_t voice, bool loop);
  /// Ends the sounds whose time is over (called each frame by the audio module).
  static void Update();

  /// The records Played keeps at least: the newest ones, older ones are let go.
  static constexpr size_t kPlayedKept = 2048;
  /// The sounds started since the last ClearPlayed, in order: the newest kPlayedKept of them
  /// at least, fewer than twice that many.
  static const std::vector<PlayRecord>& Played();
  /// How many sounds started since the last ClearPlayed, the ones let go among them.
  static size_t PlayedCount();
  static void ClearPlayed();
  /// Sounds playing now.
  static int PlayingCount();
};

}  // namespace engine
