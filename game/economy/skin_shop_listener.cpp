/*
 * Calls the skin manager's SkinShopOpen every time this component is enabled, and keeps no state
 * of its own.
 */
#include "game/economy/skin_shop_listener.h"

#include "engine/data/data.h"
#include "game/economy/skin_manager.h"

namespace game {

void SkinShopListener::Describe(engine::TypeBuilder<SkinShopListener>& t) {
  t.Needs<SkinManager>();
}

void SkinShopListener::OnEnable() {
  SkinManager::instance.With([](SkinManager& shop) { shop.SkinShopOpen(); });
}

}  // namespace game
