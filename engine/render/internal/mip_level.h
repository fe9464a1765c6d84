#pragma once
// The next smaller level of a texture's chain, made on the CPU. Internal to engine/render.
#include <cstdint>
#include <vector>

namespace engine {

/// Fills `below` with the level under `above` (RGBA8, `width` x `height`): half the size in
/// each direction (rounded down, at least 1), each pixel the rounded average of the 2 x 2 above
/// it (a side of one pixel counts its pixel twice; an odd side's last pixel is left out, as GL
/// sizes the levels). Sets `width` and `height` to the new size.
void NextMipLevel(const std::vector<uint8_t>& above, int& width, int& height,
                  std::vector<uint8_t>& below);

}  // namespace engine
