#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
class Material;
class Rigidbody;
class TextLabel;
}  // namespace engine

namespace game {

class MultiplierWall;

/// One breakable section of a multiplier wall. The player's hip entering it breaks it into its
/// fragments and, when it is the wall's first hit, records its multiplier, stops the camera and
/// starts the delayed win.
class MultiplierWallSection : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MultiplierWallSection>& t);

  /// Grows the multiplier by the level's reward factor, gives the material to the model and the
  /// fragments and shows "$" and the multiplier on the label and on the model's world text.
  void Start() override;
  /// The hit rule: only the hip, only once, only the wall's first section.
  void OnTriggerEnter(engine::Collider& other) override;

  /// Breaks the section: hides the model and the label and blows the fragments away from
  /// `explosionOrigin` (world position). Each call gives the fragments another impulse.
  void Explode(const engine::Vec3& explosionOrigin);
  /// True once the hip entered this section.
  bool IsHit() const { return hit; }
  /// The money multiplier this section pays.
  int Multiplier() const { return multiplier; }

 private:
  void ApplySplashDamage(const engine::Vec3& explosionOrigin);

  bool hit = false;
  int multiplier = 5;
  int playerLayer = 9;
  std::string hipTag = "Hip";
  MultiplierWall* multiplierWall = nullptr;
  engine::TextLabel* multiplierDisplay = nullptr;
  engine::Material* mat = nullptr;
  engine::GameObject* wholeGFX = nullptr;
  std::vector<engine::Rigidbody*> parts;
  bool splashDamage = false;
  std::vector<int> partsLayer;  // layer numbers searched for neighbouring sections
  float hitForce = 0.0f;
  float hitRadius = 0.0f;
  float hitUpwardsModifier = 0.0f;
};

}  // namespace game
