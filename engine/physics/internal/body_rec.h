#pragma once
// What the physics world keeps for each Bullet collision object.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class PhysicsMaterial;
class Rigidbody;
}  // namespace engine

namespace engine::internal {

struct ColliderRec;
struct JointRec;

/// One Bullet collision object: a Rigidbody's body, a static collider, or a trigger collider
/// that rides on a body whose other colliders are solid (a follower).
struct BodyRec {
  enum class Kind { Rigid, Static, Follower };
  // What a step reads of every body comes first, in a few cache lines: the step's passes over
  // the bodies, and the broadphase's filter for every pair of bounds that meet, wait on memory
  // more than they compute.
  Kind kind = Kind::Static;
  bool inWorld = false;
  bool kinematic = false;       // Rigid
  bool sweeping = false;        // Rigid
  bool noResponse = false;      // a trigger volume
  bool partsElsewhere = false;  // Rigid: some part sits on a node below the body's
  // Rigid: kinematic bodies hang below its node: its writes are left for the pose watch to name.
  bool carriesOthers = false;
  bool hasMovePosition = false;  // Rigid
  bool hasMoveRotation = false;  // Rigid
  bool comTurns = false;  // the centre-of-mass frame is turned from the node's, not only shifted
  int layer = 0;
  GameObject* owner = nullptr;     // the object whose node frames the collision object
  Rigidbody* rigidbody = nullptr;  // Rigid: its component; Follower: the body it rides on
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when Rigid
  uint64_t seenVersion = 0;                   // the node's pose version last taken or written
  float sweepRadius = 0.0f;  // moves longer than this in a step are swept for triggers
  float sweepReach = 0.0f;   // how far the shape reaches from the object's origin, at any turn
  btVector3 preStepVelocity{0.0f, 0.0f, 0.0f};  // Rigid
  std::vector<ColliderRec*> parts;   // by compound child index; null once a part is removed
  std::vector<ColliderRec*> riders;  // Rigid: attached triggers with collision objects of their own
  btTransform comInverse = btTransform::getIdentity();  // node frame in the object's frame

  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  btTransform comOffset = btTransform::getIdentity();  // object frame in the node's frame
  bool dirty = true;                                   // shape or settings must be rebuilt
  size_t listIndex = SIZE_MAX;  // place in WorldImpl's list of collision objects
  uint64_t serial = 0;          // listing order: moves are taken in it
  uint32_t nodeKey = 0;         // of the owner's node in WorldImpl's node records
  // Placed for queries at the pose of a node moved since the step's sync (the collision object
  // itself stays where the step left it).
  bool queryPlaced = false;
  uint64_t queryVersion = 0;
  btTransform queryFrame = btTransform::getIdentity();
  bool warnedPlacement = false;               // its node was once placed at a non-finite pose
  const PhysicsMaterial* material = nullptr;  // applied; null: the defaults
  uint64_t materialVersion = 0;               // of the material when it was applied

  // --- Rigid only -----------------------------------------------------------------------
  uint64_t handle = 0;
  std::vector<ColliderRec*> attached;  // colliders that belong to this body
  std::vector<JointRec*> joints;       // joints that use this body
  btVector3 localInertia{1.0f, 1.0f, 1.0f};
  int depth = 0;              // of the node: parents are written back first
  float massLimit = 3.4e38f;  // the most it may weigh beside the bodies jointed to it
  uint64_t massGroup = 0;     // scratch: the group of jointed bodies it belongs to
  float groupedMass = 0.0f;   // the component's mass when the limit was set
  float appliedMass = 0.0f;   // the mass Bullet was given
  bool warnedMass = false;
  bool created = false;  // the initial velocities were applied
  Vec3 movePosition{0.0f};
  Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btTransform sweepFrom = btTransform::getIdentity();
  long codeMoveFrame = -100;  // the frame in which code last moved its node (kinematic)

  void SetComOffset(const btTransform& offset) {
    comOffset = offset;
    comInverse = offset.inverse();
    comTurns = offset.getBasis() != btMatrix3x3::getIdentity();
  }

  /// Whether queries must see it at queryFrame rather than where the collision object is.
  bool placedForQuery() const { return queryPlaced && queryVersion > seenVersion; }

  btRigidBody* rigid() const {
    return kind == Kind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
  }
};

}  // namespace engine::internal
