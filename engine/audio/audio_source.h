#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Plays one clip at a time on its object. A sound that does not loop stops by itself after
/// clip length / pitch seconds of real time (sounds go on while game time is frozen). Destroying
/// or disabling the source stops its sound; with playOnAwake it starts each time it is enabled.
class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts the clip from its beginning (restarts it when it already plays). Without a clip
  /// nothing plays.
  void Play();
  void Stop();
  /// True while the current sound plays.
  bool isPlaying() const;

  AudioClip* clip() const { return clip_; }
  float volume() const { return volume_; }
  float pitch() const { return pitch_; }
  bool loop() const { return loop_; }
  bool playOnAwake() const { return playOnAwake_; }
  /// A new clip stops the sound that plays.
  void SetClip(AudioClip* clip);
  /// 0 (silent) to 1 (full); values outside are clamped. Applies to the playing sound too.
  void SetVolume(float volume);
  /// Speed and pitch factor, > 0 (values at or below 0 are taken as 0.01). Applies at once.
  void SetPitch(float pitch);
  void SetLoop(bool loop);
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

 private:
  AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  uint64_t voice_ = 0;  // the sound that plays, in Audio; 0 none
};

}  // namespace engine
