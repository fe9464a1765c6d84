// Nodes moved by code, taken into the world: the nodes the world follows, what a step takes of
// their moves, and what queries see of them before it. Only nodes moved since the last look are
// visited, and a query changes nothing the simulation sees.
#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/shape_builder.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::internal {
namespace {

// A kinematic body whose node code moves further than this at once, after leaving it still for
// more than kMovingFrames frames, was put somewhere new, not moved there: triggers on the way
// are not told. A node moved on (nearly) every frame is on its way, however far one frame takes
// it (a long frame of a fast flight).
constexpr float kTeleportDistance = 4.0f;
constexpr long kMovingFrames = 2;

bool FinitePose(const Node& n) {
  const Vec3 p = n.position();
  const Quat q = n.rotation();
  return std::isfinite(p.x + p.y + p.z + q.x + q.y + q.z + q.w);
}

}  // namespace

// --- the nodes followed -----------------------------------------------------------------------

uint32_t WorldImpl::RecordNode(Node& node) {
  uint32_t key;
  if (const std::optional<uint32_t> known = poseWatch_.KeyOf(node)) {
    key = *known;
  } else if (!freeNodeRecs_.empty()) {
    key = freeNodeRecs_.back();
    freeNodeRecs_.pop_back();
  } else {
    key = static_cast<uint32_t>(nodeRecs_.size());
    nodeRecs_.emplace_back();
  }
  NodeRecs& recs = nodeRecs_[key];
  if (!recs.node) {
    recs.node = &node;
    if (!poseWatch_.Watch(node, key))
      Debug::Warn("physics", "the node of " + node.gameObject()->name() +
                                 " is followed by another physics world; moves of it by code " +
                                 "are not seen by this one");
  }
  // What was just put on it is news to the next look.
  NoteMoved(key);
  return key;
}

void WorldImpl::NoteMoved(uint32_t key) {
  NodeRecs& recs = nodeRecs_[key];
  if (recs.moved) return;
  recs.moved = true;
  movedNodes_.push_back(key);
}

void WorldImpl::ReleaseNode(uint32_t key) {
  NodeRecs& recs = nodeRecs_[key];
  if (!recs.colliders.empty() || !recs.objects.empty() || !recs.node) return;
  poseWatch_.Unwatch(*recs.node);
  recs.node = nullptr;
  // A key still listed as moved is freed when the step's sync reaches it.
  if (!recs.moved) freeNodeRecs_.push_back(key);
}

void WorldImpl::TakeMoves(std::vector<uint32_t>* fresh) {
  poseWatch_.TakeChanged([&](uint32_t key) {
    if (fresh) fresh->push_back(key);
    NoteMoved(key);
  });
}

