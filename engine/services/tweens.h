#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"
#include "engine/services/ease.h"

namespace engine {

class GameObject;
class Node;
struct TweenSpec;

/// A running tween, reached by value; it goes inactive when the tween ends (completed, killed,
/// or its object destroyed). Every setter returns the handle so calls chain:
///   Tweens::Scale(node, Vec3(1.1f), 0.1f).SetEase(Ease::InSine).SetRealTime(true)
///       .OnComplete([] { ... });
/// Calls on an inactive handle do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// The easing curve (OutQuad by default); replaces a curve set before.
  TweenHandle& SetEase(Ease ease);
  /// A keyframed curve in place of the named ease: evaluated at elapsed fraction x the curve's
  /// last key time (curves from 0 to 1 are the usual form).
  TweenHandle& SetCurve(const AnimationCurve& curve);
  /// true: real time, going on while game time is frozen; false (default): game time.
  TweenHandle& SetRealTime(bool realTime);
  /// Seconds (of the tween's time) before it begins; the start value is read when it begins.
  TweenHandle& SetDelay(float seconds);
  /// Called once when the tween reaches its end (not when killed without completing, nor when
  /// its object is destroyed).
  TweenHandle& OnComplete(std::function<void()> onComplete);
  /// The tween ends quietly when `object` is destroyed (node and colour tweens are linked to
  /// their object already; link value tweens to the object whose state they change).
  TweenHandle& SetLink(GameObject* object);

  /// True until the tween ends.
  bool IsActive() const;
  /// Ends the tween now. With `complete` it first jumps to its end value and calls its
  /// completion; otherwise the completion is never called.
  void Kill(bool complete = false);

  uint64_t id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 private:
  friend class Tweens;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

/// Tweens: values that move from where they are to a target over a duration. They advance once
/// per frame after every Update and the sequences (the services module's UpdateServices), on game
/// time by default, so they stand still at time scale 0 unless set to real time. A duration of 0
/// (or less) reaches the target at the next update. Tweens not linked to an object end when the
/// scene unloads.
class Tweens {
 public:
  /// World position of `node` to `target`.
  static TweenHandle Move(Node& node, const Vec3& target, float duration);
  /// Local position of `node` to `target`.
  static TweenHandle LocalMove(Node& node, const Vec3& target, float duration);
  /// Local scale of `node` to `target`.
  static TweenHandle Scale(Node& node, const Vec3& target, float duration);
  /// Local scale of `node` to `target` on all three axes.
  static TweenHandle Scale(Node& node, float target, float duration);
  /// A colour of `owner` (an image's, a label's, a material's) through a getter and a setter;
  /// the start colour is read when the tween begins, and the tween ends quietly with `owner`.
  static TweenHandle Color(GameObject& owner, std::function<engine::Color()> get,
                           std::function<void(engine::Color)> set, const engine::Color& target,
                           float duration);
  /// A float from `from` to `to`, handed to `set` at each update.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> set);

  static void KillAll();
  /// Tweens not ended yet.
  static int ActiveCount();

  /// Advances every tween by the engine's frame time (called by the services module each
  /// frame; tests of other modules may call it instead of starting the module).
  static void Update();
  /// The scene's objects are gone: ends the tweens linked to none.
  static void SceneUnloaded();

 private:
  static TweenHandle Add(TweenSpec&& spec);
};

}  // namespace engine
