/*
 * Builds curves from keys and evaluates them piece by piece with cubic Hermite interpolation. The
 * constructor sorts the keys by time, which the search in Evaluate needs; Linear and Smooth work
 * out tangents and then go through it.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Smooth(const std::vector<Key>& points) {
  std::vector<Key> keys = points;
  for (size_t i = 0; i < keys.size(); ++i) {
    float slope = 0.0f;
    // Inner points take the slope between their neighbours, end points 0: for (0,0), (1,5), (2,4)
    // the middle one gets 2. Neighbours are taken before sorting, so points should come in time
    // order.
    if (i > 0 && i + 1 < keys.size() && keys[i + 1].time != keys[i - 1].time)
      slope = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  // Tangents are per unit of time, hence the factor dt. Linear(0, 0, 2, 4) at time 1 gives 0.5 + 2
  // - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
