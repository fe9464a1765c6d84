#pragma once
#include "engine/render/render_surface.h"
// The OpenGL back end: 3.3 core on desktops, ES 3.0 on phones and in browsers (the shaders differ
// only in their version line). Internal to engine/render; GL types stay in the .cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image_file.h"
#include "engine/render/internal/render_list.h"
#include "engine/render/ui_draw.h"

namespace engine {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  /// Compiles the shaders (for the current context's kind of GL) and uploads the meshes into it;
  /// false with `error`.
  bool Init(std::string& error);
  /// Draws a frame into `viewport` of the default framebuffer (the list's frame size), the rest
  /// cleared black: sky, opaque batches, the transparent pass, then the interface in window
  /// pixels (`uiWidth` x `uiHeight` over the viewport). Returns the draw calls made.
  size_t Draw(const RenderList& list, const std::vector<UiBatch>& ui, const ViewportRect& viewport,
              int uiWidth, int uiHeight);
  /// Reads a rectangle of the default framebuffer (row 0 at the top, alpha 255).
  bool ReadPixels(const ViewportRect& area, ImagePixels& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
