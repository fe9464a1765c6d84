/*
 * Converts between Euler angles in degrees and quaternions, and blends or steps values towards a
 * target without passing it.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerDegrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts first: a vector turns about z, then x, then y. ToEulerDegrees relies
  // on this order.
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Inverse of R = Ry * Rx * Rz: the x angle comes from the forward axis' height.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // Rounding can push the element just past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so y takes the whole turn: (90, 30,
    // 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return glm::degrees(Vec3(x, y, z));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // A negative maxDelta fails the first test even at length 0; the second then prevents a division
  // by zero.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

}  // namespace engine
