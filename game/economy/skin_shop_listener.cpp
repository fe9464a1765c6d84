/*
 * Calls SkinShopOpen on enable, or does nothing while no SkinManager instance exists.
 */
#include "game/economy/skin_shop_listener.h"

#include "engine/data/data.h"
#include "game/economy/skin_manager.h"

namespace game {

void SkinShopListener::OnEnable() {
  if (SkinManager::instance) SkinManager::instance->SkinShopOpen();
}

}  // namespace game
