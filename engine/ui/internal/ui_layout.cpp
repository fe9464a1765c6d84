/*
 * Works out where interface elements stand in the window and walks their graphics in drawing order
 * or its reverse. A frame holds an element's size, its pivot and a matrix from its own space to
 * window pixels; it starts at a canvas and is built downward, parent before child, by ChildFrame.
 * Walks make these frames on demand and narrow a clip area at each mask, while FrameOf climbs to
 * the outermost canvas and composes the chain back down. Frames are not kept between calls, so
 * each call sees the tree as it stands.
 */
#include "engine/ui/internal/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// What a component is to the layout, known by its type: hit tests walk the whole interface each
// physics step, and a cast of every component on the way was half their time.
enum class UiPart : uint8_t { Other, Graphic, Mask, Rect };
// The casts run once per concrete type and later components of that type reuse the answer. Callers
// rely on it for their static_cast, so a kind may be given only where the matching dynamic_cast
// succeeded.
UiPart PartOf(const Component& c) {
  static std::unordered_map<const std::type_info*, UiPart> kinds;
  const auto [at, fresh] = kinds.try_emplace(&typeid(c), UiPart::Other);
  if (fresh)
    at->second = dynamic_cast<const Graphic*>(&c)         ? UiPart::Graphic
                 : dynamic_cast<const RectMask2D*>(&c)    ? UiPart::Mask
                 : dynamic_cast<const RectTransform*>(&c) ? UiPart::Rect
                                                          : UiPart::Other;
  return at->second;
}

const RectTransform* RectOf(const Node& node) {
  for (const auto& c : node.gameObject()->components())
    if (PartOf(*c) == UiPart::Rect && !c->isDestroying())
      return static_cast<const RectTransform*>(c.get());
  return nullptr;
}

// The element's turn and scale as seen from the front: the x, y part of its rotated axes.
glm::mat3 LocalTurnAndScale(const Node& node) {
  // Depth is dropped, so a turn of 60 degrees about y leaves an x axis of 0.5 and the element
  // appears half as wide; at 90 degrees it has no width.
  const Quat q = node.localRotation();
  const Vec3 s = node.localScale();
  const Vec3 x = q * Vec3(s.x, 0.0f, 0.0f);
  const Vec3 y = q * Vec3(0.0f, s.y, 0.0f);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(x.x, x.y, 0.0f);
  m[1] = glm::vec3(y.x, y.y, 0.0f);
  return m;
}

// A node's frame, made from its parent's when first asked for: a hit test needs the frames only
// on the way to the graphics that take hits, which are few.
class LazyFrame {
 public:
  explicit LazyFrame(const UiFrame& frame) : frame_(frame), made_(true) {}
  // Keeps pointers only: the parent frame and node must outlive this one. In the walk they do, as
  // the parent belongs to a caller still on the stack.
  LazyFrame(const LazyFrame& parent, const Node& node) : parent_(&parent), node_(&node) {}
  const UiFrame& Get() const {
    if (!made_) {
      // Asks the parent first, which may make the frames of the whole chain above.
      frame_ = UiLayout::ChildFrame(parent_->Get(), *node_);
      made_ = true;
    }
    return frame_;
  }

 private:
  const LazyFrame* parent_ = nullptr;
  const Node* node_ = nullptr;
  mutable UiFrame frame_;
  mutable bool made_ = false;
};

// The graphics of `node` and below, top-most first: the children's from the last child to the
// first, then its own from the last to the first (drawing goes the other way round). True when
// `visit` stopped the walk.
bool VisitTopFirst(const Node& node, const LazyFrame& frame, const UiClip& clip,
                   bool raycastTargetsOnly, const UiLayout::GraphicVisit& visit) {
  const GameObject* object = node.gameObject();
  // An inactive object ends the walk for everything below it too.
  if (!object->activeInHierarchy()) return false;
  const auto& components = object->components();
  const RectMask2D* mask = nullptr;
  for (const auto& c : components)
    if (!c->isDestroying() && PartOf(*c) == UiPart::Mask) {
      mask = static_cast<const RectMask2D*>(c.get());
      break;
    }
  // The mask cuts only the children; the object's own graphics are reported below with the clip it
  // was given.
  const UiClip inner = mask && mask->enabled() ? clip.Within(frame.Get()) : clip;
  const std::vector<Node*>& children = node.children();
  for (size_t i = children.size(); i-- > 0;)
    if (VisitTopFirst(*children[i], LazyFrame(frame, *children[i]), inner, raycastTargetsOnly,
                      visit))
      return true;
  for (size_t i = components.size(); i-- > 0;) {
    Component& c = *components[i];
    if (c.isDestroying() || PartOf(c) != UiPart::Graphic) continue;
    auto* g = static_cast<Graphic*>(&c);
    if (!g->enabled() || (raycastTargetsOnly && !g->raycastTarget())) continue;
    if (visit({g, frame.Get(), clip})) return true;
  }
  return false;
}
}  // namespace

Vec2 UiFrame::ToWindow(Vec2 p) const {
  const glm::vec3 w = toWindow * glm::vec3(p, 1.0f);
  return {w.x, w.y};
}

Vec2 UiFrame::FromWindow(Vec2 windowPoint) const {
  const glm::vec3 local = glm::inverse(toWindow) * glm::vec3(windowPoint, 1.0f);
  return {local.x, local.y};
}

float UiFrame::pixelsPerUnit() const {
  // The determinant is the area scale, negative because y is flipped. Scales of 2 and 8 give 16,
  // so 4 pixels per unit.
  const float det = toWindow[0][0] * toWindow[1][1] - toWindow[1][0] * toWindow[0][1];
  return std::sqrt(std::fabs(det));
}

