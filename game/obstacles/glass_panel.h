#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace game {

/// A glass panel that shatters once, for the player or a bot: the whole model goes, the shards
/// come in and are blown forward and up from just behind the panel, and each shard's body is
/// removed 2 s of game time later, leaving the shard where it lies.
class GlassPanel : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<GlassPanel>& t);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Coroutine RemoveBody(engine::Weak<engine::Rigidbody> shard);

  int32_t playerLayer = 0;
  int32_t opponentLayer = 0;
  float explosionRadius = 2.5f;
  float explosionForce = 10.0f;
  float upwardsForce = 1.0f;
  engine::Node* wholeObjectGFX = nullptr;
  std::vector<engine::Rigidbody*> parts;
  bool hit = false;
};

}  // namespace game
