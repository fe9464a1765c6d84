#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Sits on a character model whose first nine children are the skin variants, and shows the
/// variant of the selected skin, following the skin-changed event.
class SkinSetup : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkinSetup>& t);

  /// Collects the variants again and shows the selected one.
  void OnEnable() override;
  /// Follows the skin-changed event from now on.
  void Start() override;

  /// Shows the selected skin's variant and hides the others.
  void SkinChanged();
  /// The colour of the selected variant's trail (at its head), fully opaque; white without one.
  engine::Color GetTrailColor() const;

 private:
  void GetSkins();

  std::vector<engine::GameObject*> skins;
};

}  // namespace game
