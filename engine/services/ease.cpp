/*
 * Turns a progress from 0 to 1 into an eased one by a formula per curve, and translates between
 * curves and their names. Evaluate settles both ends before it picks a formula, so the formulas
 * matter only in between. EaseByName and EaseName read the same table, and no state is kept
 * between calls.
 */
#include "engine/services/ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
  // Four parabolas of equal steepness, each shifted to its own low point: 0, 0.75, 0.9375 and
  // 0.984375. At t = 0.5 the second applies: t becomes 0.5 - 0.5455 = -0.0455, and the result is
  // about 0.0156 + 0.75 = 0.7656.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
};

// "EaseOutQuad", "out_quad" and "outQuad" all read as "outquad".
std::string Folded(const std::string& name) {
  std::string out;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char c : name)
    if (c != '_' && c != '-' && c != ' ')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The size test leaves a bare "ease" as it is instead of folding it to nothing.
  if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
  return out;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Exact ends are returned here because some formulas miss them: InExpo would give 2^-10, about
  // 0.001, at 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Out curves are the In curves mirrored, 1 - In(1 - t), and u is that 1 - t. OutQuad at t = 0.25
  // gives 1 - 0.75 * 0.75 = 0.4375.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      // The factor makes each half end at 0.5 so that they meet: 2 * 0.25 here, and likewise 4 for
      // the cubic and 8 for the quartic.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
      // Dips to about -0.1 near t = 0.42 before it rises, so a caller must cope with results
      // outside 0 to 1.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
    case Ease::InOutBack: {
      const float s = kBackInOut + 1.0f;
      if (t < 0.5f) {
        const float x = 2.0f * t;
        return x * x * (s * x - kBackInOut) / 2.0f;
      }
      // Here x runs from -1 to 0. At t = 0.5 both halves give 0.5, so the curve has no step.
      const float x = 2.0f * t - 2.0f;
      return (x * x * (s * x + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::InElastic:
      // The sine repeats every 0.3 of t, and the 10.75 shift puts it at -1 when t reaches 1, which
      // brings the curve to 1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) *
             std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
             1.0f;
    case Ease::InOutElastic: {
      const float c = 2.0f * kPi / 4.5f;
      // At t = 0.5 this sine is -1, and both branches below give 0.5.
      const float s = std::sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                      : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
  }
  return t;
}

std::optional<Ease> EaseByName(const std::string& name) {
  // Both sides are folded, so "ease_in_out_quad" finds "InOutQuad"; an unknown name gives nullopt.
  const std::string wanted = Folded(name);
  for (const Named& n : kNames)
    if (Folded(n.name) == wanted) return n.ease;
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  // A value absent from the table is named Linear, in step with Evaluate, which returns t for a
  // value without a case.
  return "Linear";
}

}  // namespace engine
