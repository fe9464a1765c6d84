/*
 * Registers the two colours of a palette as named data fields.
 */
#include "game/camera/color_pallet.h"

#include "engine/data/data.h"

namespace game {

void ColorPallet::Describe(engine::RecordBuilder<ColorPallet>& t) {
  t.Field("mat1", &ColorPallet::mat1).Field("mat2", &ColorPallet::mat2);
}

}  // namespace game
