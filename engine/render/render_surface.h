#pragma once

namespace engine {

/// Where frames go: a window with a current GL context, made by the platform shell. The
/// renderer draws into its default framebuffer and then presents it.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  /// Size of the drawable area in pixels.
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  /// Shows the frame just drawn (swaps buffers; waits for vsync where it is on).
  virtual void Present() = 0;
  /// False while the GL context is lost (a browser may take it away); nothing is drawn then.
  virtual bool canDraw() const { return true; }
  /// Changes each time the context was made anew after a loss: everything the renderer made in
  /// the old one is gone.
  virtual int contextGeneration() const { return 0; }

  /// The surface the platform shell opened for this run, or null (headless). Set by the shell
  /// before the renderer starts; cleared when the window closes.
  static RenderSurface* current();
  static void SetCurrent(RenderSurface* surface);
};

}  // namespace engine
