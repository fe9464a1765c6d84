#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/assets.h"

namespace engine {

/// How a surface grips and bounces: a shared asset ("physmat:physics_materials/NAME.json") that
/// colliders name in their "material" field; every collider using it feels a change from the
/// next physics step. Where two colliders touch, their frictions multiply, and so do their
/// bouncinesses. A collider without a material has the defaults (friction 0.5, no bounce).
///
/// File: {"friction": 0.5, "bounciness": 0}; every key is optional.
class PhysicsMaterial : public Asset {
 public:
  static constexpr float kDefaultFriction = 0.5f;
  static constexpr float kDefaultBounciness = 0.0f;

  PhysicsMaterial() = default;
  PhysicsMaterial(float friction, float bounciness);

  /// Reads a material description; null with `error` naming the file and the key.
  static std::unique_ptr<PhysicsMaterial> FromJson(const std::string& text,
                                                   const std::string& label, std::string& error);

  /// Resistance to sliding, 0 (ice) and up.
  float friction() const { return friction_; }
  /// A value below 0 or not finite is refused with a warning.
  void SetFriction(float friction);
  /// The share of the speed kept in a bounce, 0 (none) to 1 (all).
  float bounciness() const { return bounciness_; }
  /// A value outside 0..1 or not finite is refused with a warning.
  void SetBounciness(float bounciness);

  /// Grows with every change of this material.
  uint64_t version() const { return version_; }
  /// Grows with every change of any material (the physics world watches it).
  static uint64_t changes() { return changes_; }

 private:
  void Changed();
  std::string Label() const;

  float friction_ = kDefaultFriction;
  float bounciness_ = kDefaultBounciness;
  uint64_t version_ = 1;
  inline static uint64_t changes_ = 0;
};

template <>
struct AssetTraits<PhysicsMaterial> {
  static constexpr const char* kPrefix = "physmat";
  static std::unique_ptr<PhysicsMaterial> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
