#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

/// A set of physics layers (0-31) as bits; queries hit only colliders whose object's layer is in
/// the set.
struct LayerMask {
  uint32_t bits = 0xffffffffu;

  static constexpr LayerMask All() { return LayerMask{0xffffffffu}; }
  static constexpr LayerMask None() { return LayerMask{0u}; }
  /// The set of the given layer numbers; numbers outside 0-31 are left out.
  static LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m = None();
    for (int layer : layers) m = m.With(layer);
    return m;
  }
  static LayerMask FromLayers(const std::vector<int>& layers) {
    LayerMask m = None();
    for (int layer : layers) m = m.With(layer);
    return m;
  }
  LayerMask With(int layer) const {
    return (layer < 0 || layer > 31) ? *this : LayerMask{bits | (1u << layer)};
  }
  bool Contains(int layer) const { return layer >= 0 && layer <= 31 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask& o) const { return bits == o.bits; }
};

}  // namespace engine
