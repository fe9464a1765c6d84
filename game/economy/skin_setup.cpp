/*
 * Keeps one child model visible, the one whose position in `skins` equals the skin manager's
 * current index. OnEnable fills the list before applying the choice, and Start subscribes so that
 * later changes run the same SkinChanged. GetTrailColor reads from that list too.
 */
#include "game/economy/skin_setup.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "game/economy/skin_manager.h"

namespace game {

namespace {
constexpr int kSkinVariants = 9;
}

void SkinSetup::Describe(engine::TypeBuilder<SkinSetup>& t) {
  t.Needs<SkinManager>().Action("SkinChanged", &SkinSetup::SkinChanged);
}

void SkinSetup::OnEnable() {
  GetSkins();
  SkinChanged();
}

void SkinSetup::Start() {
  SkinManager* shop = SkinManager::instance.Checked();
  if (!shop) return;
  // The subscription holds only a weak handle, so a change reported after this component is gone
  // does nothing.
  engine::Weak<SkinSetup> self(this);
  shop->SubscribeToSkinChange([self] {
    if (SkinSetup* setup = self.alive()) setup->SkinChanged();
  });
  SkinChanged();
}

void SkinSetup::GetSkins() {
  skins.clear();
  for (int i = 0; i < kSkinVariants; ++i)
    if (engine::Node* child = node().GetChild(i)) skins.push_back(child->gameObject());
}

void SkinSetup::SkinChanged() {
  SkinManager* shop = SkinManager::instance.Checked();
  if (!shop) return;
  const int selected = shop->GetCurrentSkinIndex();
  // An index outside the list matches no variant and hides them all.
  for (size_t i = 0; i < skins.size(); ++i) skins[i]->SetActive(static_cast<int>(i) == selected);
}

engine::Color SkinSetup::GetTrailColor() const {
  const int selected =
      SkinManager::instance.Ask(0, [](SkinManager& shop) { return shop.GetCurrentSkinIndex(); });
  // With nine variants, index 9 or -1 ends here as white.
  if (selected < 0 || selected >= static_cast<int>(skins.size())) return engine::Color(1.0f);
  const auto* trail = skins[selected]->GetComponentInChildren<engine::TrailRenderer>(true);
  if (!trail) return engine::Color(1.0f);
  // The trail's own colour stands for the colour of its material.
  engine::Color c = trail->startColor();
  c.a = 1.0f;
  return c;
}

}  // namespace game
