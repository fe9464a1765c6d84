// The frame loop's cost per component: 10,000 components that each have an Update.
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/engine.h"

namespace {
class Spinner : public engine::Component {
 public:
  void Update() override { angle += 0.5f; }
  float angle = 0.0f;
};

// Seconds per frame of an engine holding `components` spinners (time scale 0: no physics steps,
// so the figure is the Update walk and the frame's fixed cost).
double SecondsPerFrame(int components, int frames) {
  engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine.SetTimeScale(0.0f);
  for (int i = 0; i < components; ++i)
    engine::GameObject::Create("spinner")->AddComponent<Spinner>();
  engine.RunFrames(20);
  const auto t0 = std::chrono::steady_clock::now();
  engine.RunFrames(frames);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / frames;
}
}  // namespace

int main() {
  constexpr int kComponents = 10000;
  constexpr int kFrames = 3000;
  const double empty = SecondsPerFrame(0, kFrames);
  const double full = SecondsPerFrame(kComponents, kFrames);
  std::printf("bench core.update_ns_per_call %.1f ns\n", (full - empty) * 1e9 / kComponents);
  std::printf("bench core.frame_10000_us %.1f us\n", full * 1e6);
  return 0;
}
