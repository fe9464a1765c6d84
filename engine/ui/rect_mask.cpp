/*
 * Describes the mask as a component type without data fields.
 */
#include "engine/ui/rect_mask.h"

#include "engine/data/registry.h"

namespace engine {

void RectMask2D::Describe(TypeBuilder<RectMask2D>& /*t*/) {}

}  // namespace engine
