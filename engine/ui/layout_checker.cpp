/*
 * Measures the interface as it is laid out now and lists what does not fit. Check takes the
 * graphics in drawing order, builds each one's mesh to find what can be seen of it, and tests that
 * against the screen, its modal panel and its text rectangle. Graphics that show something then
 * lead to the buttons that own them, which are judged by their own rectangles for size and for
 * overlap with each other. Problems with graphics therefore come before problems with buttons in
 * the result.
 */
#include "engine/ui/layout_checker.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_layout.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {
constexpr float kTolerance = 1.0f;  // window pixels

struct Box {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  bool empty = true;
  void Add(Vec2 p) {
    // The first point replaces the zero defaults; otherwise a box far from the window's corner
    // would stretch back to it.
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  Vec2 size() const { return max - min; }
};

std::string PathOf(const Node& node) {
  std::string path = node.gameObject()->name();
  // Each ancestor is put in front, so the path reads from the root down, as in "Canvas/Menu/Play".
  for (const Node* n = node.parent(); n; n = n->parent())
    path = n->gameObject()->name() + "/" + path;
  return path;
}

std::string Pixels(float v) {
  char text[32];
  // Rounding affects only the text, not the tests: an overrun of 1.4 passes the tolerance of 1 and
  // is reported as 1.
  std::snprintf(text, sizeof text, "%.0f", v);
  return text;
}

// The window box of a frame's rectangle.
Box WindowBox(const UiFrame& frame) {
  const UiRect r = frame.rect();
  Box box;
  for (const Vec2 corner : {r.min(), Vec2(r.x, r.y + r.height), r.max(), Vec2(r.x + r.width, r.y)})
    box.Add(frame.ToWindow(corner));
  return box;
}

// What a graphic draws that can be seen, in its own space and in window pixels (clipped by
// its masks); empty when it draws nothing visible.
void ShownBoxes(const PlacedGraphic& placed, Box& local, Box& window) {
  UiMesh mesh;
  placed.graphic->BuildMesh(mesh, placed.frame.rect(), Color(1.0f), placed.frame.pixelsPerUnit());
  for (const UiMesh::Part& part : mesh.parts)
    for (const UiVertex& v : part.vertices) {
      // Nearly transparent vertices do not count, so an invisible press area has no shown box.
      if (v.color.a <= 0.01f) continue;
      local.Add(v.position);
      window.Add(placed.frame.ToWindow(v.position));
    }
  if (window.empty || !placed.clip.active) return;
  // Only the window box is cut by the masks. `local` keeps the full drawn extent, so a label
  // partly hidden by a mask is still measured whole against its rectangle.
  window.min = glm::max(window.min, placed.clip.min);
  window.max = glm::min(window.max, placed.clip.max);
  // Masked away entirely: an empty box makes Check skip the graphic.
  if (window.min.x >= window.max.x || window.min.y >= window.max.y) window = Box{};
}

void CheckOutside(const PlacedGraphic& placed, const Box& window, std::vector<LayoutProblem>& out) {
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // A picture that fills the screen may run past its edges, as backgrounds do. On a 1920 x 1080
  // window, one reaching from -100 to 2020 across and from 0 to 1080 down is accepted.
  const bool coversScreen = window.min.x <= kTolerance && window.min.y <= kTolerance &&
                            window.max.x >= screen.x - kTolerance &&
                            window.max.y >= screen.y - kTolerance;
  if (coversScreen) return;
  // Each value is how far the box sticks out on that side, negative when it stays inside. A left
  // edge at -12 gives 12 px past the left.
  const float left = -window.min.x, top = -window.min.y;
  const float right = window.max.x - screen.x, bottom = window.max.y - screen.y;
  std::string detail;
  auto side = [&detail](float by, const char* name) {
    if (by > kTolerance)
      detail += (detail.empty() ? "" : ", ") + Pixels(by) + " px past the " + name;
  };
  side(left, "left");
  side(right, "right");
  side(top, "top");
  side(bottom, "bottom");
  if (!detail.empty())
    out.push_back({LayoutProblem::Kind::OutsideScreen, PathOf(placed.graphic->node()), "", detail});
}

// A modal panel blocks the whole screen, so its dimmer should show it does.
void CheckPanel(const PlacedGraphic& placed, const Box& window, std::vector<LayoutProblem>& out) {
  const ModalPanel* panel = placed.graphic->GetComponent<ModalPanel>();
  if (!panel || !panel->isActiveAndEnabled()) return;
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  std::string detail;
  auto side = [&detail](float bare, const char* name) {
    if (bare > kTolerance)
      detail += (detail.empty() ? "" : ", ") + Pixels(bare) + " px at the " + name;
  };
  // Here a positive value is a bare strip: a dimmer that starts at x = 40 leaves 40 px at the
  // left. Drawing past the screen gives a negative value and is no problem.
  side(window.min.x, "left");
  side(screen.x - window.max.x, "right");
  side(window.min.y, "top");
  side(screen.y - window.max.y, "bottom");
  if (!detail.empty())
    out.push_back({LayoutProblem::Kind::PanelShort, PathOf(placed.graphic->node()), "", detail});
}

void CheckText(const PlacedGraphic& placed, const Box& local, std::vector<LayoutProblem>& out) {
  const TextLabel* label = dynamic_cast<const TextLabel*>(placed.graphic);
  if (!label || local.empty) return;
  const UiRect r = placed.frame.rect();
  // Letters reach a little above and below their line; a tenth of the size is their due.
  const float slack = kTolerance + label->fontSize() * 0.1f;
  // The worse of the two sides counts, in canvas units. With a font size of 20 the slack is 1 + 2
  // = 3, so letters reaching 5 past one side are reported and letters reaching 2 are not.
  const float wide = std::max(r.x - local.min.x, local.max.x - (r.x + r.width));
  const float high = std::max(r.y - local.min.y, local.max.y - (r.y + r.height));
  std::string detail;
  if (wide > slack) detail = Pixels(wide) + " units wider on a side";
  if (high > slack)
    detail += (detail.empty() ? "" : ", ") + Pixels(high) + " units taller on a side";
  if (!detail.empty())
    out.push_back({LayoutProblem::Kind::TextOverflow, PathOf(label->node()), "",
                   "\"" + label->plainText() + "\" in " + Pixels(r.width) + "x" + Pixels(r.height) +
                       ": " + detail});
}

// The window box serves the overlap test and referenceSize the size test, so the least size means
// the same at every canvas scale.
struct ShownButton {
  const Button* button;
  Box window;
  Vec2 referenceSize;
};

// A button a player can reach: active, enabled and interactable, and what the pointer meets at
// its middle is a button (itself, or another one drawn over it: an overlap). A panel drawn over
// it, or an open modal panel it is not part of, takes the press there.
bool Pressable(const Button& button, const Box& window) {
  if (!button.isActiveAndEnabled() || !button.interactable()) return false;
  const ModalPanel* modal = ModalPanel::TopMost();
  // A button outside the open panel is dropped before the raycast, even where nothing is drawn
  // over it.
  if (modal && !modal->Holds(button.node())) return false;
  const Graphic* top = EventSystem::Raycast((window.min + window.max) * 0.5f);
  // Accepting whichever button is on top matters: asking for this very one would drop the lower of
  // two overlapping buttons before they could be compared.
  return top && top->gameObject()->GetComponentInParent<Button>();
}
}  // namespace

