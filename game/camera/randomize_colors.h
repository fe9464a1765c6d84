#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/camera/color_pallet.h"

namespace engine {
class Material;
}

namespace game {

/// Tints two shared materials at start with the palette of the current level (the level index
/// modulo the number of palettes), or with a fixed palette while testing. Every object drawn
/// with those materials changes colour.
class RandomizeColors : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeColors>& t);
  void Start() override;

 private:
  void SetupColor(int index);

  bool testGroundColor = false;
  int groundColorPalletIndex = 0;
  engine::Material* mat1 = nullptr;
  engine::Material* mat2 = nullptr;
  std::vector<ColorPallet> colorPallets;
  int testIndex1 = 0;
};

}  // namespace game
