/*
 * Scales and places root canvases so that their units follow the window size, and lists them in
 * drawing order. Enabled canvases register in a shared list that DrawOrder filters and sorts.
 * DriveNode writes the scale factor and the window's centre to the node, and leaves nested
 * canvases alone.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/run_state.h"
#include "engine/core/screen.h"
#include "engine/data/registry.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() { return RunList<Canvas>(); }
}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode_)
      .Field("worldCamera", &Canvas::worldCamera_)
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Positive()
      .Field("screenMatchMode", &Canvas::screenMatchMode_)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
      .Between(0, 1)
      .Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::Awake() { DriveNode(); }

void Canvas::OnEnable() {
  Enabled().push_back(this);
  DriveNode();
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::scaleFactor() const {
  // Blended in log space, so that matching half way between width and height treats
  // a window twice as wide and half as high as the reference like the reference.
  const float w = std::max(referenceResolution_.x, 1.0f),
              h = std::max(referenceResolution_.y, 1.0f);
  // Sides below 1 were raised to 1, so a zero reference size cannot divide by zero.
  const float byWidth = Screen::width() / w, byHeight = Screen::height() / h;
  if (screenMatchMode_ == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  if (screenMatchMode_ == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
  const float logWidth = std::log2(byWidth);
  const float logHeight = std::log2(byHeight);
  // With a 1080x1920 reference, a 2160x960 window gives scales 2 and 0.5, logs 1 and -1; a match
  // of 0.5 blends them to 0, a scale of 1.
  return std::exp2(logWidth + (logHeight - logWidth) * Clamp01(matchWidthOrHeight_));
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

bool Canvas::isRootCanvas() const {
  for (const Node* n = node().parent(); n; n = n->parent())
    if (n->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::DriveNode() {
  if (!isRootCanvas()) return;
  Node& n = node();
  const float s = scaleFactor();
  const Vec3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f);
  const Quat none(1.0f, 0.0f, 0.0f, 0.0f);
  // The node is written only where it differs, so repeated calls at one window size change
  // nothing.
  if (n.localScale() != Vec3(s)) n.SetLocalScale(Vec3(s));
  if (n.rotation() != none) n.SetRotation(none);
  if (glm::length(n.position() - centre) > 1e-4f) n.SetPosition(centre);
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> order;
  for (Canvas* c : Enabled())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) order.push_back(c);
  std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay;
    // When the modes differ, the camera canvas comes first whatever its sortingOrder, so overlays
    // draw on top.
    if (aOverlay != bOverlay) return bOverlay;
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    // std::sort does not keep the order of equal items, so the id settles ties.
    return a->instanceId() < b->instanceId();
  });
  return order;
}

}  // namespace engine
