#pragma once
// World conventions: metres, y up, z forward (the race runs along +z), x right; angles in degrees;
// Euler angles apply about z, then x, then y. Colours are RGBA floats in 0..1.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat EulerDegrees(const Vec3& degrees);
/// Euler angles in degrees (each in -180..180] of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);
/// Linear interpolation clamped to t in [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float Clamp01(float v);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

}  // namespace engine
