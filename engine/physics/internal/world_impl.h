#pragma once
// The Bullet side of the physics world: collision objects for bodies and colliders, constraints
// for joints, pose exchange with nodes, contacts and queries.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/pose_watch.h"
#include "engine/physics/internal/body_rec.h"
#include "engine/physics/internal/collider_rec.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/joint_rec.h"
#include "engine/physics/internal/pair_cache.h"
#include "engine/physics/internal/slot_map.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"

namespace engine {
class Collider;
class HingeJoint;
class Joint;
class Rigidbody;
struct RaycastHit;
}  // namespace engine

namespace engine::internal {

class WorldImpl {
 public:
  explicit WorldImpl(const PhysicsSettings& settings);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  const PhysicsSettings& settings() const { return settings_; }
  btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }

  // --- components join and leave ------------------------------------------------------------
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// The collider's shape, centre or trigger flag changed.
  void ColliderChanged(Collider& collider);
  /// The collider names another physics material.
  void MaterialChanged(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  /// `reframe`: take the rest pose again (a new connected body).
  void JointChanged(Joint& joint, bool reframe);

  /// The built body of `rb` (after applying pending changes), or null.
  BodyRec* Body(const Rigidbody& rb);
  /// The body of `rb` as the last build left it, or null: what reading a body needs. Only a body
  /// never built is built for it, so that reads leave the time of rebuilds to the step.
  BodyRec* BuiltBody(const Rigidbody& rb);
  /// The body `collider` belongs to, or null when static.
  Rigidbody* AttachedRigidbody(const Collider& collider) const;
  /// Writes the component's mass, drag, gravity, kinematic switch and freezes to Bullet.
  void ApplySettings(BodyRec& body);
  /// Where the joint's anchor is held by its connected body (or the world); false when the
  /// joint is not connected.
  bool ConnectedAnchor(const Joint& joint, Vec3& out);
  /// The hinge's turn in radians; false when not connected.
  bool HingeAngle(const HingeJoint& joint, float& out);

  // --- the step ------------------------------------------------------------------------------
  /// Builds what changed since the last step.
  void Flush() {
    if (structureDirty_ || jointedMassesDirty_) RebuildStructure();
  }
  /// Takes the poses of nodes moved by code since the last step (and builds what changed), with
  /// what a move does to the simulation: bodies woken, triggers swept.
  void SyncFromNodes();
  /// Builds what changed and gives queries the poses of nodes moved since the last step, leaving
  /// the simulation as it was: a run asks what it likes and steps the same.
  void SyncForQueries();
  void Step(float dt);
  void SceneUnloaded();

  // --- queries --------------------------------------------------------------------------------
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
               bool hitTriggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                       bool hitTriggers);
  std::vector<Collider*> CollidersInBounds(const Vec3& lo, const Vec3& hi, LayerMask mask,
                                           bool hitTriggers);

  struct Counts {
    int bodies = 0, colliders = 0, joints = 0, contacts = 0, pairs = 0;
    long steps = 0, triggerEntries = 0, collisionEntries = 0;
  };
  Counts counts() const;
  struct Soundness {
    float maxJointStretch = 0.0f;
    int nonFinite = 0;
  };
  Soundness soundness() const;
  /// Whether Bullet may pair these two collision objects: the layer matrix, and only pairs in
  /// which something moves or a trigger may be entered.
  bool PairAllowed(const BodyRec& a, const BodyRec& b) const;
  static bool KindsMeet(const BodyRec& a, const BodyRec& b);

 private:
  void RebuildStructure();
  void SortRigidOrder();
  bool Resolve(ColliderRec& c);
  BodyRec* FindAttachment(const Collider& collider) const;
  void RebuildRigid(BodyRec& body);
  void RebuildSolo(ColliderRec& c);
  void UpdateContinuous(BodyRec& body);
  /// Gives the collision object the friction and bounciness of its first part's material.
  void ApplyMaterial(BodyRec& body);
  /// Applies materials again when any material changed since the last step.
  void FollowMaterials();
  /// The mass Bullet is given: the component's, within the limit of its jointed group.
  float SimulatedMass(const BodyRec& body) const;
  /// Sets each jointed body's mass limit from the lightest body of its group.
  void LimitJointedMasses();
  void RebuildJoint(JointRec& j);
  void DestroyConstraint(JointRec& j);
  void MarkHostDirty(ColliderRec& c);
  void DropPart(ColliderRec& c);
  void AddToWorld(BodyRec& body);
  void RemoveFromWorld(BodyRec& body);
  void ListObject(BodyRec& body);
  void UnlistObject(BodyRec& body);
  /// The key of the records kept for `node`, which the pose watch then follows.
  uint32_t RecordNode(Node& node);
  /// Lists the node for the next step's sync.
  void NoteMoved(uint32_t key);
  /// Drops the node's records once nothing of ours is on it.
  void ReleaseNode(uint32_t key);
  /// Notes the nodes moved since the last take in movedNodes_; `fresh` gets the keys named.
  void TakeMoves(std::vector<uint32_t>* fresh);
  /// The colliders on the nodes of `keys`, in the order they were enabled.
  void CollidersOn(const std::vector<uint32_t>& keys, std::vector<ColliderRec*>& out) const;
  /// True when the collider's move changed which body it belongs to or its shape.
  bool ColliderMoved(ColliderRec& c);
  /// Checks the colliders' moves and builds what they changed.
  void FollowColliders(const std::vector<uint32_t>& keys);
  /// Takes the node's pose into the step: the collision object, woken neighbours and sweeps.
  void MoveObject(BodyRec& body);
  /// Gives queries the pose of the object's moved node, for this step only.
  void PlaceForQuery(BodyRec& body);
  void Teleport(BodyRec& body);
  /// Wakes the bodies whose bounds meet the object's.
  void WakeAround(const btCollisionObject& object);
  /// Wakes the bodies whose bounds meet any of the `count` bounds at `bounds`.
  void WakeAround(const btDbvtVolume* bounds, size_t count);
  void ApplyMoves();
  void PrepareStep();
  void WriteBack();
  void SweepTriggers();
  /// Notes that the object's bounds changed, came or went, for the sweep when it is a trigger.
  void NoteTriggerMoved(const BodyRec& body) {
    if (body.noResponse) triggerBoundsStale_ = true;
  }
  void GatherTriggerBounds();
  /// Whether the triggers and their bounds are those GatherTriggerBounds last gathered.
  bool TriggerBoundsCurrent() const;
  /// Calls `visit` on the gathered bounds of the triggers that meet lo..hi, in no fixed order,
  /// until it returns true; true when it did.
  template <class F>
  bool VisitTriggersIn(const btVector3& lo, const btVector3& hi, F&& visit) const;
  /// The triggers whose bounds meet lo..hi, into nearTriggers_.
  void NearTriggers(const btVector3& lo, const btVector3& hi);
  void CollectContacts();
  void Deliver(const std::vector<ContactTracker::Touch>& began);

