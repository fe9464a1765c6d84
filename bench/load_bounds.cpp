// What big or deep scenes cost: a chain of objects nested 10,000 deep loaded and unloaded, and
// 100,000 components freed with the scene before they ever started.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"

namespace {
class Marker : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Marker>& t) { t.Field("speed", &Marker::speed); }
  float speed = 1.0f;
};

// The first loop leaves each object and its children array open and the second closes them all, so
// nesting needs no recursion. Depth 2 gives n0 holding n1, whose children array is empty, then two
// closings.
std::string DeepScene(int depth) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < depth; ++i)
    s += "{\"name\": \"n" + std::to_string(i % 10) +
         "\", \"components\": [{\"type\": \"Marker\"}], \"children\": [";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

std::string WideScene(int objects) {
  std::string s = "{\"objects\": [";
  // The comma goes before each object except the first, since JSON allows none after the last.
  for (int i = 0; i < objects; ++i)
    s += std::string(i ? "," : "") + "{\"name\": \"o\", \"components\": [{\"type\": \"Marker\"}]}";
  return s + "]}";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Loads `text`, then frees everything it made; prints both times.
bool LoadAndFree(const char* name, const std::string& text) {
  engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  std::string error;
  std::vector<engine::GameObject*> roots;
  auto t0 = std::chrono::steady_clock::now();
  if (!engine::SceneLoader::LoadText(text, "bench", error, &roots)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::printf("bench data.%s_load_ms %.1f ms\n", name, Seconds(t0) * 1000.0);
  // No frame may run between loading and freeing, or the components could start. Resetting t0
  // after the print keeps console output out of the free time.
  t0 = std::chrono::steady_clock::now();
  // The deep scene has one root, so a single call takes down the whole chain; the wide scene makes
  // 100,000 calls.
  for (engine::GameObject* o : roots) engine.DestroyImmediate(o);
  std::printf("bench data.%s_free_ms %.1f ms\n", name, Seconds(t0) * 1000.0);
  return true;
}
}  // namespace

int main() {
  // The scene texts name this type, so it is registered before the first load.
  engine::Registry::Get().Register<Marker>("Marker");
  if (!LoadAndFree("deep_10000", DeepScene(10000))) return 1;
  if (!LoadAndFree("wide_100000", WideScene(100000))) return 1;
  return 0;
}
