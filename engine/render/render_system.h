#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image_file.h"
#include "engine/render/render_list.h"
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
/// presents. Without a surface (headless) no GL is touched; the list is still built.
class RenderSystem : public EngineSystem {
 public:
  /// `surface` null: headless. With a surface, its GL context must be current.
  explicit RenderSystem(RenderSurface* surface = nullptr);
  ~RenderSystem() override;
  /// Prepares the GL back end (compiles shaders, makes meshes); false with `error` when the
  /// context cannot do it. Headless: always true.
  bool Init(std::string& error);

  void Render() override;
  void SceneUnloaded() override;
  void WriteReport(Report& report) const override;

  /// Draws the current scene now and reads the frame back (row 0 at the top) without
  /// presenting it; false when headless or the read fails.
  bool Capture(ImagePixels& out);
  /// Draws the frame into the surface without presenting it (tests, screenshots).
  void Draw();

  const RenderList& lastList() const { return list_; }
  const RenderStats& stats() const { return stats_; }
  bool headless() const { return !gl_; }

 private:
  void Prepare();
  RenderSurface* surface_;
  std::unique_ptr<GlRenderer> gl_;
  RenderListBuilder builder_;
  RenderList list_;
  RenderStats stats_;
  std::vector<UiBatch> uiBatches_;
};

}  // namespace engine
