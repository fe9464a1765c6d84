#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// How a canvas reaches the screen. Both draw over the 3D scene in window space; a camera
/// canvas belongs to an interface camera (the object tagged "UI Cam") and draws under every
/// overlay canvas.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

/// How the reference resolution is scaled to the window (field "screenMatchMode"):
/// MatchWidthOrHeight blends the width's and the height's scale by matchWidthOrHeight; Expand
/// takes the smaller of the two, so that the whole reference rectangle fits and the canvas is at
/// least that large both ways (the way portrait games keep every corner on any phone: a taller
/// phone gets a taller canvas, a tablet a wider one); Shrink takes the larger.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// An interface layer: the root of a tree of interface elements. Its rectangle is the window,
/// measured in canvas units: the reference resolution (1080x1920 by default) scaled to the
/// window (Screen::width/height) as screenMatchMode says: matching its width
/// (matchWidthOrHeight 0), its height (1) or a blend between them, or expanding to fit it. Canvases
/// draw in their sort order (higher on top; equal orders by creation), elements of one canvas in
/// tree order (later siblings on top).
///
/// A root canvas drives its own node: placed at the window's centre and scaled by the scale
/// factor, so that interface world space is window pixels with the origin at the lower left and
/// y up (an element anchored at its parent's pivot has its node's world x, y there). A Canvas
/// below another canvas is an ordinary element of it.
class Canvas : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  CanvasRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
  /// The interface camera's object (camera mode), or null.
  GameObject* worldCamera() const { return worldCamera_; }
  void SetWorldCamera(GameObject* camera) { worldCamera_ = camera; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = Clamp01(match); }

  /// Window pixels per canvas unit for the current window size.
  float scaleFactor() const;
  /// The window's size in canvas units.
  Vec2 size() const;
  /// True when no ancestor carries a Canvas.
  bool isRootCanvas() const;
  /// Places the canvas's node for the current window size (done every frame by the interface).
  void DriveNode();

  /// The enabled root canvases on active objects, in drawing order (bottom first).
  static std::vector<Canvas*> DrawOrder();

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  GameObject* worldCamera_ = nullptr;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.5f;
  int sortingOrder_ = 0;
};

}  // namespace engine
