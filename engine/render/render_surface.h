#pragma once

namespace engine {

/// A rectangle of pixels: x, y its lower left corner.
struct ViewportRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ViewportRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

/// The largest rectangle centred in a `width` x `height` area whose width is at most
/// `maxAspect` times its height (the whole area when it is narrower): a portrait game in a wide
/// window, with bars beside it. `maxAspect` <= 0 keeps the whole area.
ViewportRect FitToAspect(int width, int height, float maxAspect);

/// Where frames go: a window with a current GL context, made by the platform shell. The
/// renderer draws into its default framebuffer and then presents it.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  /// Size of the drawable area in pixels.
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  /// The part of the drawable area the game draws in (the rest shows bars); the whole area
  /// unless the shell letterboxes.
  virtual ViewportRect viewport() const { return {0, 0, drawableWidth(), drawableHeight()}; }
  /// Shows the frame just drawn (swaps buffers; waits for vsync where it is on).
  virtual void Present() = 0;
  /// False while the GL context is lost (a browser may take it away), or for a frame the surface
  /// will not show (one a page runs before the one the browser paints): nothing is drawn then,
  /// and neither the render list nor the interface's triangles are made unless a report reads
  /// them.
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
