/*
 * Tints two materials with one palette, picked by a fixed index when testGroundColor is on and by
 * the current level otherwise. Both ways go through SetupColor, which checks the index and skips a
 * material that is not set.
 */
#include "game/camera/randomize_colors.h"

#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "game/flow/level_manager.h"

namespace game {

void RandomizeColors::Describe(engine::TypeBuilder<RandomizeColors>& t) {
  t.Field("testGroundColor", &RandomizeColors::testGroundColor)
      .Field("groundColorPalletIndex", &RandomizeColors::groundColorPalletIndex)
      .AtLeast(0)
      .Field("mat1", &RandomizeColors::mat1)
      .Field("mat2", &RandomizeColors::mat2)
      .Field("colorPallets", &RandomizeColors::colorPallets)
      .Field("testIndex1", &RandomizeColors::testIndex1)
      .AtLeast(0);
}

void RandomizeColors::Start() {
  if (testGroundColor) {
    SetupColor(groundColorPalletIndex);
    return;
  }
  // This has to come before the modulo below, since a count of zero would make it a division by
  // zero.
  if (colorPallets.empty()) {
    engine::Debug::Warn(
        "game", "RandomizeColors on " + gameObject()->name() + ": the list of palettes is empty");
    return;
  }
  if (!LevelManager::instance) return;
  const int n = static_cast<int>(colorPallets.size());
  // Levels beyond the list wrap round, and the added n lifts negative remainders: with 5 palettes,
  // level 7 gives 2, and level -3 also gives 2.
  SetupColor(((LevelManager::instance->GetCurrentLevel() % n) + n) % n);
}

void RandomizeColors::SetupColor(int index) {
  if (index < 0 || index >= static_cast<int>(colorPallets.size())) {
    engine::Debug::Warn("game", "RandomizeColors on " + gameObject()->name() + ": no palette " +
                                    std::to_string(index) + " (the list holds " +
                                    std::to_string(colorPallets.size()) + ")");
    return;
  }
  const ColorPallet& pallet = colorPallets[index];
  if (mat1) mat1->SetColor(pallet.mat1);
  if (mat2) mat2->SetColor(pallet.mat2);
}

}  // namespace game
