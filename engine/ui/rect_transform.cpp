#include "engine/ui/rect_transform.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/ui_layout.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  // "anchoredPosition" is added by RegisterUiTypes: it is the node's position, not a member.
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(node().localPosition()); }

void RectTransform::SetAnchoredPosition(Vec2 v) {
  ENGINE_CHECK(detail::IsFinite(v));
  const Vec3 p = node().localPosition();
  node().SetLocalPosition({v.x, v.y, p.z});
}

UiRect RectTransform::rect() const {
  const Vec2 size = UiLayout::SizeOf(node());
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
  ENGINE_CHECK(detail::IsFinite(size));
  sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize();
}

Vec2 RectTransform::parentSize() const {
  return node().parent() ? UiLayout::SizeOf(*node().parent()) : Vec2(0.0f);
}

Canvas* RectTransform::canvas() const { return UiLayout::RootCanvasOf(node()); }

Vec2 RectTransform::screenPosition() const {
  UiFrame frame;
  return UiLayout::FrameOf(node(), frame) ? frame.ToWindow(Vec2(0.0f)) : anchoredPosition();
}

void RectTransform::SetScreenPosition(Vec2 windowPoint) {
  ENGINE_CHECK(detail::IsFinite(windowPoint));
  UiFrame frame;
  if (!UiLayout::FrameOf(node(), frame)) {
    SetAnchoredPosition(windowPoint);
    return;
  }
  // The pivot sits at the anchored position in the parent's space, so moving it by a window
  // offset is moving the anchored position by that offset taken back through the parent.
  const Node* parent = node().parent();
  UiFrame parentFrame;
  if (!parent || !UiLayout::FrameOf(*parent, parentFrame)) return;  // the canvas itself
  const Vec2 from = parentFrame.FromWindow(frame.ToWindow(Vec2(0.0f)));
  const Vec2 to = parentFrame.FromWindow(windowPoint);
  SetAnchoredPosition(anchoredPosition() + (to - from));
}

bool RectTransform::GetScreenCorners(Vec2 corners[4]) const {
  UiFrame frame;
  if (!UiLayout::FrameOf(node(), frame)) return false;
  const UiRect r = frame.rect();
  corners[0] = frame.ToWindow(r.min());
  corners[1] = frame.ToWindow({r.x, r.y + r.height});
  corners[2] = frame.ToWindow(r.max());
  corners[3] = frame.ToWindow({r.x + r.width, r.y});
  return true;
}

}  // namespace engine
