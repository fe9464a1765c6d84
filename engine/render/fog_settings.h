#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Scene data's way to set the fog: when enabled it writes "fog" (on/off), "fogColor",
/// "fogStart" and "fogEnd" to RenderSettings. Later changes go through RenderSettings.
class FogSettings : public Component {
 public:
  static void Describe(TypeBuilder<FogSettings>& t);
  void OnEnable() override;

 private:
  bool fog_ = true;
  Color fogColor_{0.75f, 0.8f, 0.88f, 1.0f};
  float fogStart_ = 20.0f;
  float fogEnd_ = 120.0f;
};

}  // namespace engine
