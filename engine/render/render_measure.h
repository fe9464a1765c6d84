#pragma once
// What benchmarks measure of the renderer without a window: how long preparing a frame's draw
// lists takes and what they hold. Not for the game.
#include <cstddef>
#include <memory>

namespace engine {

class Camera;

/// Prepares frames as the renderer does before it draws, keeping the last one for its counts.
class RenderPrepMeter {
 public:
  RenderPrepMeter();
  ~RenderPrepMeter();
  RenderPrepMeter(const RenderPrepMeter&) = delete;
  RenderPrepMeter& operator=(const RenderPrepMeter&) = delete;

  /// Prepares the draw lists of a `width` x `height` frame seen from `camera`.
  void Prepare(const Camera& camera, int width, int height);
  /// Draw calls the last prepared frame takes.
  size_t drawCalls() const;
  /// Objects drawn by the mesh batches of the last prepared frame.
  size_t meshInstances() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
