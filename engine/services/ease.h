#pragma once
#include <optional>
#include <string>

namespace engine {

/// Named easing curves for tweens: each maps the elapsed fraction 0..1 to the progress 0..1
/// (OutBack and OutElastic overshoot on the way).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The progress of `ease` at elapsed fraction `t` (t is clamped to 0..1; 0 gives 0, 1 gives 1).
float Evaluate(Ease ease, float t);
/// The ease named in data: "OutQuad", "outQuad", "out_quad" or "EaseOutQuad"; none when the
/// text names no ease.
std::optional<Ease> EaseByName(const std::string& name);
/// The ease's name, e.g. "OutQuad".
const char* EaseName(Ease ease);

}  // namespace engine
