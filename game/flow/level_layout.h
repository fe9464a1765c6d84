#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The data of one level, on the root of its layout template: where its finish line stands.
/// `LevelManager` reads it when it creates the layout.
class LevelLayout : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelLayout>& t);

  /// Metres from the start line (z 0) to the finish line; 0 leaves the finish where the scene
  /// put it.
  float FinishZ() const { return finishZ; }

 private:
  float finishZ = 0.0f;
};

}  // namespace game
