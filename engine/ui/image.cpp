#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>


namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Maps points of a rectangle to a sprite's texture: the lower left corner to (uvMin.x, uvMax.y),
// since texture rows run down and the element's y runs up.
struct UvMap {
  UiRect r;
  Vec2 uvMin, uvMax;
  Vec2 operator()(Vec2 p) const {
    const float tx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMax.y + (uvMin.y - uvMax.y) * ty};
  }
};

// The point where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves
// the square [-1, 1]^2.
Vec2 SquareEdge(float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

// A pie of the rectangle: from the start direction, `sweep` radians turning clockwise
// (negative angles) or counter-clockwise. Worked out in the unit square and stretched to the
// rectangle, so that quarter and half fills cut any rectangle into exact quarters and halves.
void AddRadial(UiMesh& mesh, TextureId texture, const UiRect& r, const UvMap& uv, float start,
               float sweep, bool clockwise, const Color& color) {
  const Vec2 centre = r.center(), half = r.size() * 0.5f;
  const auto place = [&](Vec2 unit) { return centre + unit * half; };
  const float direction = clockwise ? -1.0f : 1.0f;
  std::vector<Vec2> rim;
  std::vector<std::pair<float, Vec2>> corners;
  for (int k = 0; k < 4; ++k) {
    const float corner = kPi * 0.25f + kPi * 0.5f * static_cast<float>(k);
    float along = std::fmod((corner - start) * direction, 2.0f * kPi);
    if (along < 0.0f) along += 2.0f * kPi;
    if (along > 1e-6f && along < sweep) corners.push_back({along, SquareEdge(corner)});
  }
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  rim.push_back(SquareEdge(start));
  for (const auto& c : corners) rim.push_back(c.second);
  rim.push_back(SquareEdge(start + direction * sweep));
  const UiVertex middle{centre, uv(centre), color};
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    const Vec2 a = place(rim[i]), b = place(rim[i + 1]);
    mesh.AddTriangle(texture, middle, {a, uv(a), color}, {b, uv(b), color});
  }
}
}  // namespace

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("raycastTarget", &Image::raycastTarget_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_);
}

void Image::BuildMesh(UiMesh& mesh, const UiRect& rect, const Color& tint,
                      float /*pixelsPerUnit*/) const {
  UiRect r = rect;
  const float amount = Clamp01(fillAmount_);
  if (amount <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
  const TextureId texture = sprite_ ? sprite_->texture() : 0;
  const Vec2 uvMin = sprite_ ? sprite_->uvMin() : Vec2(0.0f);
  const Vec2 uvMax = sprite_ ? sprite_->uvMax() : Vec2(1.0f);
  if (preserveAspect_ && sprite_ && sprite_->width() > 0.0f && sprite_->height() > 0.0f) {
    const float aspect = sprite_->width() / sprite_->height();
    const Vec2 centre = r.center();
    if (r.width / r.height > aspect)
      r.width = r.height * aspect;
    else
      r.height = r.width / aspect;
    r.x = centre.x - r.width * 0.5f;
    r.y = centre.y - r.height * 0.5f;
  }
  const Color c = color_ * tint;
  const UvMap uv{r, uvMin, uvMax};
  Vec2 min = r.min(), max = r.max();
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      if (fillOrigin_ == kFillRight)
        min.x = max.x - r.width * amount;
      else
        max.x = min.x + r.width * amount;
      break;
    case FillMethod::Vertical:
      if (fillOrigin_ == kFillTop)
        min.y = max.y - r.height * amount;
      else
        max.y = min.y + r.height * amount;
      break;
    case FillMethod::Radial360:
      if (amount < 1.0f) {
        // Origins bottom, right, top, left point down, right, up and left from the centre.
        const float starts[] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        const float start = starts[std::clamp(fillOrigin_, 0, 3)];
        AddRadial(mesh, texture, r, uv, start, amount * 2.0f * kPi, fillClockwise_, c);
        return;
      }
      break;
  }
  mesh.AddQuad(texture, min, max, uv(min), uv(max), c);
}

}  // namespace engine
