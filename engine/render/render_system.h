#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image_file.h"
#include "engine/render/internal/render_list_builder.h"
#include "engine/render/render_surface.h"
#include "engine/render/ui_draw.h"

namespace engine {

class GlRenderer;

/// Counts of the frame drawn last.
struct RenderStats {
  long frames = 0;
  size_t drawCalls = 0;
  size_t meshInstances = 0;
  size_t culled = 0;
  size_t particles = 0;
};

/// The drawing phase of the frame: samples trails, builds the render list from Camera::main()
/// and, with a surface, draws it with OpenGL, then the interface's UiDrawList on top, and
/// presents. Without a surface (headless) no GL is touched; the list is still built, every frame
/// or only for the report (BuildListsOnDemand). A frame the surface will not show (canDraw false)
/// builds no list either. Either way the interface's list is cleared for the next frame.
class RenderSystem : public EngineSystem {
 public:
  /// `surface` null: headless. With a surface, its GL context must be current.
  explicit RenderSystem(RenderSurface* surface = nullptr);
  ~RenderSystem() override;
  /// Prepares the GL back end (compiles shaders, makes meshes); false with `error` when the
  /// context cannot do it. Headless: always true.
  bool Init(std::string& error);
  /// Headless: the lists are built only when the report asks what the frame draws (from the
  /// scene as the last frame left it), not every frame. No effect with a surface.
  void BuildListsOnDemand() { listsOnDemand_ = true; }

  void Draw() override;
  void SceneUnloaded() override;
  void WriteReport(Report& report) const override;

  /// Draws the current scene now and reads the frame back (row 0 at the top) without
  /// presenting it; false when headless or the read fails.
  bool Capture(ImagePixels& out);
  /// Writes the frame drawn in frame `frame` (or in the frame in which the engine was asked to
  /// quit, if that comes first) to a PNG at `path`, before presenting it. A failure to draw or
  /// write it is printed and ends the run with exit status 1.
  void SaveScreenshot(const std::string& path, long frame);

  /// The list of the last frame (built on demand: of the last report).
  const RenderList& lastList() const { return list_; }
  const RenderStats& stats() const { return stats_; }

 private:
  void Prepare();
  void SampleTrails();
  void BuildList() const;
  void CountDrawn() const;
  void RebuildRenderer();
  bool WriteScreenshot();
  /// Where the game draws: the surface's viewport, or the screen when headless.
  ViewportRect viewport() const;
  RenderSurface* surface_;
  std::unique_ptr<GlRenderer> gl_;
  int contextGeneration_ = 0;
  // Built in the report when on demand, hence mutable.
  mutable RenderListBuilder builder_;
  mutable RenderList list_;
  mutable RenderStats stats_;
  bool listsOnDemand_ = false;
  mutable bool listStale_ = false;  // a frame ran since the list was built
  std::vector<UiBatch> uiBatches_;
  std::string screenshotPath_;
  long screenshotFrame_ = -1;
  bool screenshotSaved_ = false;
};

}  // namespace engine
