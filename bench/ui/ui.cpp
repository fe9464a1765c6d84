// The interface's cost per frame: a menu-sized canvas of 100 buttons (image, outline, label
// with a colour tag), laid out and turned into triangles, and one pointer-over test.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/data/assets.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_system.h"

namespace {
using Stopwatch = std::chrono::steady_clock;

double Seconds(Stopwatch::time_point a, Stopwatch::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}
}  // namespace

int main() {
  using namespace engine;
  Engine engine;
  Assets::SetRoot(std::string(OVERHEAT_SOURCE_DIR) + "/assets");
  RegisterUiTypes();
  Screen::SetSize(540, 960);
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  constexpr int kButtons = 100;
  for (int i = 0; i < kButtons; ++i) {
    GameObject* b = GameObject::Create("Button " + std::to_string(i), &root->node());
    RectTransform* rt = b->AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 90});
    // Five columns 200 apart and twenty rows 95 apart: button 7 falls in column 2, row 1, at (0,
    // -805). At 200 by 90, neighbours touch side to side and rows leave a gap of 5.
    rt->SetAnchoredPosition({-400.0f + (i % 5) * 200.0f, -900.0f + (i / 5) * 95.0f});
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    b->AddComponent<Outline>();
    GameObject* l = GameObject::Create("Label", &b->node());
    l->AddComponent<RectTransform>()->SetSizeDelta({200, 90});
    l->AddComponent<TextLabel>()->SetText("Level <color=yellow>" + std::to_string(i + 1) +
                                          "</color>");
  }
  // These frames run before the first time is taken, so first-frame work stays out of both
  // figures.
  engine.RunFrames(2);
  constexpr int kFrames = 300;
  // Drops whatever the two frames may have drawn, so the first timed pass starts from an empty
  // list like the rest.
  UiDrawList::Clear();
  const auto t0 = Stopwatch::now();
  for (int f = 0; f < kFrames; ++f) {
    UiSystem::DrawInterface();
    // Without this the list would carry over from pass to pass; its cost counts in the draw
    // figure.
    UiDrawList::Clear();
  }
  const auto t1 = Stopwatch::now();
  int hits = 0;  // the pointer rests at the window's corner, over no button: the full search
  for (int f = 0; f < kFrames; ++f) hits += EventSystem::IsPointerOverGameObject() ? 1 : 0;
  const auto t2 = Stopwatch::now();
  // Seconds divided by 300 passes, then scaled to microseconds: 0.03 s in total prints as 100.0
  // us.
  std::printf("bench ui.draw_100_buttons_us %.1f us\n", Seconds(t0, t1) / kFrames * 1e6);
  std::printf("bench ui.pointer_over_us %.1f us\n", Seconds(t1, t2) / kFrames * 1e6);
  // One hit means the pointer was over something after all, so the search timed was not the
  // intended one and the run fails.
  return hits == 0 ? 0 : 1;
}
