/*
 * Plays one clip at a time by moving a clock and writing blended key values to nodes. BindAll
 * first resolves track paths and event targets into bindings_, which runs parallel to clips_; Play
 * picks a clip and poses it at time 0; Update then feeds Advance, which moves time_, calls Apply
 * for the pose and FireEvents for the calls that came due. Since an event may itself start or stop
 * a clip, playCount_ tells the running Advance that its state is no longer current.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace engine {
namespace {
// Descends one name at a time: "Arm/Hand" looks up Arm, then Hand below it. An empty path gives
// root itself, empty parts such as in "Arm//Hand" are skipped, and the first name not found ends
// the walk with null.
Node* FindPath(Node& root, const std::string& path) {
  Node* n = &root;
  size_t start = 0;
  while (n && start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) n = n->Find(path.substr(start, slash - start));
    start = slash + 1;
  }
  return n;
}

// The keys around `time`: index of the last key at or before it (or 0), and the blend to the next.
void Segment(const std::vector<AnimationKey>& keys, float time, size_t& i, float& t) {
  // With keys at 0, 1 and 3 seconds, time 2 gives i = 1 and t = 0.5. Outside the keys, or with a
  // single key, the blend stays 0 so that one key holds.
  i = 0;
  t = 0.0f;
  if (keys.size() < 2 || time <= keys.front().time) return;
  if (time >= keys.back().time) {
    i = keys.size() - 1;
    return;
  }
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  // The early returns above ensure that keys[i + 1] exists here. Where two later keys share a time
  // the loop has moved on to the second, which makes the value jump there.
  const float span = keys[i + 1].time - keys[i].time;
  t = span > 0.0f ? (time - keys[i].time) / span : 0.0f;
}
}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("clips", &Animator::clips_)
      .Field("defaultClip", &Animator::defaultClip_)
      .Field("speed", &Animator::speed_)
      .Field("useUnscaledTime", &Animator::useUnscaledTime_)
      .Action("SetTrigger", &Animator::SetTrigger)
      .Action("Play", &Animator::PlayAction)
      .Action("StopPlayback", &Animator::StopPlayback);
}

void Animator::Awake() {
  // Bound before Play, because Play poses the nodes through the bindings at once.
  BindAll();
  if (!defaultClip_.empty()) Play(defaultClip_);
}

void Animator::Update() {
  if (!playing_) return;
  // A speed of 2 turns a 0.016 s frame into 0.032 s of clip time. A negative speed does not play
  // backwards: Advance raises a negative step to 0.
  Advance((useUnscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed_);
}

void Animator::AddClip(const AnimationClip& clip) {
  clips_.push_back(clip);
  // Rebuilds every binding but leaves current_ and time_ alone, so a playing clip goes on. Growing
  // clips_ may move the clips, so a pointer got from currentClip() must not be kept across this
  // call.
  BindAll();
}

// Paths are resolved here and not per frame, so a child added afterwards is found only at the next
// binding.
void Animator::BindAll() {
  bindings_.assign(clips_.size(), ClipBinding{});
  if (!gameObject()) return;
  for (size_t c = 0; c < clips_.size(); ++c) {
    const AnimationClip& clip = clips_[c];
    ClipBinding& b = bindings_[c];
    for (const AnimationTrack& track : clip.tracks) {
      TrackBinding tb;
      if (!AnimatedPropertyFromName(track.property, tb.property))
        WarnOnce("clip \"" + clip.name + "\": unknown property \"" + track.property +
                 "\" (known: position, rotation, scale, active)");
      else if (!(tb.node = FindPath(node(), track.path)))
        WarnOnce("clip \"" + clip.name + "\": no node \"" + track.path + "\" below \"" +
                 gameObject()->name() + "\"");
      // Pushed even when the lookup failed, to keep binding index equal to track index; Apply
      // skips the null node.
      b.tracks.push_back(tb);
    }
    for (const AnimationEvent& e : clip.events) {
      Component* target = e.target;
      // A target set in the data wins; otherwise the first component in the object's order whose
      // registered type has the action is taken.
      if (!target)
        for (const auto& candidate : gameObject()->components()) {
          const Component& component = *candidate;
          const ComponentType* type = Registry::Get().Find(std::type_index(typeid(component)));
          if (type && type->FindAction(e.action)) {
            target = candidate.get();
            break;
          }
        }
      if (!target)
        WarnOnce("clip \"" + clip.name + "\": no component on \"" + gameObject()->name() +
                 "\" has the action \"" + e.action + "\"");
      b.targets.emplace_back(target);
    }
  }
}

int Animator::FindClip(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetTrigger(const std::string& trigger) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].trigger == trigger) {
      // Play looks the clip up again by name, so clip names have to be unique for the trigger to
      // reach its own clip.
      Play(clips_[i].name);
      return;
    }
  WarnOnce("no clip answers the trigger \"" + trigger + "\"");
}

bool Animator::Play(const std::string& clip) {
  const int index = FindClip(clip);
  // An unknown name leaves the clip that is playing untouched.
  if (index < 0) {
    WarnOnce("no clip \"" + clip + "\"");
    return false;
  }
  if (bindings_.size() != clips_.size()) BindAll();
  current_ = index;
  time_ = 0.0f;
  playing_ = true;
  // Events at time 0 are not called from here but by the next Advance, while the pose below is set
  // at once.
  atStart_ = true;
  ++playCount_;
  Apply(clips_[current_], bindings_[current_], 0.0f);
  return true;
}

void Animator::StopPlayback() {
  playing_ = false;
  // Counted like a Play, so that a stop made from inside an event also ends the FireEvents loop
  // that called it. current_ and time_ stay, so currentClip() still gives the clip.
  ++playCount_;
}

const AnimationClip* Animator::currentClip() const {
  return current_ >= 0 ? &clips_[static_cast<size_t>(current_)] : nullptr;
}

void Animator::Advance(float dt) {
  if (!playing_ || current_ < 0) return;
  const size_t c = static_cast<size_t>(current_);
  const AnimationClip& clip = clips_[c];
  const float duration = clip.Duration();
  float from = time_;
  float to = time_ + std::max(dt, 0.0f);
  bool includeFrom = atStart_;
  atStart_ = false;
  if (clip.loop && duration > 0.0f) {
    // Each pass over the end calls the rest of this cycle's events, then the next cycle's from 0.
    while (to >= duration) {
      if (!FireEvents(c, from, duration, includeFrom)) return;
      to -= duration;
      from = 0.0f;
      includeFrom = true;
    }
    if (!FireEvents(c, from, to, includeFrom)) return;
    time_ = to;
    Apply(clip, bindings_[c], time_);
    return;
  }
  // A looping clip of zero duration also comes here, so it ends at once instead of circling
  // forever in the loop above.
  to = std::min(to, duration);
  time_ = to;
  // Time and pose are set before the events, so an action sees the new pose, and a Play it makes
  // is not overwritten afterwards.
  Apply(clip, bindings_[c], time_);
  if (!FireEvents(c, from, to, includeFrom)) return;
  if (time_ >= duration) {
    playing_ = false;
    // The next clip starts at its own 0; time left over past the end is not carried into it. A
    // clip naming itself as next just stops.
    if (!clip.next.empty() && clip.next != clip.name) Play(clip.next);
  }
}

bool Animator::FireEvents(size_t clip, float from, float to, bool includeFrom) {
  const uint64_t play = playCount_;
  const AnimationClip& c = clips_[clip];
  for (size_t i = 0; i < c.events.size(); ++i) {
    const AnimationEvent& e = c.events[i];
    // The open lower end keeps an event from being called twice: one at 1.0 is due in the step 0.5
    // to 1.0 and not in 1.0 to 1.5. Due events are called in stored order, which is not sorted
    // here.
    const bool due = (e.time > from || (includeFrom && e.time == from)) && e.time <= to;
    if (!due) continue;
    // The target is held weakly and may have been destroyed since binding, so it is checked at
    // each call.
    if (Component* target = bindings_[clip].targets[i].alive()) CallEvent(e, target);
    if (playCount_ != play || isDestroying()) return false;
  }
  return true;
}

void Animator::CallEvent(const AnimationEvent& e, Component* target) {
  // typeid of the dereferenced pointer gives the component's dynamic type, under which its actions
  // are looked up. For an action without exactly one argument, arg keeps its default.
  const ComponentType* type = Registry::Get().Find(std::type_index(typeid(*target)));
  const ActionInfo* action = type ? type->FindAction(e.action) : nullptr;
  ActionArg arg;
  // An animation event carries one argument, for an action of one.
  if (action && action->args.size() == 1) switch (action->args[0]) {
      case ArgKind::None:
        break;
      case ArgKind::Int:
        arg = e.intArg;
        break;
      case ArgKind::Float:
        arg = e.floatArg;
        break;
      case ArgKind::Bool:
        arg = e.boolArg;
        break;
      case ArgKind::Text:
        arg = e.textArg;
        break;
      case ArgKind::Object:
        arg = e.objectArg;
        break;
    }
  std::string error;
  if (!Registry::CallAction(*target, e.action, arg, &error)) WarnOnce(error);
}

void Animator::Apply(const AnimationClip& clip, const ClipBinding& binding, float time) {
  for (size_t t = 0; t < clip.tracks.size() && t < binding.tracks.size(); ++t) {
    const AnimationTrack& track = clip.tracks[t];
    Node* n = binding.tracks[t].node;
    if (!n || track.keys.empty()) continue;
    size_t i;
    float blend;
    Segment(track.keys, time, i, blend);
    const AnimationKey& a = track.keys[i];
    // On the last key b is the same key as a, so the blend has no effect. Otherwise values 10 and
    // 20 with a blend of 0.25 give 12.5.
    const AnimationKey& b = track.keys[std::min(i + 1, track.keys.size() - 1)];
    const Vec3 value = a.value + (b.value - a.value) * blend;
    switch (binding.tracks[t].property) {
      case AnimatedProperty::Position:
        n->SetLocalPosition(value);
        break;
      case AnimatedProperty::Rotation:
        n->SetLocalRotation(EulerDegrees(value));
        break;
      case AnimatedProperty::Scale:
        n->SetLocalScale(value);
        break;
      case AnimatedProperty::Active: {
        // Before the first key that key's flag holds; from each key on, its own.
        const bool on = time < track.keys.front().time ? track.keys.front().active : a.active;
        // SetActive is called only on a change, not on every frame the flag holds.
        if (n->gameObject()->activeSelf() != on) n->gameObject()->SetActive(on);
        break;
      }
    }
  }
}

void Animator::WarnOnce(const std::string& line) {
  // Keyed on the full text, so a fault met every frame is logged once per animator while a
  // different one still gets through.
  if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
  warned_.push_back(line);
  Debug::Warn("render", "Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) +
                            "\": " + line);
}

}  // namespace engine
