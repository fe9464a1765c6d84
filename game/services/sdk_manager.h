#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Starts the social-network SDK with each scene and reports an app activation, again whenever
/// the application comes back from the background.
class SDKManager : public engine::Component {
 public:
  static inline engine::Single<SDKManager> instance;
  static void Describe(engine::TypeBuilder<SDKManager>&) {}
  ~SDKManager() override;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ActivateOrInitialize();
};

}  // namespace game