const char* LayoutProblemName(LayoutProblem::Kind kind) {
  switch (kind) {
    case LayoutProblem::Kind::OutsideScreen:
      return "outside the screen";
    case LayoutProblem::Kind::ButtonsOverlap:
      return "buttons overlap";
    case LayoutProblem::Kind::TextOverflow:
      return "text overflows";
    case LayoutProblem::Kind::ButtonTooSmall:
      return "button too small";
    case LayoutProblem::Kind::PanelShort:
      return "panel leaves bands bare";
  }
  // Reached only by a value outside the enum.
  return "?";
}

std::string LayoutProblem::ToText() const {
  std::string text = std::string(LayoutProblemName(kind)) + ": " + element;
  if (!other.empty()) text += " and " + other;
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

std::vector<LayoutProblem> LayoutChecker::Check(float minButtonSize) {
  // Has to come before VisibleGraphics, so that the frames are read after the canvases have driven
  // their nodes.
  for (Canvas* canvas : Canvas::DrawOrder()) canvas->DriveNode();
  std::vector<LayoutProblem> problems;
  std::vector<PlacedGraphic> shown;
  for (const PlacedGraphic& placed : UiLayout::VisibleGraphics()) {
    Box local, window;
    ShownBoxes(placed, local, window);
    // Graphics dropped here are also missing from `shown`, so a button with no visible graphic is
    // not checked.
    if (window.empty) continue;
    shown.push_back(placed);
    CheckOutside(placed, window, problems);
    CheckPanel(placed, window, problems);
    CheckText(placed, local, problems);
  }

  std::vector<ShownButton> buttons;
  for (const PlacedGraphic& placed : shown) {
    const Button* button = placed.graphic->gameObject()->GetComponentInParent<Button>();
    // A button's background and its label both lead to the same button, which must be listed once
    // or it would overlap itself.
    if (!button || std::any_of(buttons.begin(), buttons.end(),
                               [button](const ShownButton& b) { return b.button == button; }))
      continue;
    UiFrame frame;
    // Fails when the button sits above the canvas rather than under it. Past this line a canvas is
    // known to exist, so RootCanvasOf does not return null.
    if (!UiLayout::FrameOf(button->node(), frame)) continue;
    const Canvas* canvas = UiLayout::RootCanvasOf(button->node());
    const Box window = WindowBox(frame);
    if (!Pressable(*button, window)) continue;
    // A box 96 pixels wide under a scale factor of 2 counts as 48 reference pixels.
    buttons.push_back({button, window, window.size() / canvas->scaleFactor()});
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    const ShownButton& a = buttons[i];
    // Half a pixel of leeway absorbs rounding: with a minimum of 48, a side of 47.5 passes and
    // 47.4 is reported.
    if (a.referenceSize.x < minButtonSize - 0.5f || a.referenceSize.y < minButtonSize - 0.5f)
      problems.push_back({LayoutProblem::Kind::ButtonTooSmall, PathOf(a.button->node()), "",
                          Pixels(a.referenceSize.x) + "x" + Pixels(a.referenceSize.y) +
                              " reference pixels, under " + Pixels(minButtonSize)});
    // Starting after i compares each pair once.
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const ShownButton& b = buttons[j];
      // Boxes spanning 0 to 100 and 90 to 200 share 10; a gap comes out negative. Both axes must
      // exceed the tolerance, so buttons that merely touch are not reported.
      const Vec2 overlap =
          glm::min(a.window.max, b.window.max) - glm::max(a.window.min, b.window.min);
      if (overlap.x > kTolerance && overlap.y > kTolerance)
        problems.push_back({LayoutProblem::Kind::ButtonsOverlap, PathOf(a.button->node()),
                            PathOf(b.button->node()),
                            Pixels(overlap.x) + "x" + Pixels(overlap.y) + " px in common"});
    }
  }
  return problems;
}

}  // namespace engine
