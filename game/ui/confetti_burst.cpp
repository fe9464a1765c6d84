/*
 * Simulates and draws a burst of small tumbling rectangles without any scene objects for them.
 * Burst fills the piece list from the origins, Update integrates the motion and removes finished
 * pieces, and BuildMesh turns the survivors into two triangles apiece. All three share the piece
 * list and the rectangle size recorded at launch, which defines the space the positions are in.
 * Enabling the element starts a burst, and an empty list makes Update return at once.
 */
#include "game/ui/confetti_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Rotates by the usual 2D rotation matrix, counterclockwise with y up: (1, 0) turned by 90 degrees
// becomes (0, 1).
engine::Vec2 Turned(engine::Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void ConfettiBurst::Describe(engine::TypeBuilder<ConfettiBurst>& t) {
  t.Field("origins", &ConfettiBurst::origins)
      .Field("aimPoint", &ConfettiBurst::aimPoint)
      .Field("piecesPerOrigin", &ConfettiBurst::piecesPerOrigin)
      .AtLeast(0)
      .Field("spreadDegrees", &ConfettiBurst::spreadDegrees)
      .AtLeast(0)
      .Field("minSpeed", &ConfettiBurst::minSpeed)
      .AtLeast(0)
      .Field("maxSpeed", &ConfettiBurst::maxSpeed)
      .AtLeast(0)
      .Field("gravity", &ConfettiBurst::gravity)
      .Field("drag", &ConfettiBurst::drag)
      .AtLeast(0)
      .Field("pieceSize", &ConfettiBurst::pieceSize)
      .AtLeast(0)
      .Field("maxSpin", &ConfettiBurst::maxSpin)
      .AtLeast(0)
      .Field("lifetime", &ConfettiBurst::lifetime)
      .Positive()
      .Field("fadeSeconds", &ConfettiBurst::fadeSeconds)
      .AtLeast(0)
      .Field("colors", &ConfettiBurst::colors)
      .Action("Burst", &ConfettiBurst::Burst);
}

void ConfettiBurst::OnEnable() { Burst(); }

void ConfettiBurst::Burst() {
  pieces_.clear();
  const engine::RectTransform* rt = rectTransform();
  // Positions are stored in units of this size, so it must be taken before any origin is
  // converted; BuildMesh later scales from it to the current rectangle.
  launchedIn_ = rt ? rt->rect().size() : engine::Vec2(0.0f);
  const engine::Vec2 aim = aimPoint * launchedIn_;
  for (const engine::Vec2& origin : origins) {
    const engine::Vec2 from = origin * launchedIn_;
    const engine::Vec2 toAim = aim - from;
    const float length = std::sqrt(toAim.x * toAim.x + toAim.y * toAim.y);
    // An origin lying exactly on the aim point has no direction, so its pieces go straight up
    // instead of dividing by zero.
    const engine::Vec2 ahead = length > 0.0f ? toAim / length : engine::Vec2(0.0f, 1.0f);
    for (int i = 0; i < piecesPerOrigin; ++i) {
      Piece p;
      p.position = from;
      // The centre line is turned by a random angle to either side and then given a random speed.
      // With a spread of 20 the pieces fill a 40-degree fan.
      p.velocity = Turned(ahead, engine::Random::Range(-spreadDegrees, spreadDegrees)) *
                   engine::Random::Range(minSpeed, maxSpeed);
      p.angle = engine::Random::Range(0.0f, 360.0f);
      p.spin = engine::Random::Range(-maxSpin, maxSpin);
      p.flip = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
      p.flipSpeed = engine::Random::Range(4.0f, 12.0f);
      p.age = 0.0f;
      // An empty palette falls back to a fixed colour, so the list is never indexed when it has no
      // entries.
      p.color = colors.empty() ? engine::Color(1.0f)
                               : colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
      pieces_.push_back(p);
    }
  }
}

void ConfettiBurst::Update() {
  if (pieces_.empty()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // The exponential makes the slowing independent of the frame rate: two half steps multiply to
  // the same factor as one whole step. With a drag of 1.6 about 20% of the speed is left after a
  // second, gravity aside.
  const float keep = std::exp(-drag * dt);
  for (Piece& p : pieces_) {
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    p.flip += p.flipSpeed * dt;
    p.age += dt;
  }
  // A piece past a side or the bottom never comes back (the air only slows it, gravity pulls
  // it down); one above the top falls back into sight.
  const float margin = std::max(pieceSize.x, pieceSize.y);
  const auto gone = [&](const Piece& p) {
    return p.age >= lifetime || p.position.y < -margin || p.position.x < -margin ||
           p.position.x > launchedIn_.x + margin;
  };
  // Finished pieces go in one pass after the loop, because erasing inside it would invalidate the
  // iteration.
  pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(), gone), pieces_.end());
}

void ConfettiBurst::BuildMesh(engine::UiMesh& mesh, const engine::UiRect& rect,
                              const engine::Color& tint, float /*pixelsPerUnit*/) const {
  // A screen turned since the burst keeps the pieces where they were, relative to its size.
  const engine::Vec2 scale(launchedIn_.x > 0.0f ? rect.width / launchedIn_.x : 1.0f,
                           launchedIn_.y > 0.0f ? rect.height / launchedIn_.y : 1.0f);
  for (const Piece& p : pieces_) {
    const float left = lifetime - p.age;
    // With a lifetime of 3.5 and a fade of 0.8, a piece is opaque until age 2.7 and at half
    // strength at 3.1. A fade of zero skips the division and keeps the piece opaque until it is
    // removed.
    const float alpha = fadeSeconds > 0.0f ? std::clamp(left / fadeSeconds, 0.0f, 1.0f) : 1.0f;
    engine::Color c = p.color * color_ * tint;
    c.a *= alpha;
    // The tumble narrows the piece as it turns edge-on, and never quite to nothing.
    const engine::Vec2 half(pieceSize.x * 0.5f * std::max(std::abs(std::cos(p.flip)), 0.15f),
                            pieceSize.y * 0.5f);
    // Only the position is scaled, not the half size, so a resized rectangle spreads the pieces
    // differently without stretching them.
    const engine::Vec2 centre = rect.min() + p.position * scale;
    // The corners run counterclockwise from the lower left before turning, and both triangles
    // share the a-d diagonal and the same winding.
    const engine::Vec2 a = centre + Turned({-half.x, -half.y}, p.angle);
    const engine::Vec2 b = centre + Turned({half.x, -half.y}, p.angle);
    const engine::Vec2 d = centre + Turned({half.x, half.y}, p.angle);
    const engine::Vec2 e = centre + Turned({-half.x, half.y}, p.angle);
    const engine::UiVertex va{a, {0.0f, 0.0f}, c}, vb{b, {1.0f, 0.0f}, c}, vd{d, {1.0f, 1.0f}, c},
        ve{e, {0.0f, 1.0f}, c};
    mesh.AddTriangle(0, va, vb, vd);
    mesh.AddTriangle(0, va, vd, ve);
  }
}

}  // namespace game
