#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// A perspective camera at its node, looking along the node's forward axis (+z) with its up
/// axis up. Fields: "fieldOfView" (vertical, degrees; default 60), "near" and "far" (clip
/// distances in metres), "backgroundColor" (what the frame is cleared to where no SkyGradient
/// paints the sky).
class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);

  void OnEnable() override;
  void OnDisable() override;

  /// The enabled camera on an active object tagged "MainCamera", else the first enabled one;
  /// null when there is none.
  static Camera* main();

  float fieldOfView() const { return fieldOfView_; }
  /// Vertical field of view in degrees, kept within 1..179.
  void SetFieldOfView(float degrees);
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void SetClipPlanes(float nearClip, float farClip);
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

  /// World to view space (left-handed: x right, y up, z forward).
  Mat4 ViewMatrix() const;
  /// View to clip space for a frame `aspect` = width / height wide.
  Mat4 ProjectionMatrix(float aspect) const;
  /// A world point in window pixels of the current Screen (origin top left, y down); z is the
  /// distance in front of the camera along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
