/*
 * Plays the game's sound effects, each on a fresh object made from sfxPlayerTemplate. The public
 * sound methods test sfxAllowed and then call PlaySound, which does not test it, so a new effect
 * needs its own check. One-shot objects are destroyed after a delay, while a looping jetpack sound
 * is remembered until JetpackStopped removes it. Awake must run before any sound is asked for, as
 * it publishes the instance and loads the on/off setting.
 */
#include "game/services/sfx_controller.h"

#include "engine/core/core.h"
#include "engine/storage/storage.h"

namespace game {

void SFXController::Describe(engine::TypeBuilder<SFXController>& t) {
  t.Field("sfxAllowed", &SFXController::sfxAllowed)
      .State()
      .Field("sfxAllowedKey", &SFXController::sfxAllowedKey)
      .Field("sfx", &SFXController::sfx)
      .Field("sfxVolume", &SFXController::sfxVolume)
      .Between(0, 1)
      .Field("win", &SFXController::win)
      .Field("winVolume", &SFXController::winVolume)
      .Between(0, 1)
      .Field("fail", &SFXController::fail)
      .Field("failVolume", &SFXController::failVolume)
      .Between(0, 1)
      .Field("hit", &SFXController::hit)
      .Field("hitVolume", &SFXController::hitVolume)
      .Between(0, 1)
      .Field("collect", &SFXController::collect)
      .Field("collectVolume", &SFXController::collectVolume)
      .Between(0, 1)
      .Field("explosion", &SFXController::explosion)
      .Field("explosionVolume", &SFXController::explosionVolume)
      .Between(0, 1)
      .Field("cannon", &SFXController::cannon)
      .Field("cannonVolume", &SFXController::cannonVolume)
      .Between(0, 1)
      .Field("alarm", &SFXController::alarm)
      .Field("alarmVolume", &SFXController::alarmVolume)
      .Between(0, 1)
      .Field("alarmCooldown", &SFXController::alarmCooldown)
      .AtLeast(0)
      .Field("alarmPlayedTime", &SFXController::alarmPlayedTime)
      .State()
      .Field("jetpackStart", &SFXController::jetpackStart)
      .Field("jetpackStartVolume", &SFXController::jetpackStartVolume)
      .Between(0, 1)
      .Field("jetpackSoundLoops", &SFXController::jetpackSoundLoops)
      .Field("jetpackActive", &SFXController::jetpackActive)
      .State()
      .Field("sfxPlayerTemplate", &SFXController::sfxPlayerTemplate)
      .Field("pitchIncrement", &SFXController::pitchIncrement)
      .Field("increasePitch", &SFXController::increasePitch)
      .State()
      .Field("pitchUsed", &SFXController::pitchUsed)
      .State()
      .Action("SFX", &SFXController::SFX)
      .Action("Win", &SFXController::Win)
      .Action("Fail", &SFXController::Fail)
      .Action("Cannon", &SFXController::Cannon)
      .Action("Hit", &SFXController::Hit)
      .Action("Collect", &SFXController::Collect)
      .Action("Explosion", &SFXController::Explosion)
      .Action("Alarm", &SFXController::Alarm)
      .Action("JetpackStart", &SFXController::JetpackStart)
      .Action("JetpackStopped", &SFXController::JetpackStopped);
}

SFXController::~SFXController() {
  // Clears the pointer only if it still names this object, so a controller published later is not
  // lost when an older one goes.
  if (instance == this) instance = nullptr;
}

void SFXController::Awake() {
  instance = this;
  // Sound is on when nothing is stored; a stored value other than 1 switches it off.
  sfxAllowed = engine::SettingsStore::Current().GetInt(sfxAllowedKey, 1) == 1;
}

bool SFXController::ToggleSFX() {
  sfxAllowed = !sfxAllowed;
  // Stored at once, so the choice is what the next Awake reads.
  engine::SettingsStore::Current().SetInt(sfxAllowedKey, sfxAllowed ? 1 : 0);
  return sfxAllowed;
}

void SFXController::SFX() {
  if (sfxAllowed) PlaySound(sfx, sfxVolume, true);
}
void SFXController::Win() {
  if (sfxAllowed) PlaySound(win, winVolume, true);
}
void SFXController::Fail() {
  if (sfxAllowed) PlaySound(fail, failVolume, true);
}
void SFXController::Cannon() {
  if (sfxAllowed) PlaySound(cannon, cannonVolume, true);
}
void SFXController::Hit() {
  if (sfxAllowed) PlaySound(hit, hitVolume, true);
}
void SFXController::Collect() {
  if (sfxAllowed) PlaySound(collect, collectVolume, true);
}
void SFXController::Explosion() {
  if (sfxAllowed) PlaySound(explosion, explosionVolume, true);
}

void SFXController::Alarm() {
  if (!sfxAllowed) return;
  const double now = engine::Time::realtimeSinceStartup();
  // A refused call leaves alarmPlayedTime alone, so frequent requests cannot postpone the next
  // alarm. With a cooldown of 1.5, an alarm at 10 s blocks one at 11 s and allows one at 11.5 s.
  // Real time is used rather than game time.
  if (now - alarmPlayedTime < alarmCooldown) return;
  alarmPlayedTime = static_cast<float>(now);
  PlaySound(alarm, alarmVolume, true);
}

void SFXController::JetpackStart() {
  // The jetpack calls this every firing step; jetpackActive lets only the first through until
  // JetpackStopped resets it.
  if (!sfxAllowed || jetpackActive) return;
  jetpackActive = true;
  engine::GameObject* player =
      PlaySound(jetpackStart, jetpackStartVolume, !jetpackSoundLoops, jetpackSoundLoops);
  if (jetpackSoundLoops) jetpackSoundPlayer_ = player;
}

void SFXController::JetpackStopped() {
  // Runs without testing sfxAllowed, so a loop begun before sound was switched off still ends.
  // Called every idle step; once the pointer is cleared, repeats find nothing to destroy.
  jetpackActive = false;
  if (engine::GameObject* player = jetpackSoundPlayer_.alive()) engine::Destroy(player);
  jetpackSoundPlayer_ = nullptr;
}

engine::GameObject* SFXController::PlaySound(engine::AudioClip* clip, float volume, bool doDestroy,
                                             bool loop) {
  engine::GameObject* player = sfxPlayerTemplate ? sfxPlayerTemplate->Instantiate(
                                                       engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0))
                                                 : nullptr;
  engine::AudioSource* source = player ? player->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    if (!warnedNoPlayer_)
      engine::Debug::Warn("game", "SFXController on " + gameObject()->name() +
                                      ": the sound-player template is missing or has no "
                                      "AudioSource; sound effects stay silent");
    warnedNoPlayer_ = true;
    // An object without an AudioSource would otherwise stay in the scene, one more for each sound
    // requested.
    if (player) engine::Destroy(player);
    return nullptr;
  }
  source->SetClip(clip);
  bool next = false;
  // The clip itself decides the pitch: repeats of sfx climb, and any other sound breaks the
  // series. SetupPitch reads increasePitch as the previous sound left it, so the field is updated
  // only afterwards.
  if (clip == sfx) {
    SetupPitch(*source);
    next = true;
  } else {
    source->SetPitch(1.0f);
  }
  increasePitch = next;
  source->SetVolume(volume);
  source->SetLoop(loop);
  source->Play();
  // The sound ends with its object, so a one-shot clip has to fit into these 2 seconds.
  if (doDestroy) engine::Destroy(player, 2.0f);
  return player;
}

void SFXController::SetupPitch(engine::AudioSource& s) {
  // With an increment of 0.1, three sfx in a row play at 1.0, 1.1 and 1.2; after another sound the
  // next starts at 1.0 again.
  const float pitch = increasePitch ? pitchUsed + pitchIncrement : 1.0f;
  pitchUsed = pitch;
  s.SetPitch(pitch);
}

}  // namespace game
