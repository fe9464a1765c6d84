/*
 * Keeps the enabled lights in the order they were enabled and passes their ambient colour on to
 * RenderSettings. main() gives the first of the list, whereas the scene's ambient is whatever was
 * written last, so with several lights the two can come from different ones.
 */
#include "engine/render/directional_light.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {
std::vector<DirectionalLight*>& Lights() { return RunList<DirectionalLight>(); }
}  // namespace

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
  t.Field("color", &DirectionalLight::color_)
      .Field("intensity", &DirectionalLight::intensity_)
      .Field("ambient", &DirectionalLight::ambient_);
}

void DirectionalLight::OnEnable() {
  auto& list = Lights();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  RenderSettings::SetAmbient(ambient_);
}

void DirectionalLight::OnDisable() {
  auto& list = Lights();
  // The scene's ambient is left as it was; removing the light does not restore an earlier colour.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

DirectionalLight* DirectionalLight::main() { return Lights().empty() ? nullptr : Lights().front(); }

void DirectionalLight::SetAmbient(const Color& ambient) {
  ambient_ = ambient;
  // While disabled the colour is just stored; OnEnable hands it over later.
  if (isActiveAndEnabled()) RenderSettings::SetAmbient(ambient);
}

Vec3 DirectionalLight::direction() const { return glm::normalize(node().forward()); }

}  // namespace engine
