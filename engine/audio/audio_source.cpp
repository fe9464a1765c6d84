/*
 * Holds the sound settings of one object and the id of the voice it started last, and passes
 * changes on to Audio while there is such an id. The id goes back to 0 in Stop but not when a
 * sound ends by itself, so isPlaying has to ask the mixer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Action("Play", &AudioSource::Play)
      .Action("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
  // Data may hold any numbers; keep them in the ranges the setters keep.
  SetVolume(volume_);
  SetPitch(pitch_);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  // The old voice must end before voice_ is overwritten, or nothing here could reach it any more.
  Stop();
  if (!clip_) return;
  voice_ = Audio::Play(*clip_, volume_, pitch_, loop_, gameObject() ? gameObject()->name() : "");
}

void AudioSource::Stop() {
  if (voice_ != 0) Audio::Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && Audio::IsPlaying(voice_); }

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again leaves its sound playing.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
  ENGINE_CHECK(detail::IsFinite(volume));
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != 0) Audio::SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  ENGINE_CHECK(detail::IsFinite(pitch));
  // The same floor as the mixer's, so that pitch() tells what is heard.
  pitch_ = pitch > 0.01f ? pitch : 0.01f;
  if (voice_ != 0) Audio::SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != 0) Audio::SetLoop(voice_, loop_);
}

}  // namespace engine
