#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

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
// A rectangle of the picture: where it goes and the texture at its lower left and upper right.
struct Piece {
  Vec2 min, max, uvMin, uvMax;
  Vec2 UvAt(Vec2 p) const {
    const Vec2 t = (p - min) / (max - min);
    return uvMin + (uvMax - uvMin) * t;
  }
};

// The picture as one stretched piece, or nine for a sliced sprite with a border.
std::vector<Piece> Pieces(const Sprite* sprite, ImageType type, const UiRect& r, const UvMap& uv) {
  const Vec4 border = sprite ? sprite->border() : Vec4(0.0f);
  if (type != ImageType::Sliced || border == Vec4(0.0f))
    return {{r.min(), r.max(), uv(r.min()), uv(r.max())}};
  // Edge widths in canvas units, shrunk evenly on an axis where they do not fit.
  Vec2 low(border.x, border.y), high(border.z, border.w);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = axis == 0 ? r.width : r.height, need = low[axis] + high[axis];
    if (need > room && need > 0.0f) {
      low[axis] *= room / need;
      high[axis] *= room / need;
    }
  }
  const Vec2 size = sprite->size(), spriteUvMin = sprite->uvMin(), spriteUvMax = sprite->uvMax();
  const float xs[4] = {r.x, r.x + low.x, r.x + r.width - high.x, r.x + r.width};
  const float ys[4] = {r.y, r.y + low.y, r.y + r.height - high.y, r.y + r.height};
  // The sprite's own cuts, as fractions of it (x from the left, y from the bottom).
  const float us[4] = {0.0f, border.x / size.x, 1.0f - border.z / size.x, 1.0f};
  const float vs[4] = {0.0f, border.y / size.y, 1.0f - border.w / size.y, 1.0f};
  const auto texture = [&](float u, float v) {
    return Vec2(spriteUvMin.x + (spriteUvMax.x - spriteUvMin.x) * u,
                spriteUvMax.y + (spriteUvMin.y - spriteUvMax.y) * v);
  };
  std::vector<Piece> pieces;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (xs[col] < xs[col + 1] && ys[row] < ys[row + 1])
        pieces.push_back({{xs[col], ys[row]},
                          {xs[col + 1], ys[row + 1]},
                          texture(us[col], vs[row]),
                          texture(us[col + 1], vs[row + 1])});
  return pieces;
}
}  // namespace

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_)
      .Field("imageType", &Image::type_)
      .Field("color", &Image::color_)
      .Field("raycastTarget", &Image::raycastTarget_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Between(0, 1)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Action("SetFillAmount", &Image::SetFillAmount);
}

void Image::BuildMesh(UiMesh& mesh, const UiRect& rect, const Color& tint,
                      float /*pixelsPerUnit*/) const {
  UiRect r = rect;
  const float amount = Clamp01(fillAmount_);
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;  // nothing to cover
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
  if (fillMethod_ == FillMethod::Radial360 && amount < 1.0f) {
    // Origins bottom, right, top, left point down, right, up and left from the centre.
    const float starts[] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = starts[std::clamp(fillOrigin_, 0, 3)];
    AddRadial(mesh, texture, r, uv, start, amount * 2.0f * kPi, fillClockwise_, c);
    return;
  }
  // The part of the rectangle the fill shows; parts of the picture outside it are cut off.
  Vec2 showMin = r.min(), showMax = r.max();
  if (fillMethod_ == FillMethod::Horizontal) {
    if (fillOrigin_ == kFillRight)
      showMin.x = showMax.x - r.width * amount;
    else
      showMax.x = showMin.x + r.width * amount;
  } else if (fillMethod_ == FillMethod::Vertical) {
    if (fillOrigin_ == kFillTop)
      showMin.y = showMax.y - r.height * amount;
    else
      showMax.y = showMin.y + r.height * amount;
  }
  for (const Piece& piece : Pieces(sprite_, type_, r, uv)) {
    const Vec2 min = glm::max(piece.min, showMin), max = glm::min(piece.max, showMax);
    if (min.x >= max.x || min.y >= max.y) continue;
    mesh.AddQuad(texture, min, max, piece.UvAt(min), piece.UvAt(max), c);
  }
}

}  // namespace engine
