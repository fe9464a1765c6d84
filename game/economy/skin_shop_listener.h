#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Sits on the skin shop's panel: each time the panel is enabled, the shop is refreshed.
class SkinShopListener : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkinShopListener>& t);
  void OnEnable() override;
};

}  // namespace game
