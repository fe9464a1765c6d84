#pragma once
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::detail {

/// A single component (a manager) that some of the run's components need and none is.
struct MissingSingle {
  std::type_index kind;
  /// "no GameManager in the scene, which Hazard and Gem need".
  std::string line;
};

/// Each single that a live component's type needs (as declared where it is registered) and no
/// live component is, in the order the needing types were made.
std::vector<MissingSingle> FindMissingSingles(const Engine& engine);

}  // namespace engine::detail
