/*
 * Lets the content glide on once a drag has ended, slowing it each frame until it stops.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content_)
      .Field("horizontal", &ScrollRect::horizontal_)
      .Field("vertical", &ScrollRect::vertical_)
      .Field("inertia", &ScrollRect::inertia_)
      .Field("decelerationRate", &ScrollRect::decelerationRate_)
      .Between(0, 1);
}

void ScrollRect::Update() {
  if (dragging_) return;
  const float dt = Time::unscaledDeltaTime();
  if (!inertia_ || !content_ || glm::length(velocity_) < 1.0f || dt <= 0.0f) {
    velocity_ = Vec2(0.0f);
    return;
  }
  content_->SetAnchoredPosition(content_->anchoredPosition() + velocity_ * dt);
  // The power of dt makes the slowing independent of the frame rate: at a rate of 0.135, one step
  // of a second and two of half a second both leave 13.5 percent.
  velocity_ *= std::pow(Clamp01(decelerationRate_), dt);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
}

}  // namespace engine
