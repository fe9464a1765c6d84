// The interface's triangles made every frame, or only when the draw lists are read (a run that
// draws nothing, or a frame the surface does not show): the same triangles either way, from the
// interface as it is when read.
#include <gtest/gtest.h>

#include "engine/render/render_surface.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

size_t Vertices() {
  size_t n = 0;
  for (const UiBatch& b : UiDrawList::batches()) n += b.vertices.size();
  return n;
}

class DrawOnDemand : public UiTest {
 protected:
  DrawOnDemand() {
    LoadCanvas(
        R"({"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                         {"type": "Image", "color": [1, 0, 0, 1]}]},
           {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
                                         {"type": "Image"}]})");
  }
  ~DrawOnDemand() override { ui.SetFillOnDemand(false); }
};

TEST_F(DrawOnDemand, ReadingTheListsMakesTheFramesTrianglesOnce) {
  world.Frames(1);
  const size_t everyFrame = Vertices();
  ASSERT_EQ(everyFrame, 12u);  // two rectangles
  UiDrawList::Clear();

  ui.SetFillOnDemand(true);
  world.Frames(3);
  // Made from the interface as it is when read, not as the frame left it.
  GameObject::Find("A")->GetComponent<Image>()->SetColor(Color(0, 0, 1, 1));
  EXPECT_EQ(Vertices(), everyFrame);
  EXPECT_EQ(Vertices(), everyFrame) << "a second read adds nothing";
  EXPECT_EQ(UiDrawList::batches()[0].vertices[0].color, Color(0, 0, 1, 1));
  UiDrawList::Clear();
  EXPECT_EQ(Vertices(), everyFrame) << "after a clear, the next read makes them again";

  ui.SetFillOnDemand(false);
  UiDrawList::Clear();
  EXPECT_EQ(Vertices(), 0u) << "made every frame again, none on reading";
  world.Frames(1);
  EXPECT_EQ(Vertices(), everyFrame);
}

// A surface that shows some frames only (a lost context, or the frames a page runs before the one
// the browser paints).
class SometimesShown : public RenderSurface {
 public:
  int drawableWidth() const override { return 390; }
  int drawableHeight() const override { return 844; }
  void Present() override {}
  bool canDraw() const override { return shown; }
  bool shown = false;
};

TEST_F(DrawOnDemand, AFrameTheSurfaceDoesNotShowMakesItsTrianglesOnlyWhenRead) {
  SometimesShown surface;
  RenderSurface::SetCurrent(&surface);
  struct Restore {
    ~Restore() { RenderSurface::SetCurrent(nullptr); }
  } restore;
  Image* image = GameObject::Find("A")->GetComponent<Image>();
  UiDrawList::Clear();
  world.Frames(1);
  image->SetColor(Color(0, 0, 1, 1));
  EXPECT_EQ(Vertices(), 12u);
  EXPECT_EQ(UiDrawList::batches()[0].vertices[0].color, Color(0, 0, 1, 1))
      << "an unshown frame's triangles are made when read";

  UiDrawList::Clear();
  surface.shown = true;
  world.Frames(1);
  image->SetColor(Color(0, 1, 0, 1));
  EXPECT_EQ(Vertices(), 12u);
  EXPECT_EQ(UiDrawList::batches()[0].vertices[0].color, Color(0, 0, 1, 1))
      << "a shown frame's triangles are made in the frame";
}

}  // namespace
}  // namespace engine::test