bool UiFrame::Contains(Vec2 windowPoint) const {
  const float det = toWindow[0][0] * toWindow[1][1] - toWindow[1][0] * toWindow[0][1];
  // Must come before FromWindow, which inverts the matrix.
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing, or turned edge-on
  const Vec2 p = FromWindow(windowPoint);
  const UiRect r = rect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

UiClip UiClip::Within(const UiFrame& frame) const {
  const UiRect r = frame.rect();
  // The clip is an upright window box, so a turned mask cuts by the box around its four corners.
  const Vec2 corners[4] = {frame.ToWindow(r.min()), frame.ToWindow({r.x, r.y + r.height}),
                           frame.ToWindow(r.max()), frame.ToWindow({r.x + r.width, r.y})};
  UiClip out;
  out.active = true;
  out.min = out.max = corners[0];
  for (const Vec2& c : corners) {
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  if (active) {
    // Areas that do not meet leave min beyond max: 0..100 with 150..200 gives min 150, max 100.
    out.min = glm::max(out.min, min);
    out.max = glm::min(out.max, max);
  }
  return out;
}

UiFrame UiLayout::CanvasFrame(const Canvas& canvas) {
  const float s = canvas.scaleFactor();
  UiFrame f;
  f.toWindow = glm::mat3(1.0f);
  f.toWindow[0][0] = s;
  f.toWindow[1][1] = -s;  // window pixels run down
  // The canvas origin is the screen centre. At scale 2 on 1920 by 1080, point (10, 20) lands at
  // (980, 500).
  f.toWindow[2] = glm::vec3(Screen::width() * 0.5f, Screen::height() * 0.5f, 1.0f);
  f.size = canvas.size();
  f.pivot = Vec2(0.5f);
  return f;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const Node& child) {
  const Vec2 parentMin = -parent.pivot * parent.size;
  UiFrame f;
  Vec2 pivotAt;
  if (const RectTransform* rt = RectOf(child)) {
    const Vec2 aMin = rt->anchorMin(), aMax = rt->anchorMax();
    // With a 200 by 100 parent pivoted at its centre, both anchors and the pivot at (1, 1),
    // sizeDelta (40, 20) and anchoredPosition (-10, -10), the size is 40 by 20, the anchor point
    // (100, 50) and the pivot lands at (90, 40).
    f.size = (aMax - aMin) * parent.size + rt->sizeDelta();
    f.pivot = rt->pivot();
    const Vec2 anchorPoint = parentMin + (aMin + (aMax - aMin) * f.pivot) * parent.size;
    pivotAt = anchorPoint + rt->anchoredPosition();
  } else {
    // Without a RectTransform the node passes on its parent's size and pivot, shifted by its local
    // position.
    f.size = parent.size;
    f.pivot = parent.pivot;
    pivotAt = Vec2(child.localPosition());
  }
  glm::mat3 local = LocalTurnAndScale(child);
  local[2] = glm::vec3(pivotAt, 1.0f);
  // The child's matrix applies first, so its own turn and scale act about its pivot and do not
  // move it.
  f.toWindow = parent.toWindow * local;
  return f;
}

Canvas* UiLayout::RootCanvasOf(const Node& node) {
  // Overwritten on the way up, so the outermost canvas wins over nested ones.
  Canvas* root = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = n->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

bool UiLayout::FrameOf(const Node& node, UiFrame& out) {
  std::vector<const Node*> chain;
  const Node* rootNode = nullptr;
  for (const Node* n = &node; n; n = n->parent()) {
    chain.push_back(n);
    if (n->gameObject()->GetComponent<Canvas>()) rootNode = n;
  }
  // `out` is left untouched when no canvas is found.
  if (!rootNode) return false;
  while (chain.back() != rootNode) chain.pop_back();
  out = CanvasFrame(*rootNode->gameObject()->GetComponent<Canvas>());
  // The chain runs from the node up to the canvas, so it is read backwards, skipping the canvas
  // itself.
  for (size_t i = chain.size() - 1; i-- > 0;) out = ChildFrame(out, *chain[i]);
  return true;
}

Vec2 UiLayout::SizeOf(const Node& node) {
  UiFrame frame;
  if (FrameOf(node, frame)) return frame.size;
  // Outside a canvas sizes still resolve from the ancestors, with zero above the top: a parent 100
  // wide gives a fully stretched child with sizeDelta -20 a width of 80.
  const Vec2 parentSize = node.parent() ? SizeOf(*node.parent()) : Vec2(0.0f);
  if (const RectTransform* rt = RectOf(node))
    return (rt->anchorMax() - rt->anchorMin()) * parentSize + rt->sizeDelta();
  return parentSize;
}

bool UiLayout::VisitTopFirst(const GraphicVisit& visit, bool raycastTargetsOnly) {
  const std::vector<Canvas*> canvases = Canvas::DrawOrder();
  for (size_t i = canvases.size(); i-- > 0;)
    if (engine::VisitTopFirst(canvases[i]->node(), LazyFrame(CanvasFrame(*canvases[i])), UiClip{},
                              raycastTargetsOnly, visit))
      return true;
  return false;
}

std::vector<PlacedGraphic> UiLayout::VisibleGraphics() {
  std::vector<PlacedGraphic> out;
  VisitTopFirst(
      [&out](const PlacedGraphic& placed) {
        out.push_back(placed);
        return false;
      },
      false);
  // The walk gives top-most first; reversed, it is the order to draw in.
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace engine
