/*
 * Keeps a list of the enabled cameras and turns a camera's node and lens values into view and
 * projection matrices. OnEnable and OnDisable maintain the list that main() searches.
 * WorldToScreenPoint chains both matrices to carry a world point into window pixels.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/run_state.h"
#include "engine/core/screen.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() { return RunList<Camera>(); }
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView_)
      .Field("near", &Camera::near_)
      .Field("far", &Camera::far_)
      .Field("backgroundColor", &Camera::backgroundColor_)
      .Action("SetFieldOfView", &Camera::SetFieldOfView);
}

// Cameras keep their enabling order (the first one is the fallback main camera), so removal
// keeps the order too; scenes hold a handful.
void Camera::OnEnable() {
  // Values loaded through Describe's fields bypass the setters, so they are run through them here
  // to bring them into range.
  SetFieldOfView(fieldOfView_);
  SetClipPlanes(near_, far_);
  auto& list = Cameras();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::SetFieldOfView(float degrees) {
  // Checked before clamping, since std::clamp would let a NaN through. The limits keep the angle
  // off 0 and 180, where the projection's tangent breaks down.
  ENGINE_CHECK(detail::IsFinite(degrees));
  fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  ENGINE_CHECK(detail::IsFinite(nearClip) && detail::IsFinite(farClip));
  // Near is settled first because far is measured against it: planes 5 and 2 become 5 and 5.001.
  near_ = std::max(nearClip, 0.001f);
  far_ = std::max(farClip, near_ + 0.001f);
}

Mat4 Camera::ViewMatrix() const {
  const Node& n = node();
  // Built from position and rotation alone, so a scale on the node does not distort the view.
  const Mat4 pose = glm::translate(Mat4(1.0f), n.position()) * glm::mat4_cast(n.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect > 0.0f ? aspect : 1.0f, near_,
                               far_);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const float w = static_cast<float>(std::max(Screen::width(), 1));
  const float h = static_cast<float>(std::max(Screen::height(), 1));
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(w / h) * view;
  // clip.w is 0 for a point in the camera's own plane; it then lands at the screen centre instead
  // of dividing by zero. Behind the camera w is negative and mirrors x and y, so callers should
  // look at z first.
  const float invW = clip.w != 0.0f ? 1.0f / clip.w : 0.0f;
  const Vec2 ndc{clip.x * invW, clip.y * invW};
  // In an 800 x 600 window ndc (0, 0) gives (400, 300); y is flipped, so ndc y = 1 is row 0.
  return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h, view.z};
}

}  // namespace engine
