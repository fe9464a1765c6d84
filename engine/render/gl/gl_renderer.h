#pragma once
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
  /// Draws a frame into the default framebuffer (`width` x `height` pixels): sky, opaque
  /// batches, the transparent pass, then the interface in window pixels (`uiWidth` x `uiHeight`).
  /// Returns the draw calls made.
  size_t Draw(const RenderList& list, const std::vector<UiBatch>& ui, int uiWidth, int uiHeight);
  /// Reads the default framebuffer (row 0 at the top, alpha 255).
  bool ReadPixels(int width, int height, ImagePixels& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
