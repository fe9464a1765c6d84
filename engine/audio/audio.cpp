#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/audio_backend.h"
#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A sound that plays. Its place in the clip is worked out from real time, so a sound ends on
// time whether or not a device plays it, and whatever the game's time scale is.
struct Voice {
  uint32_t sound = 0;  // the back end's id
  double length = 0.0;
  float pitch = 1.0f;
  bool loop = false;
  double position = 0.0;  // seconds into the clip at `since`
  double since = 0.0;     // real time
  size_t record = 0;      // index in played
};

struct Mixer {
  std::unique_ptr<AudioBackend> backend = CreateSilentBackend();
  std::unordered_map<uint64_t, Voice> voices;
  std::vector<PlayRecord> played;
  size_t playedOffset = 0;      // records removed by ClearPlayed or as the oldest
  size_t playedSinceClear = 0;  // records made since ClearPlayed, the removed oldest among them
  uint64_t nextVoice = 1;
};

Mixer& State() { return RunState<Mixer>(); }

// A voice's `record` counts every sound since the mixer began, cleared ones included. With
// playedOffset 3, record 2 gives null and record 4 is played[1]. The pointer holds only until
// `played` grows or is cleared.
PlayRecord* RecordOf(const Voice& v) {
  Mixer& m = State();
  if (v.record < m.playedOffset) return nullptr;
  const size_t i = v.record - m.playedOffset;
  return i < m.played.size() ? &m.played[i] : nullptr;
}

// Brings a voice's place up to `now`; true when it ended (by itself) by then.
bool Advance(Voice& v, double now) {
  if (now <= v.since) return false;
  // Only the time since the last call is scaled, by the pitch in force during it. A pitch change
  // must therefore come after an Advance.
  const double reached = v.position + (now - v.since) * v.pitch;
  if (v.loop || reached < v.length) {
    // A looping voice wraps: at 1.5 s of a 2 s clip, one more second at pitch 1 gives 2.5, kept as
    // 0.5. The length test keeps fmod from dividing by zero.
    v.position = v.length > 0.0 && v.loop ? std::fmod(reached, v.length) : reached;
    v.since = now;
    return false;
  }
  // The end is worked out, not taken from `now`: length 3, position 1, since 10 and pitch 2 end at
  // 11, even when this runs at 15.
  const double endedAt = v.since + (v.length - v.position) / v.pitch;
  if (PlayRecord* r = RecordOf(v)) r->stopTime = endedAt;
  return true;
}

void End(uint64_t voice, double stopTime) {
  Mixer& m = State();
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return;
  m.backend->Stop(it->second.sound);
  if (PlayRecord* r = RecordOf(it->second); r && r->stopTime < 0.0) r->stopTime = stopTime;
  m.voices.erase(it);
}

// The voice when it still plays now; ends and forgets it when its time is over.
Voice* Live(uint64_t voice) {
  Mixer& m = State();
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return nullptr;
  if (Advance(it->second, Time::realtimeSinceStartup())) {
    // The sound is over, but the back end still holds its source until told to stop.
    m.backend->Stop(it->second.sound);
    m.voices.erase(it);
    return nullptr;
  }
  return &it->second;
}

// The floor keeps pitch above zero, as durations and end times are divided by it.
float ClampPitch(float pitch) { return pitch > 0.01f ? pitch : 0.01f; }

}  // namespace

std::string Audio::Open(bool headless) {
  // Old voices carry ids of the back end about to be replaced, so they end first. Close also
  // leaves the silent back end in place, which serves when no device opens.
  Close();
  Mixer& m = State();
  if (headless) {
    Debug::Log("audio: headless run, sounds play silently");
    return m.backend->name();
  }
  std::string error;
  if (auto backend = CreateOpenAlBackend(error)) {
    m.backend = std::move(backend);
  } else {
    Debug::Warn("audio", error + "; sounds play silently");
  }
  return m.backend->name();
}

void Audio::Close() {
  Mixer& m = State();
  const double now = Time::realtimeSinceStartup();
  // The ids are copied because Live and End erase from the map.
  std::vector<uint64_t> ids;
  for (auto& [id, v] : m.voices) ids.push_back(id);
  // Live gives sounds already over their own end time; only those still playing get `now`.
  for (uint64_t id : ids)
    if (Live(id)) End(id, now);
  m.backend = CreateSilentBackend();
}

std::string Audio::BackendName() { return State().backend->name(); }

bool Audio::IsSilent() { return BackendName() == "silent"; }

uint64_t Audio::Play(const AudioClip& clip, float volume, float pitch, bool loop,
                     const std::string& object) {
  ENGINE_CHECK_OR(detail::IsFinite(volume) && detail::IsFinite(pitch), 0);
  Mixer& m = State();
  pitch = ClampPitch(pitch);
  volume = std::clamp(volume, 0.0f, 1.0f);
  const uint64_t id = m.nextVoice++;
  Voice v;
  v.sound = m.backend->Start(clip, volume, pitch, loop);
  v.length = clip.length();
  v.pitch = pitch;
  v.loop = loop;
  v.since = Time::realtimeSinceStartup();
  v.record = m.playedOffset + m.played.size();
  PlayRecord r;
  r.voice = id;
  r.clip = clip.ref().empty() ? clip.name() : clip.ref();
  r.object = object;
  r.volume = volume;
  r.pitch = pitch;
  r.loop = loop;
  r.startTime = v.since;
  r.duration = v.length / pitch;
  m.played.push_back(r);
  ++m.playedSinceClear;
  // A long session plays sounds without end: only the newest records are kept.
  if (m.played.size() >= 2 * kPlayedKept) {
    const size_t oldest = m.played.size() - kPlayedKept;
    m.played.erase(m.played.begin(), m.played.begin() + static_cast<std::ptrdiff_t>(oldest));
    m.playedOffset += oldest;
  }
  m.voices[id] = v;
  return id;
}

void Audio::Stop(uint64_t voice) {
  if (Live(voice)) End(voice, Time::realtimeSinceStartup());
}

bool Audio::IsPlaying(uint64_t voice) { return Live(voice) != nullptr; }

void Audio::SetVolume(uint64_t voice, float volume) {
  ENGINE_CHECK(detail::IsFinite(volume));
  if (Voice* v = Live(voice)) State().backend->SetVolume(v->sound, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::SetPitch(uint64_t voice, float pitch) {
  ENGINE_CHECK(detail::IsFinite(pitch));
  if (Voice* v = Live(voice)) {
    v->pitch = ClampPitch(pitch);
    State().backend->SetPitch(v->sound, v->pitch);
  }
}

void Audio::SetLoop(uint64_t voice, bool loop) {
  if (Voice* v = Live(voice)) {
    v->loop = loop;
    State().backend->SetLoop(v->sound, loop);
  }
}

void Audio::Update() {
  Mixer& m = State();
  std::vector<uint64_t> ids;
  for (auto& [id, v] : m.voices) ids.push_back(id);
  for (uint64_t id : ids) Live(id);
}

const std::vector<PlayRecord>& Audio::Played() {
  Update();
  return State().played;
}

size_t Audio::PlayedCount() { return State().playedSinceClear; }

void Audio::ClearPlayed() {
  Mixer& m = State();
  m.playedOffset += m.played.size();
  m.played.clear();
  m.playedSinceClear = 0;
}

int Audio::PlayingCount() {
  Update();
  return static_cast<int>(State().voices.size());
}

}  // namespace engine
