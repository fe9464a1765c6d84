// Loading a scene of 2,000 objects from JSON.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"

namespace {
// Gives the loader a number, a string and a reference to another object to fill in on every
// object.
class Marker : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Marker>& t) {
    t.Field("speed", &Marker::speed).Field("label", &Marker::label).Field("target", &Marker::target);
  }
  float speed = 1.0f;
  std::string label;
  engine::GameObject* target = nullptr;
};

// Object i refers to object i + 1 and the last one to o0, so nearly all references point at an
// object further on in the text. Object 13, for example, stands at [3, 0, 1] with speed 6.5 and
// targets #o14.
std::string MakeScene(int objects) {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < objects; ++i) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"id\": \"o%d\", \"name\": \"Object %d\", \"tag\": \"Prop\", \"position\": [%d, 0, %d], "
                  "\"rotation\": [0, %d, 0], \"components\": [{\"type\": \"Marker\", \"speed\": %d.5, "
                  "\"label\": \"prop %d\", \"target\": \"#o%d\"}]}%s\n",
                  i, i, i % 10, i / 10, i % 360, i % 7, i, (i + 1) % objects, i + 1 < objects ? "," : "");
    s += buf;
  }
  return s + "]}\n";
}
}  // namespace

int main() {
  // The scene text names this type, so it has to be registered before the first load.
  engine::Registry::Get().Register<Marker>("Marker");
  const std::string text = MakeScene(2000);
  constexpr int kRuns = 20;
  double best = 1e9, total = 0;
  for (int r = 0; r < kRuns; ++r) {
    // A new engine for each run keeps loads from piling up. It is built before the clock starts
    // and destroyed after it stops, so only LoadText is timed.
    engine::Engine engine;
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    if (!engine::SceneLoader::LoadText(text, "bench", error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    best = ms < best ? ms : best;
    total += ms;
  }
  std::printf("bench data.load_2000_ms %.2f ms\n", total / kRuns);
  std::printf("bench data.load_2000_best_ms %.2f ms\n", best);
  return 0;
}