void WorldImpl::CollidersOn(const std::vector<uint32_t>& keys,
                            std::vector<ColliderRec*>& out) const {
  // Most nodes named were written by the last step, which left their colliders as seen: only
  // the others are sorted.
  out.clear();
  for (uint32_t key : keys) {
    const NodeRecs& recs = nodeRecs_[key];
    if (!recs.node) continue;
    for (ColliderRec* c : recs.colliders)
      if (!PoseSeen(*c, c->node->poseVersion())) out.push_back(c);
  }
  std::sort(out.begin(), out.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// --- colliders moved --------------------------------------------------------------------------

bool WorldImpl::ColliderMoved(ColliderRec& c) {
  const Node& n = *c.node;
  const uint64_t version = n.poseVersion();
  if (PoseSeen(c, version)) return false;
  c.seenVersion = version;
  // Only a move under other parents can change the body it belongs to.
  if (!SameAncestors(n, c.ancestors)) {
    TakeAncestors(n, c.ancestors);
    if (FindAttachment(*c.collider) != c.attached) {
      c.resolve = true;
      return true;
    }
  }
  const Vec3 scale = n.lossyScale();
  bool reshape = glm::any(glm::notEqual(scale, c.seenScale));
  if (!reshape && c.host && c.host->kind == BodyRec::Kind::Rigid &&
      c.host->owner != c.collider->gameObject()) {
    Vec3 at;
    Quat turn;
    PlaceUnder(*c.host->owner, n, at, turn);
    reshape = glm::length(at - c.seenOffset) > 1e-5f ||
              std::abs(std::abs(glm::dot(turn, c.seenTurn)) - 1.0f) > 1e-6f;
  }
  if (!reshape) return false;
  c.seenScale = scale;
  c.soloDirty = true;
  MarkHostDirty(c);
  return true;
}

void WorldImpl::FollowColliders(const std::vector<uint32_t>& keys) {
  CollidersOn(keys, movedColliders_);
  bool changed = false;
  for (ColliderRec* c : movedColliders_) changed = ColliderMoved(*c) || changed;
  if (!changed) return;
  structureDirty_ = true;
  orderDirty_ = true;
  RebuildStructure();
}

// --- the step's sync --------------------------------------------------------------------------

void WorldImpl::SyncFromNodes() {
  Flush();
  TakeMoves(nullptr);
  FollowColliders(movedNodes_);
  // The objects of the moved nodes that did move, in the order they were listed, whatever order
  // the nodes moved in: the broadphase hears of them in the same order in every run.
  movedObjects_.clear();
  for (uint32_t key : movedNodes_) {
    NodeRecs& recs = nodeRecs_[key];
    recs.moved = false;
    if (!recs.node) {
      freeNodeRecs_.push_back(key);
      continue;
    }
    for (BodyRec* b : recs.objects)
      if (b->inWorld && b->owner->node().poseVersion() != b->seenVersion)
        movedObjects_.push_back(b);
  }
  movedNodes_.clear();
  std::sort(movedObjects_.begin(), movedObjects_.end(),
            [](const BodyRec* x, const BodyRec* y) { return x->serial < y->serial; });
  movedObjects_.erase(std::unique(movedObjects_.begin(), movedObjects_.end()), movedObjects_.end());
  wakeBounds_.clear();
  for (BodyRec* b : movedObjects_) MoveObject(*b);
  // Waking sets flags only, which no move reads: the same bodies wake as after each move.
  WakeAround(wakeBounds_.data(), wakeBounds_.size());
  for (BodyRec* b : queryPlaced_) b->queryPlaced = false;
  queryPlaced_.clear();
  carried_.clear();
  if (GameObject::layerChanges() != seenLayerChanges_) {
    seenLayerChanges_ = GameObject::layerChanges();
    for (BodyRec* b : objects_)
      if (b->inWorld && b->owner->layer() != b->layer) {
        RemoveFromWorld(*b);
        AddToWorld(*b);
      }
  }
  if (orderDirty_) SortRigidOrder();
}

void WorldImpl::MoveObject(BodyRec& body) {
  if (!body.inWorld) return;
  const Node& n = body.owner->node();
  const uint64_t version = n.poseVersion();
  if (version == body.seenVersion) return;
  body.seenVersion = version;
  if (!FinitePose(n)) {
    if (!body.warnedPlacement)
      Debug::Warn("physics", "the node of " + body.owner->name() +
                                 " was placed where no finite number says; its collision " +
                                 "object stays where it was");
    body.warnedPlacement = true;
    return;
  }
  const btTransform was = body.object->getWorldTransform();
  Teleport(body);
  if (body.kind == BodyRec::Kind::Rigid && body.kinematic) {
    const bool moving = Time::frameCount() - body.codeMoveFrame <= kMovingFrames;
    body.codeMoveFrame = Time::frameCount();
    const float moved = (body.object->getWorldTransform().getOrigin() - was.getOrigin()).length();
    if (!body.sweeping && !triggers_.empty() && moved > body.sweepRadius &&
        (moving || moved < kTeleportDistance)) {
      body.sweepFrom = was;
      body.sweeping = true;
    }
  }
  // A body moved under another body's node is written back after it from now on.
  if (body.kind == BodyRec::Kind::Rigid && Depth(n) != body.depth) orderDirty_ = true;
}

// --- what queries see -------------------------------------------------------------------------

// Nothing moved is rebuilt for a query: a rebuild takes objects out of the broadphase and puts
// them back, which changes the order in which Bullet meets pairs, and so the run. Shapes and
// bodies a move by code changed are rebuilt by the step. What was added or changed since the
// step is still built here, so that a query sees it: a query while something waits to be built
// may change the run.
void WorldImpl::SyncForQueries() {
  Flush();
  takenKeys_.clear();
  TakeMoves(&takenKeys_);
  for (BodyRec* b : carried_) PlaceForQuery(*b);
  carried_.clear();
  for (uint32_t key : takenKeys_)
    if (nodeRecs_[key].node)
      for (BodyRec* b : nodeRecs_[key].objects) PlaceForQuery(*b);
}

void WorldImpl::PlaceForQuery(BodyRec& body) {
  if (!body.inWorld) return;
  const Node& n = body.owner->node();
  const uint64_t version = n.poseVersion();
  if (version == body.seenVersion || version == body.queryVersion || !FinitePose(n)) return;
  body.queryVersion = version;
  body.queryFrame = NodeFrame(*body.owner) * body.comOffset;
  if (body.queryPlaced) return;
  body.queryPlaced = true;
  queryPlaced_.push_back(&body);
}

}  // namespace engine::internal
