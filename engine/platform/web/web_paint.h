#pragma once

namespace engine {

/// Whether the frame being run is the one the browser paints at the end of its animation frame;
/// the frames run before it in the same animation frame are never seen and draw nothing.
void SetWebFramePainted(bool painted);

}  // namespace engine
