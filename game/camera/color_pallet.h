#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// A pair of colours for the two shared materials that tint a level.
struct ColorPallet {
  static void Describe(engine::RecordBuilder<ColorPallet>& t);

  engine::Color mat1{1.0f};
  engine::Color mat2{1.0f};
};

}  // namespace game
