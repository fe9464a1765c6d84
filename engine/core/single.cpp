/*
 * Warns about a missing component kind once per scene load, using a set of kinds held in the run
 * state.
 */
#include "engine/core/single.h"

#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"

namespace engine::detail {
namespace {
// The kinds said missing in the scene of the `sceneLoad`th load.
struct MissingSaid {
  int sceneLoad = 0;
  std::unordered_set<std::type_index> kinds;
};
}  // namespace

bool MarkMissingSaid(std::type_index kind) {
  MissingSaid& said = RunState<MissingSaid>();
  const int sceneLoad = Engine::Current() ? Engine::Current()->sceneLoads() : 0;
  // A changed load count means a new scene, so kinds said for the previous one may be said again.
  // Without an engine the count is 0.
  if (said.sceneLoad != sceneLoad) {
    said.sceneLoad = sceneLoad;
    said.kinds.clear();
  }
  return said.kinds.insert(kind).second;
}

void SayMissingOnce(std::type_index kind) {
  if (!MarkMissingSaid(kind)) return;
  // A kind with no registered name is shown by its type_info name.
  const std::string& name = Component::RegisteredName(kind);
  Debug::Warn("core", "no " + (name.empty() ? std::string(kind.name()) : name) +
                          " in the scene: what calls on it does nothing");
}

}  // namespace engine::detail
