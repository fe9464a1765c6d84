#pragma once
#include "engine/core/math.h"

namespace engine {

/// The scene's lighting and fog, shared by every camera. Linear fog: surfaces nearer than
/// fogStart metres from the camera show their own colour, those beyond fogEnd the fog colour,
/// and between them a blend. Every value goes back to its default when a scene is unloaded.
class RenderSettings {
 public:
  static bool fog();
  static void SetFog(bool on);
  static Color fogColor();
  static void SetFogColor(const Color& color);
  static float fogStart();
  static void SetFogStart(float metres);
  static float fogEnd();
  static void SetFogEnd(float metres);
  /// Light that reaches every surface from all around.
  static Color ambient();
  static void SetAmbient(const Color& color);
  /// Back to the defaults: fog off, grey fog from 0 to 300 m, a soft grey-blue ambient.
  static void Reset();
};

}  // namespace engine