  PhysicsSettings settings_;

  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  Filter filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> collisionConfig_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<PairCache> pairs_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  SlotMap<BodyRec> bodies_;  // Rigid collision objects, by Rigidbody
  SlotMap<ColliderRec> colliders_;
  SlotMap<JointRec> joints_;
  std::vector<BodyRec*> objects_;     // every collision object we made
  std::vector<BodyRec*> rigidOrder_;  // rigid bodies, parents before children
  std::vector<BodyRec*> triggers_;    // collision objects in the world that are triggers
  std::vector<BodyRec*> sweeps_;      // bodies that moved far in this step
  struct TriggerBounds {
    btVector3 lo, hi;
    BodyRec* trigger;
    size_t order;  // in triggers_
  };
  // Scratch of SweepTriggers: the triggers' bounds, the short ones sorted along z.
  std::vector<TriggerBounds> triggerBounds_;
  std::vector<TriggerBounds> longTriggers_;
  float longestTrigger_ = 0.0f;  // of those in triggerBounds_, along z
  // What the bounds above were gathered from, in the order of triggers_.
  struct SeenTrigger {
    const BodyRec* trigger;
    const btBroadphaseProxy* proxy;
    btVector3 lo, hi;
  };
  std::vector<SeenTrigger> seenTriggers_;
  // A trigger may have moved, come or gone since the bounds above were gathered: set where the
  // world moves, adds or removes one, and for each step that simulates one.
  bool triggerBoundsStale_ = true;
  std::vector<const TriggerBounds*> nearTriggers_;
  // Scratch of Deliver: the touches that began, and the components an event goes to.
  struct ContactEvent {
    Weak<Collider> a, b;
    Weak<Rigidbody> bodyA, bodyB;
    bool trigger;
    Vec3 point, normal;  // normal from b towards a
    Vec3 velocityA, velocityB;
  };
  std::vector<ContactEvent> events_;
  std::vector<Weak<Component>> receivers_;
  std::vector<BodyRec*> queryPlaced_;  // objects placed for queries since the step's sync
  std::vector<BodyRec*> carried_;      // triggers the last write-back carried, to be placed
  std::vector<uint64_t> dirtyBodies_;
  std::vector<uint64_t> dirtyJoints_;
  bool structureDirty_ = false;
  bool resolveAll_ = false;
  bool orderDirty_ = false;
  bool jointedMassesDirty_ = false;
  uint64_t materialChanges_ = 0;
  uint64_t seenLayerChanges_ = 0;  // GameObject::layerChanges() when layers were last followed
  uint64_t nextOrder_ = 1;
  float stepDt_ = Engine::kFixedStep;

  // What is ours on each node we follow, by the key the pose watch knows the node by.
  struct NodeRecs {
    Node* node = nullptr;  // null once released
    std::vector<ColliderRec*> colliders;
    std::vector<BodyRec*> objects;  // collision objects framed by the node
    bool moved = false;             // in movedNodes_
  };
  std::vector<NodeRecs> nodeRecs_;
  std::vector<uint32_t> freeNodeRecs_;
  std::vector<uint32_t> movedNodes_;          // keys of nodes moved since the last step's sync
  std::vector<uint32_t> takenKeys_;           // scratch
  std::vector<ColliderRec*> movedColliders_;  // scratch
  std::vector<BodyRec*> movedObjects_;        // scratch
  // Where the static colliders moved in this sync were and went: the bodies there are woken
  // once all have moved, in one pass over the bodies.
  std::vector<btDbvtVolume> wakeBounds_;
  std::vector<btDbvtVolume> wakeSorted_;  // scratch of WakeAround
  uint64_t nextSerial_ = 1;
  PoseWatch poseWatch_;

  ContactTracker contacts_;
  long steps_ = 0;
  long triggerEntries_ = 0;
  long collisionEntries_ = 0;
};

/// The physics world's Bullet side in use, or null.
WorldImpl* CurrentWorld();
/// The node's pose as a Bullet transform (no scale).
btTransform NodeFrame(const GameObject& object);

}  // namespace engine::internal
