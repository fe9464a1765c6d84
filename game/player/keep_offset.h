#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Node;
}

namespace game {

/// Keeps its object at a fixed world offset from a target (the offset is not turned with it).
class KeepOffset : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<KeepOffset>& t);

  /// Places the object at the target's position + offset.
  void Update() override;

 private:
  engine::Node* target = nullptr;
  engine::Vec3 offset{0.0f};
};

}  // namespace game
