#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Canvas;
}

namespace game {

/// Binds an interface layer to the interface camera at start: the layer is drawn through the
/// camera on the object tagged `uiCamTag` (without a camera when no object carries the tag).
class SetupCanvas : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SetupCanvas>& t);
  void Start() override;

 private:
  engine::Canvas* canvas = nullptr;
  std::string uiCamTag = "UI Cam";
};

}  // namespace game
