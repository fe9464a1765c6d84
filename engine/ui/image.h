#pragma once
#include "engine/core/check.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

/// How an image covers its rectangle (field "imageType"): stretched whole, or sliced into nine
/// parts whose corners keep the size of the sprite's border (in canvas units, one per sprite pixel;
/// shrunk evenly when the rectangle is smaller) while the edges and middle stretch.
enum class ImageType { Simple = 0, Sliced = 1 };

/// How a partly filled image is cut.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

/// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0
/// bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int {
  kFillLeft = 0,
  kFillRight = 1,
  kFillBottom = 0,
  kFillTop = 1,
  kRadialBottom = 0,
  kRadialRight = 1,
  kRadialTop = 2,
  kRadialLeft = 3
};

/// An interface picture: a sprite (or plain white) over the element's rectangle (see ImageType),
/// tinted by its colour, showing the part given by fillAmount (0 nothing .. 1 all) cut by
/// fillMethod from fillOrigin (radial fills turn clockwise unless fillClockwise is false; a
/// radial fill draws the sprite whole, not sliced).
class Image : public Graphic {
 public:
  static void Describe(TypeBuilder<Image>& t);

  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  Sprite* sprite() const { return sprite_; }
  /// Null shows plain colour.
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) {
    ENGINE_CHECK(detail::IsFinite(amount));
    fillAmount_ = Clamp01(amount);
  }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  /// Keeps the sprite's aspect ratio inside the rectangle (centred) when true.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  using Graphic::BuildMesh;
  void BuildMesh(UiMesh& mesh, const UiRect& rect, const Color& tint,
                 float pixelsPerUnit) const override;

 private:
  Sprite* sprite_ = nullptr;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
