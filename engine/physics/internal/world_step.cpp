// One physics step: moves, the simulation, and dynamic bodies written back to their nodes.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/shape_builder.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

namespace engine::internal {
namespace {
// Taken off where a body's search of the sorted bounds starts, against rounding: what it adds
// is tested all the same.
constexpr float kWakeSlack = 1e-3f;
}  // namespace

void WorldImpl::Teleport(BodyRec& body) {
  const btTransform frame = NodeFrame(*body.owner) * body.comOffset;
  if (btRigidBody* b = body.rigid()) {
    b->setWorldTransform(frame);
    b->setInterpolationWorldTransform(frame);
    if (!body.kinematic) b->activate(true);
  } else {
    body.object->setWorldTransform(frame);
  }
  NoteTriggerMoved(body);
  // Bodies resting on a static collider wake when it leaves, and where it arrives.
  const btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
  if (body.kind != BodyRec::Kind::Static || !proxy) {
    world_->updateSingleAabb(body.object.get());
    return;
  }
  wakeBounds_.push_back(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax));
  world_->updateSingleAabb(body.object.get());
  wakeBounds_.push_back(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax));
}

void WorldImpl::WakeAround(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  WakeAround(&bounds, 1);
}

void WorldImpl::WakeAround(const btDbvtVolume* bounds, size_t count) {
  if (count == 0) return;
  // Along the track (z) the bounds lie apart: sorted by where they start, each body meets only
  // those that can reach it.
  wakeSorted_.assign(bounds, bounds + count);
  std::sort(
      wakeSorted_.begin(), wakeSorted_.end(),
      [](const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins().z() < b.Mins().z(); });
  float longest = 0.0f;
  for (const btDbvtVolume& v : wakeSorted_)
    longest = std::max(longest, v.Maxs().z() - v.Mins().z());
  // The bodies a broadphase query over the bounds would find, found among the bodies alone:
  // asking the broadphase would visit every static collider piled at the same place.
  for (BodyRec* body : rigidOrder_) {
    btRigidBody* r = body->rigid();
    if (!body->inWorld || r->isStaticOrKinematicObject()) continue;
    const auto* handle = static_cast<const btDbvtProxy*>(r->getBroadphaseHandle());
    if (!handle || !handle->leaf) continue;
    const btDbvtVolume& at = handle->leaf->volume;
    auto it = std::lower_bound(wakeSorted_.begin(), wakeSorted_.end(),
                               at.Mins().z() - longest - kWakeSlack,
                               [](const btDbvtVolume& v, float z) { return v.Mins().z() < z; });
    for (; it != wakeSorted_.end() && it->Mins().z() <= at.Maxs().z(); ++it)
      if (Intersect(at, *it)) {
        r->activate(true);
        break;
      }
  }
}

void WorldImpl::ApplyMoves() {
  for (BodyRec* body : rigidOrder_) {
    if (!body->inWorld || (!body->hasMovePosition && !body->hasMoveRotation)) continue;
    btRigidBody* b = body->rigid();
    Node& n = body->owner->node();
    const Vec3 p = body->hasMovePosition ? body->movePosition : n.position();
    const Quat q = body->hasMoveRotation ? body->moveRotation : n.rotation();
    body->hasMovePosition = body->hasMoveRotation = false;
    const btTransform to = ToBt(p, q) * body->comOffset;
    if (body->kinematic) {
      // Bullet gives a kinematic body the velocity from its last pose to this one, so that it
      // carries what it touches along.
      const btTransform from = b->getInterpolationWorldTransform();
      if (!body->sweeping && !triggers_.empty() && body->sweepRadius > 0.0f &&
          (to.getOrigin() - from.getOrigin()).length() > body->sweepRadius) {
        body->sweepFrom = from;
        body->sweeping = true;
      }
      b->setWorldTransform(to);
    } else {
      b->setWorldTransform(to);
      b->setInterpolationWorldTransform(to);
      b->activate(true);
    }
    world_->updateSingleAabb(b);
    NoteTriggerMoved(*body);
    n.SetPose(p, q);
    body->seenVersion = n.poseVersion();
  }
}

