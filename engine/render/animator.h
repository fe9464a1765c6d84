#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/animation_clip.h"

namespace engine {

class Node;

/// Plays keyframed clips on its node and the nodes below it. "clips" are the clips (see
/// AnimationClip); "defaultClip" plays when it wakes; "speed" scales the clips' time;
/// "useUnscaledTime" plays on real time (on while the game is frozen). SetTrigger(name) plays
/// the clip whose "trigger" is that name from its start; clip events call actions as the time
/// passes them. A disabled animator holds its pose.
class Animator : public Component {
 public:
  static void Describe(TypeBuilder<Animator>& t);

  void Awake() override;
  void Update() override;

  /// Plays the clip triggered by `trigger` from its start; a trigger no clip answers is logged
  /// once and changes nothing.
  void SetTrigger(const std::string& trigger);
  /// Plays the named clip from its start; false (logged) for an unknown name.
  bool Play(const std::string& clip);
  /// Leaves the pose as it is and plays nothing.
  void StopPlayback();

  /// The clip playing or holding its last pose, or null.
  const AnimationClip* currentClip() const;
  /// True while a clip plays (a clip without loop that reached its end has stopped).
  bool isPlaying() const { return playing_; }
  /// Seconds into the current clip.
  float clipTime() const { return time_; }
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  /// Adds a clip made by code (before or after Awake).
  void AddClip(const AnimationClip& clip);
  /// Moves the current clip on by `dt` seconds: sets the poses, calls the events passed.
  void Advance(float dt);

 private:
  struct TrackBinding {
    Node* node = nullptr;
    AnimatedProperty property = AnimatedProperty::Position;
  };
  struct ClipBinding {
    std::vector<TrackBinding> tracks;
    std::vector<Weak<Component>> targets;  // per event; null when none was found
  };
  void PlayAction(const std::string& clip) { Play(clip); }
  void BindAll();
  void Apply(const AnimationClip& clip, const ClipBinding& binding, float time);
  /// Calls the events in (from, to] (and at `from` too when includeFrom); false when an event
  /// started another clip or stopped this one.
  bool FireEvents(size_t clip, float from, float to, bool includeFrom);
  void CallEvent(const AnimationEvent& e, Component* target);
  int FindClip(const std::string& name) const;
  void WarnOnce(const std::string& line);

  std::vector<AnimationClip> clips_;
  std::string defaultClip_;
  float speed_ = 1.0f;
  bool useUnscaledTime_ = false;

  std::vector<ClipBinding> bindings_;  // per clip
  int current_ = -1;
  float time_ = 0.0f;
  bool playing_ = false;
  bool atStart_ = false;    // events at time 0 are still due
  uint64_t playCount_ = 0;  // grows with every Play, so events can tell they were overtaken
  std::vector<std::string> warned_;
};

}  // namespace engine
