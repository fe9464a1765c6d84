#pragma once
// What the physics world keeps for each collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/internal/body_rec.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace engine::internal {

/// One enabled collider: the body it belongs to and the collision object that carries its shape.
struct ColliderRec {
  Collider* collider = nullptr;
  uint64_t colliderId = 0;  // the collider's instance id, which contacts are kept by
  Node* node = nullptr;     // the collider's node (it never changes)
  uint32_t nodeKey = 0;     // of the node in WorldImpl's node records
  uint64_t handle = 0;
  uint64_t order = 0;             // enabling order: queries list results by it
  BodyRec* attached = nullptr;    // the body it belongs to; null: static
  BodyRec* host = nullptr;        // the collision object carrying its shape
  std::unique_ptr<BodyRec> solo;  // its own collision object (static or follower)
  uint64_t seenVersion = 0;
  Vec3 seenScale{1.0f};
  Vec3 seenOffset{0.0f};  // part on a child node: its place in the body's node
  Quat seenTurn{1.0f, 0.0f, 0.0f, 0.0f};
  bool resolve = true;  // find the body it belongs to again
  // Its node's ancestors when the body it belongs to was last looked for: while they are the
  // same, so is the body (bodies coming and going have every collider looked at again).
  std::vector<const Node*> ancestors;
  bool soloDirty = true;
};

/// Whether the collider's move to the pose `version` of its node was taken: by the collider, or,
/// for a part on its body's own node, by the body (the write-back leaves those parts alone).
inline bool PoseSeen(const ColliderRec& c, uint64_t version) {
  return version == c.seenVersion ||
         (c.host && c.host->kind == BodyRec::Kind::Rigid && c.node == &c.host->owner->node() &&
          version == c.host->seenVersion);
}

}  // namespace engine::internal
