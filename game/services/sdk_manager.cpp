/*
 * Reports an app activation at creation and on each return from pause, initialising the social SDK
 * first when that has not happened yet.
 */
#include "game/services/sdk_manager.h"

#include "engine/data/data.h"
#include "engine/services/services.h"

namespace game {

using engine::SocialSdk;

SDKManager::~SDKManager() {
  if (instance == this) instance = nullptr;
}

void SDKManager::Awake() {
  instance = this;
  ActivateOrInitialize();
}

void SDKManager::OnApplicationPause(bool paused) {
  if (!paused) ActivateOrInitialize();
}

void SDKManager::ActivateOrInitialize() {
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
    return;
  }
  // The callback captures nothing, so it does not depend on this component still existing when it
  // runs.
  SocialSdk::Initialize([] { SocialSdk::ActivateApp(); });
}

}  // namespace game
