#pragma once
#include "engine/core/component.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Clips what its object's children draw to its own rectangle (the window-aligned box around
/// it, when turned), and lets the pointer hit them only inside it: a viewport for a scrolled
/// list. Nested masks clip to their overlap. Switched with the component's SetEnabled.
class RectMask2D : public Component {
 public:
  static void Describe(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
