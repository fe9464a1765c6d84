/*
 * Copies the fog values read from scene data into RenderSettings each time the component is
 * enabled; it has no OnDisable of its own, so disabling it does not undo them.
 */
#include "engine/render/fog_settings.h"

#include "engine/data/registry.h"
#include "engine/render/render_settings.h"

namespace engine {

void FogSettings::Describe(TypeBuilder<FogSettings>& t) {
  t.Field("fog", &FogSettings::fog_)
      .Field("fogColor", &FogSettings::fogColor_)
      .Field("fogStart", &FogSettings::fogStart_)
      .Field("fogEnd", &FogSettings::fogEnd_);
}

void FogSettings::OnEnable() {
  RenderSettings::SetFog(fog_);
  RenderSettings::SetFogColor(fogColor_);
  RenderSettings::SetFogStart(fogStart_);
  RenderSettings::SetFogEnd(fogEnd_);
}

}  // namespace engine
