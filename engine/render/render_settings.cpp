/*
 * Holds the fog and ambient values in one Settings object that the static getters and setters
 * reach through State. Setters for numbers and colours check their input before storing it, and
 * Reset puts the whole object back to its defaults.
 */
#include "engine/render/render_settings.h"

#include "engine/core/check.h"
#include "engine/core/run_state.h"

namespace engine {
namespace {
struct Settings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  Color ambient{0.4f, 0.42f, 0.48f, 1.0f};
};
Settings& State() { return RunState<Settings>(); }
}  // namespace

bool RenderSettings::fog() { return State().fog; }
void RenderSettings::SetFog(bool on) { State().fog = on; }
Color RenderSettings::fogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(const Color& color) {
  // A NaN or an infinity would carry on into every calculation that uses the colour.
  ENGINE_CHECK(detail::IsFinite(color));
  State().fogColor = color;
}
float RenderSettings::fogStart() { return State().fogStart; }
void RenderSettings::SetFogStart(float metres) {
  ENGINE_CHECK(detail::IsFinite(metres));
  State().fogStart = metres;
}
float RenderSettings::fogEnd() { return State().fogEnd; }
void RenderSettings::SetFogEnd(float metres) {
  ENGINE_CHECK(detail::IsFinite(metres));
  State().fogEnd = metres;
}
Color RenderSettings::ambient() { return State().ambient; }
void RenderSettings::SetAmbient(const Color& color) {
  ENGINE_CHECK(detail::IsFinite(color));
  State().ambient = color;
}
// Assigning a fresh object keeps the defaults in one place, the initialisers of Settings, and
// covers members added later.
void RenderSettings::Reset() { State() = Settings{}; }

}  // namespace engine
