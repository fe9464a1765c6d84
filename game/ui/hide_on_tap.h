#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// A hint that asks for a tap ("tap to shoot"): the first primary press while it is shown hides
/// it, whether or not the press is over the interface.
class HideOnTap : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<HideOnTap>& t);

  /// Hides the object when the primary button went down this frame.
  void Update() override;
};

}  // namespace game
