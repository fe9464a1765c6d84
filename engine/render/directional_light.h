#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// The scene's sun: light of "color" x "intensity" travelling along the node's forward axis.
/// Its "ambient" colour (the light every surface gets from all around) becomes the scene's
/// ambient (RenderSettings) when the light is enabled.
class DirectionalLight : public Component {
 public:
  static void Describe(TypeBuilder<DirectionalLight>& t);

  void OnEnable() override;
  void OnDisable() override;

  /// The first enabled light on an active object, or null (the scene is then lit by ambient
  /// light only).
  static DirectionalLight* main();

  Color color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  Color ambient() const { return ambient_; }
  /// Sets this light's ambient colour and, while it is enabled, the scene's.
  void SetAmbient(const Color& ambient);
  /// The world direction the light travels in (unit length).
  Vec3 direction() const;

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity_ = 1.0f;
  Color ambient_{0.4f, 0.42f, 0.48f, 1.0f};
};

}  // namespace engine
