#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// One key of a track: at "time" seconds into the clip, "value" (a position or scale, or Euler
/// degrees for a rotation) or "active" (for an active-flag track).
struct AnimationKey {
  float time = 0.0f;
  Vec3 value{0.0f};
  bool active = true;
  static void Describe(RecordBuilder<AnimationKey>& r);
};

/// What a track changes on its node.
enum class AnimatedProperty { Position, Rotation, Scale, Active };

/// Keys for one property of one node: "path" names the node below the animator's own ("" the
/// animator's node, "Arm/Hand" the child Hand of its child Arm); "property" is "position",
/// "rotation", "scale" (local values blended in straight lines between keys; rotations as Euler
/// degrees, so 0 to 360 is a whole turn) or "active" (switched at each key). Keys are in time
/// order; before the first key the first holds, after the last the last.
struct AnimationTrack {
  std::string path;
  std::string property = "position";
  std::vector<AnimationKey> keys;
  static void Describe(RecordBuilder<AnimationTrack>& r);
};

/// A call made when the clip's time passes "time": the action "action" of "target" (a
/// component reference; none: the first component on the animator's object that has the
/// action), with "intArg", "floatArg", "boolArg", "textArg" or "objectArg", whichever the
/// action takes.
struct AnimationEvent {
  float time = 0.0f;
  std::string action;
  Component* target = nullptr;
  int intArg = 0;
  float floatArg = 0.0f;
  bool boolArg = false;
  std::string textArg;
  GameObject* objectArg = nullptr;
  static void Describe(RecordBuilder<AnimationEvent>& r);
};

/// A named animation: tracks and events over "length" seconds (0: up to the last key or
/// event). "loop" repeats it; otherwise it holds its last pose at the end and then plays "next"
/// when that names another clip. "trigger" names the Animator trigger that plays it.
struct AnimationClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::string trigger;
  std::string next;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  static void Describe(RecordBuilder<AnimationClip>& r);

  /// "length", or the time of the last key or event when it is 0.
  float Duration() const;
};

/// The property named by `name` ("position", "rotation", "scale", "active"); false otherwise.
bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out);

}  // namespace engine
