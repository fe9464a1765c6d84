#pragma once
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

/// Plays the game's sound effects, one operation per kind of event. Each sound is a fresh copy of
/// the sound-player template, removed 2 s of game time later. While the player has switched sound
/// effects off ("SFXAllowed" not 1) no operation plays anything.
class SFXController : public engine::Component {
 public:
  static inline engine::Single<SFXController> instance;
  static void Describe(engine::TypeBuilder<SFXController>& t);
  ~SFXController() override;

  /// Publishes the instance and reads the switch from stored settings.
  void Awake() override;

  /// True while sound effects are on.
  bool AreSFXAllowed() const { return sfxAllowed; }
  /// Flips the switch, stores it (1 on, 0 off) and returns the new value.
  bool ToggleSFX();
  /// The general sound; repeated without another sound between, its pitch climbs.
  void SFX();
  void Win();
  void Fail();
  void Cannon();
  void Hit();
  void Collect();
  void Explosion();
  /// The overheating alarm, at most once per `alarmCooldown` seconds of real time.
  void Alarm();
  /// The jetpack's start sound, once per thrust (until JetpackStopped); with
  /// `jetpackSoundLoops` it loops for as long as the thrust lasts.
  void JetpackStart();
  /// The jetpack did not thrust this physics step: the next thrust plays its start sound, and a
  /// looping jetpack sound stops.
  void JetpackStopped();

 private:
  /// The sound player made for the clip (null when none could be made).
  engine::GameObject* PlaySound(engine::AudioClip* clip, float volume, bool doDestroy,
                                bool loop = false);
  void SetupPitch(engine::AudioSource& s);

  bool sfxAllowed = true;
  std::string sfxAllowedKey = "SFXAllowed";
  engine::AudioClip* sfx = nullptr;
  float sfxVolume = 0.0f;
  engine::AudioClip* win = nullptr;
  float winVolume = 0.0f;
  engine::AudioClip* fail = nullptr;
  float failVolume = 0.0f;
  engine::AudioClip* hit = nullptr;
  float hitVolume = 0.0f;
  engine::AudioClip* collect = nullptr;
  float collectVolume = 0.0f;
  engine::AudioClip* explosion = nullptr;
  float explosionVolume = 0.0f;
  engine::AudioClip* cannon = nullptr;
  float cannonVolume = 0.0f;
  engine::AudioClip* alarm = nullptr;
  float alarmVolume = 0.0f;
  float alarmCooldown = 0.0f;
  float alarmPlayedTime = 0.0f;
  engine::AudioClip* jetpackStart = nullptr;
  float jetpackStartVolume = 0.0f;
  bool jetpackActive = false;
  bool jetpackSoundLoops = false;
  engine::Prefab* sfxPlayerTemplate = nullptr;
  float pitchIncrement = 0.0f;
  bool increasePitch = false;
  float pitchUsed = 1.0f;

  bool warnedNoPlayer_ = false;
  engine::Weak<engine::GameObject> jetpackSoundPlayer_;
};

}  // namespace game
