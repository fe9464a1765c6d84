#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<TrailRenderer*>& Trails() { return RunList<TrailRenderer>(); }
}  // namespace

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
  t.Field("time", &TrailRenderer::time_)
      .AtLeast(0)
      .Field("startWidth", &TrailRenderer::startWidth_)
      .AtLeast(0)
      .Field("endWidth", &TrailRenderer::endWidth_)
      .AtLeast(0)
      .Field("startColor", &TrailRenderer::startColor_)
      .Field("endColor", &TrailRenderer::endColor_)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance_)
      .AtLeast(0)
      .Field("emitting", &TrailRenderer::emitting_)
      .Action("Clear", &TrailRenderer::Clear)
      .Action("SetEmitting", &TrailRenderer::SetEmitting);
}

void TrailRenderer::OnEnable() { detail::ListAdd(Trails(), this, listIndex_); }

void TrailRenderer::OnDisable() {
  detail::ListRemove(Trails(), listIndex_,
                     [](TrailRenderer* t) -> size_t& { return t->listIndex_; });
}

const std::vector<TrailRenderer*>& TrailRenderer::all() { return Trails(); }

void TrailRenderer::SetColors(const Color& start, const Color& end) {
  startColor_ = start;
  endColor_ = end;
}

void TrailRenderer::SetWidths(float start, float end) {
  startWidth_ = std::max(start, 0.0f);
  endWidth_ = std::max(end, 0.0f);
}

void TrailRenderer::Sample(double now) {
  if (emitting_) {
    // The last point is the head and follows the node; once it is minVertexDistance from the
    // point before it, it stays there and the next move starts a new head.
    const Vec3 here = node().position();
    if (headLive_ && !points_.empty())
      points_.back() = {here, now};
    else if (!points_.empty() && points_.back().position == here)
      points_.back().time = now;  // the node has not left its last point: that point is the head
    else
      points_.push_back({here, now});
    headLive_ = points_.size() >= 2 &&
                glm::distance(points_[points_.size() - 2].position, here) < minVertexDistance_;
  }
  const double oldest = now - std::max(time_, 0.0f);
  size_t expired = 0;
  while (expired < points_.size() && points_[expired].time < oldest) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  if (points_.empty()) headLive_ = false;
  sampledAt_ = now;
}

}  // namespace engine
