#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "engine/ui/graphic.h"

namespace game {

/// Confetti drawn on the interface, above the panels under it: each time the element is
/// enabled, every origin shoots its pieces towards the aim point; they tumble, slow in the air,
/// drift down and fade out (or leave through a side or the bottom). Paced by real time, so the
/// burst plays while the game is frozen. Origins and the aim point are fractions of the element's
/// rectangle (0,0 lower left, 1,1 upper right); speeds and sizes are in canvas units.
class ConfettiBurst : public engine::Graphic {
 public:
  static void Describe(engine::TypeBuilder<ConfettiBurst>& t);
  ConfettiBurst() { raycastTarget_ = false; }

  /// Shoots a fresh burst.
  void OnEnable() override;
  /// Moves, turns and fades every piece; drops those gone for good.
  void Update() override;

  /// Throws away the pieces in flight and shoots piecesPerOrigin from every origin.
  void Burst();
  /// The pieces still in the air.
  int PiecesInFlight() const { return static_cast<int>(pieces_.size()); }

  void BuildMesh(engine::UiMesh& mesh, const engine::UiRect& rect, const engine::Color& tint,
                 float pixelsPerUnit) const override;

 private:
  struct Piece {
    engine::Vec2 position;  // from the rectangle's lower left corner
    engine::Vec2 velocity;
    float angle;      // degrees
    float spin;       // degrees per second
    float flip;       // phase of the tumble that narrows the piece, radians
    float flipSpeed;  // radians per second
    float age;        // seconds
    engine::Color color;
  };

  std::vector<engine::Vec2> origins;
  engine::Vec2 aimPoint{0.5f, 0.9f};
  int piecesPerOrigin = 40;
  float spreadDegrees = 20.0f;  // either side of the line to the aim point
  float minSpeed = 1200.0f;
  float maxSpeed = 2400.0f;
  float gravity = 1400.0f;
  float drag = 1.6f;  // share of the speed lost per second, so pieces flutter rather than fall
  engine::Vec2 pieceSize{26.0f, 14.0f};
  float maxSpin = 540.0f;
  float lifetime = 3.5f;
  float fadeSeconds = 0.8f;  // the last part of the lifetime, over which a piece fades out
  std::vector<engine::Color> colors;

  std::vector<Piece> pieces_;
  engine::Vec2 launchedIn_{0.0f};  // the rectangle's size when the burst was shot
};

}  // namespace game
