#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
}

namespace game {

/// The heat gauge of the player's jetpack on the race interface: it fills with the capacity left
/// and turns to its overheated colour, with the danger icon shown, while the jetpack is locked.
class JetpackUI : public engine::Component {
 public:
  static inline engine::Single<JetpackUI> instance;
  static void Describe(engine::TypeBuilder<JetpackUI>& t);
  ~JetpackUI() override;

  /// Publishes the instance.
  void Awake() override;

  /// Shows a heat of `currentOverheating` out of `maxOverheating` seconds and whether the
  /// jetpack is locked.
  void SetOverheatingInfo(float currentOverheating, float maxOverheating, bool hasOverheated);

 private:
  engine::Image* jetpackFill = nullptr;
  engine::Image* dangerIcon = nullptr;
  engine::Color hasOverheatedColor{1.0f};
  engine::Color hasNotOverheatedColor{1.0f};
};

}  // namespace game
