#pragma once
#include <vector>

namespace engine {

/// A curve of keyframes (time, value, in and out slopes), evaluated with cubic Hermite
/// interpolation and clamped to its first and last keys.
class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Keys with slopes that make a smooth curve through (time, value) pairs.
  static AnimationCurve Smooth(const std::vector<Key>& points);

  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  /// Time of the last key (0 without keys).
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