void WorldImpl::PrepareStep() {
  const bool sweep = !triggers_.empty();
  sweeps_.clear();
  for (BodyRec* body : rigidOrder_) {
    if (!body->inWorld) continue;
    btRigidBody* b = body->rigid();
    body->preStepVelocity =
        b->isActive() || body->kinematic ? b->getLinearVelocity() : btVector3(0, 0, 0);
    // The simulation moves a trigger body that it drives.
    if (!body->kinematic && b->isActive()) NoteTriggerMoved(*body);
    if (body->kinematic) {
      if (body->sweeping) sweeps_.push_back(body);
      continue;
    }
    body->sweeping = false;
    if (sweep && b->isActive() && body->sweepRadius > 0.0f) {
      // Decided after the step from the distance actually moved.
      body->sweepFrom = b->getWorldTransform();
      body->sweeping = true;
      sweeps_.push_back(body);
    }
  }
}

namespace {

// How many bodies ahead the write-back asks for the memory it will read: each body's record and
// node lie apart in memory and were pushed out of the caches by the simulation, and waiting for
// them one after another took most of the write-back's time.
constexpr size_t kFetchAhead = 8;
// What a step reads of a body's record (its first fields, see BodyRec).
constexpr size_t kRecordStepBytes = 192;

void Prefetch(const void* at, size_t bytes) {
  const char* from = static_cast<const char*>(at);
  for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(from + i);
  __builtin_prefetch(from + bytes - 1);
}

}  // namespace

void WorldImpl::WriteBack() {
  const size_t count = rigidOrder_.size();
  for (size_t i = 0; i < count; ++i) {
    // The records two strides ahead, then what the record one stride ahead points at.
    if (i + 2 * kFetchAhead < count) Prefetch(rigidOrder_[i + 2 * kFetchAhead], kRecordStepBytes);
    if (i + kFetchAhead < count)
      Prefetch(&rigidOrder_[i + kFetchAhead]->owner->node(), sizeof(Node));
    BodyRec* body = rigidOrder_[i];
    if (body->kinematic || !body->inWorld) continue;
    const btRigidBody* b = body->rigid();
    Node& n = body->owner->node();
    // A body at rest keeps its pose; its node is written only when a parent body's write has
    // just carried it away.
    if (!b->isActive() && body->preStepVelocity.isZero() && n.poseVersion() == body->seenVersion)
      continue;
    // A frame only shifted from the node's leaves the turn as it is: the product with its
    // identity turn is skipped.
    const btTransform& w = b->getWorldTransform();
    const btTransform t = body->comTurns
                              ? w * body->comInverse
                              : btTransform(w.getBasis(), w(body->comInverse.getOrigin()));
    n.SetPose(ToVec3(t.getOrigin()), ToQuat(t.getRotation()));
    body->seenVersion = n.poseVersion();
    if (body->partsElsewhere)
      for (ColliderRec* part : body->parts)
        if (part && part->node != &n) part->seenVersion = part->node->poseVersion();
    if (body->carriesOthers) continue;
    // What this write moved is known here: the body and its parts are seen, bodies below are
    // written after it, and the triggers riding on it are taken by the next step (and placed
    // for the first query before it). The pose watch need not name the node.
    poseWatch_.Settle(n);
    for (ColliderRec* c : body->riders) {
      NoteMoved(c->nodeKey);
      carried_.push_back(c->solo.get());
    }
  }
}

void WorldImpl::Step(float dt) {
  stepDt_ = dt;
  SyncFromNodes();
  FollowMaterials();
  ApplyMoves();
  PrepareStep();
  if (settings_.substeps > 1)
    world_->stepSimulation(dt, settings_.substeps, dt / static_cast<float>(settings_.substeps));
  else
    world_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  contacts_.Begin();
  CollectContacts();
  SweepTriggers();
  const std::vector<ContactTracker::Touch>& began = contacts_.Finish();
  for (BodyRec* body : sweeps_) body->sweeping = false;
  sweeps_.clear();
  Deliver(began);
}

}  // namespace engine::internal
