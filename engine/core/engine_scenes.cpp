// Scenes: loading by build index or path, at the end of a frame or at once, and unloading.
#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/internal/engine_records.h"

namespace engine {

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::Warn("core", "no scene has build index " + std::to_string(buildIndex));
    return;
  }
  // Only a request: the SceneLoad step of Frame carries it out, and a later request made before
  // that step replaces it.
  sceneLoadPending_ = true;
  pendingSceneIndex_ = buildIndex;
  pendingScenePath_ = buildList_[static_cast<size_t>(buildIndex)];
}

void Engine::LoadScenePath(const std::string& path) {
  sceneLoadPending_ = true;
  pendingScenePath_ = path;
  // A path outside the build list is still loaded, with index -1.
  pendingSceneIndex_ = BuildIndexOf(path);
}

bool Engine::LoadSceneNow(const std::string& path) {
  const internal::CurrentWhile loading(this);
  return ReplaceScene(path, BuildIndexOf(path));
}

int Engine::BuildIndexOf(const std::string& path) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), path);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// The old scene is gone and the new path recorded before the loader runs, so a failed load does
// not bring the old one back.
bool Engine::ReplaceScene(const std::string& path, int buildIndex) {
  UnloadScene();
  activeScenePath_ = path;
  activeSceneIndex_ = buildIndex;
  ++sceneLoads_;
  if (!sceneLoader_) {
    Debug::Warn("core", "no scene loader to load " + path);
    return false;
  }
  return sceneLoader_(*this, path);
}

void Engine::UnloadScene() {
  ProcessDestroyQueue();
  // Gathered first and held weakly, because freeing a root strikes out entries of objects_ and its
  // moments may create objects or free another root.
  std::vector<Weak<GameObject>> roots;
  for (GameObject* o : objects_)
    if (o && !o->node_.parent() && !o->persistent_) roots.push_back(o);
  for (const Weak<GameObject>& w : roots)
    if (GameObject* o = w.get()) FreeObject(o);
  delayedDestroys_.clear();
  for (EngineSystem* s : systems_) s->SceneUnloaded();
  Compact();
}

}  // namespace engine
