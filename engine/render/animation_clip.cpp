/*
 * Ties the field names used in clip data to the members of the key, track, event and clip records,
 * and answers two questions playback asks: how long a clip lasts and which property a track's name
 * stands for. The records nest, a clip holding tracks and events and a track holding keys, so each
 * Describe lists just its own level.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>

#include "engine/data/registry.h"

namespace engine {

void AnimationKey::Describe(RecordBuilder<AnimationKey>& r) {
  r.Field("time", &AnimationKey::time)
      .Field("value", &AnimationKey::value)
      .Field("active", &AnimationKey::active);
}

void AnimationTrack::Describe(RecordBuilder<AnimationTrack>& r) {
  r.Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("keys", &AnimationTrack::keys);
}

void AnimationEvent::Describe(RecordBuilder<AnimationEvent>& r) {
  r.Field("time", &AnimationEvent::time)
      .Field("action", &AnimationEvent::action)
      .Field("target", &AnimationEvent::target)
      .Field("intArg", &AnimationEvent::intArg)
      .Field("floatArg", &AnimationEvent::floatArg)
      .Field("boolArg", &AnimationEvent::boolArg)
      .Field("textArg", &AnimationEvent::textArg)
      .Field("objectArg", &AnimationEvent::objectArg);
}

void AnimationClip::Describe(RecordBuilder<AnimationClip>& r) {
  r.Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("trigger", &AnimationClip::trigger)
      .Field("next", &AnimationClip::next)
      .Field("tracks", &AnimationClip::tracks)
      .Field("events", &AnimationClip::events);
}

float AnimationClip::Duration() const {
  // A positive length wins even when keys lie beyond it. With length 0, keys up to 1.5 and an
  // event at 2.0 give 2.0; a clip with neither gives 0.
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (const AnimationTrack& t : tracks)
    for (const AnimationKey& k : t.keys) end = std::max(end, k.time);
  for (const AnimationEvent& e : events) end = std::max(end, e.time);
  return end;
}

// The match is exact, so "Position" is refused; on a refusal `out` keeps the value it had.
bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out) {
  if (name == "position")
    out = AnimatedProperty::Position;
  else if (name == "rotation")
    out = AnimatedProperty::Rotation;
  else if (name == "scale")
    out = AnimatedProperty::Scale;
  else if (name == "active")
    out = AnimatedProperty::Active;
  else
    return false;
  return true;
}

}  // namespace engine
