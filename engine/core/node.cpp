/*
 * Keeps a tree of poses in which writes are cheap and world values are worked out on reading. A
 * setter stores the local pose and stamps the node with a new version; nothing is sent down to the
 * children. A read climbs to the root, takes the largest version on the way and recomputes only
 * the levels whose cached version differs. The matrix is cached separately, so UpdateWorld must
 * run before Matrix or ChildLocalPoint. Changes of parent and pose are also reported to the
 * PoseWatch, if the node has one.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/pose_watch.h"

namespace engine {
namespace {
// One counter serves all nodes, so that versions of different nodes can be compared. It starts at
// 1 because 0 marks a node that was never changed.
uint64_t nextPoseVersion = 1;
}

Node::~Node() {
  if (watch_) watch_->Forget(*this);
}

std::string Node::objectName() const { return owner_ ? owner_->name() : std::string(); }

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Node* Node::Find(const std::string& name) const {
  for (Node* c : children_)
    if (c->owner_ && c->owner_->name() == name) return c;
  return nullptr;
}

void Node::DetachFromParent() {
  if (!parent_) return;
  // Takes this subtree's watched nodes out of the ancestors' counts; it must run while parent_
  // still points to the old parent.
  if (watchedBelow_ > 0) PoseWatch::Count(parent_, watch_, -static_cast<int64_t>(watchedBelow_));
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

bool Node::SetParent(Node* parent, bool worldPositionStays) {
  // Climbs from the new parent to the root: meeting this node there means the move would close a
  // loop, and the climbs in UpdateWorld and poseVersion would never end.
  for (Node* p = parent; p; p = p->parent_)
    if (p == this) return false;
  if (parent == parent_) return true;
  // Read before detaching, since the world values still depend on the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (watchedBelow_ > 0) PoseWatch::Count(parent_, watch_, watchedBelow_);
  }
  if (worldPositionStays) {
    if (parent_) {
      const Quat pr = parent_->rotation();
      const Vec3 ps = parent_->lossyScale();
      localRotation_ = glm::inverse(pr) * wr;
      localPosition_ = parent_->InverseTransformPoint(wp);
      // Divided axis by axis: a world scale of 6 under a parent scale of 2 gives a local 3. Where
      // the parent's scale is 0 the world scale is taken over as it is, to avoid dividing by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even if the local pose stayed the same. A node at version 9 moved from a parent at 3 to
  // one at 7 would still have 9 as its largest version, and its cached world pose would pass as
  // current.
  MarkChanged();
  if (owner_) owner_->OnParentChanged();
  return true;
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Erasing and adding again keeps the order of the other siblings. No version changes, as sibling
  // order does not affect a pose.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

void Node::SetAsFirstSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin(), this);
}

Vec3 Node::localEulerAngles() const { return ToEulerDegrees(localRotation_); }

void Node::SetLocalPosition(const Vec3& p) {
  ENGINE_CHECK_FINITE("Node.SetLocalPosition", objectName(), p);
  localPosition_ = p;
  MarkChanged();
}
void Node::SetLocalRotation(const Quat& q) {
  ENGINE_CHECK_FINITE("Node.SetLocalRotation", objectName(), q);
  // Kept at unit length, which ChildLocalPoint relies on when it uses the conjugate as the
  // inverse.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Node::SetLocalScale(const Vec3& s) {
  ENGINE_CHECK_FINITE("Node.SetLocalScale", objectName(), s);
  localScale_ = s;
  MarkChanged();
}
void Node::SetLocalEulerAngles(const Vec3& degrees) {
  ENGINE_CHECK_FINITE("Node.SetLocalEulerAngles", objectName(), degrees);
  SetLocalRotation(EulerDegrees(degrees));
}
void Node::SetLocalPose(const Vec3& p, const Quat& q) {
  ENGINE_CHECK_FINITE("Node.SetLocalPose", objectName(), p, q);
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkChanged();
}

void Node::MarkChanged() {
  localVersion_ = nextPoseVersion++;
  // A node already in the moved list has a slot there and is not listed twice.
  if (watch_ && movedSlot_ == kNoSlot) watch_->List(*this);
}

// Versions are handed out in increasing order, so the largest along the chain of ancestors
// grows with any change in it.
uint64_t Node::poseVersion() const {
  uint64_t version = localVersion_;
  for (const Node* p = parent_; p; p = p->parent_) version = std::max(version, p->localVersion_);
  return version;
}

uint64_t Node::UpdateWorld() const {
  // The parent goes first, so its cached values are current when they are used below.
  const uint64_t parentVersion = parent_ ? parent_->UpdateWorld() : 0;
  const uint64_t version = std::max(localVersion_, parentVersion);
  // With a local version of 4 and a parent at 9 the cache must be at 9 to be reused. The test is
  // for equality because worldVersion_ starts at UINT64_MAX, so the first read computes even at
  // version 0.
  if (version == worldVersion_) return version;
  if (parent_) {
    // Normalized again at each level, so that rounding errors do not build up down a long chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPosition_ = Vec3(parent_->Matrix() * Vec4(localPosition_, 1.0f));
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  // One scaled ancestor makes this false for the whole subtree below it.
  unitScale_ = (!parent_ || parent_->unitScale_) && localScale_ == Vec3(1.0f);
  worldVersion_ = version;
  return version;
}

// Made when asked for: a node written in every step whose children's world poses nobody reads
// (the last bone of a limb in a headless run) never needs it.
const Mat4& Node::Matrix() const {
  if (matrixVersion_ == worldVersion_) return localToWorld_;
  // The local matrix (translation * rotation * scale) and its product with the parent's, left
  // without the terms that multiply by the zeros of those matrices: the values the full
  // products give.
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  // The columns are the turned axes times their scale. Their fourth component is 0 and that of
  // `at` is 1, which is why only the last column below adds m[3], the parent's translation.
  const Vec4 x(turn[0] * localScale_.x, 0.0f);
  const Vec4 y(turn[1] * localScale_.y, 0.0f);
  const Vec4 z(turn[2] * localScale_.z, 0.0f);
  const Vec4 at(localPosition_, 1.0f);
  if (parent_) {
    const Mat4& m = parent_->Matrix();
    localToWorld_[0] = m[0] * x.x + m[1] * x.y + m[2] * x.z;
    localToWorld_[1] = m[0] * y.x + m[1] * y.y + m[2] * y.z;
    localToWorld_[2] = m[0] * z.x + m[1] * z.y + m[2] * z.z;
    localToWorld_[3] = m[0] * at.x + m[1] * at.y + m[2] * at.z + m[3];
  } else {
    localToWorld_ = Mat4(x, y, z, at);
  }
  matrixVersion_ = worldVersion_;
  return localToWorld_;
}

Vec3 Node::ChildLocalPoint(const Vec3& world) const {
  // Without scale anywhere above, the world matrix is a rotation and a translation: undone
  // without inverting a matrix.
  if (unitScale_) return glm::conjugate(worldRotation_) * (world - worldPosition_);
  return InverseTransformPoint(world);
}

Vec3 Node::position() const {
  UpdateWorld();
  return worldPosition_;
}
Quat Node::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
Vec3 Node::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}
Vec3 Node::eulerAngles() const { return ToEulerDegrees(rotation()); }

void Node::SetPosition(const Vec3& p) {
  // Checked here as well as in the local setter, so that a refused call is reported under the name
  // the caller used.
  ENGINE_CHECK_FINITE("Node.SetPosition", objectName(), p);
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  parent_->UpdateWorld();
  SetLocalPosition(parent_->ChildLocalPoint(p));
}
void Node::SetRotation(const Quat& q) {
  ENGINE_CHECK_FINITE("Node.SetRotation", objectName(), q);
  // Takes the parent's turn off first: under a parent turned 90 degrees about y, a world turn of
  // 120 about y is stored as 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Node::SetEulerAngles(const Vec3& degrees) {
  ENGINE_CHECK_FINITE("Node.SetEulerAngles", objectName(), degrees);
  SetRotation(EulerDegrees(degrees));
}
void Node::SetPose(const Vec3& p, const Quat& q) {
  ENGINE_CHECK_FINITE("Node.SetPose", objectName(), p, q);
  if (!parent_) {
    SetLocalPose(p, q);
    return;
  }
  parent_->UpdateWorld();
  // worldRotation_ can be read directly because UpdateWorld has just run on the parent.
  SetLocalPose(parent_->ChildLocalPoint(p), glm::inverse(parent_->worldRotation_) * q);
}

Vec3 Node::forward() const { return rotation() * kForward; }
Vec3 Node::up() const { return rotation() * kUp; }
Vec3 Node::right() const { return rotation() * kRight; }

const Mat4& Node::localToWorld() const {
  UpdateWorld();
  return Matrix();
}
// Inverted anew on each call, so keep the result when converting many points.
Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 Node::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}
Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}
// Rotation only: scale and position are left out, so the length stays the same.
Vec3 Node::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Node::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Node::Translate(const Vec3& delta, bool world) {
  ENGINE_CHECK_FINITE("Node.Translate", objectName(), delta);
  // In a node turned 90 degrees about y, a local delta of (0, 0, 1) moves it by (1, 0, 0) in the
  // world. Scale does not stretch the step.
  SetPosition(position() + (world ? delta : rotation() * delta));
}

void Node::Rotate(const Vec3& degrees) {
  ENGINE_CHECK_FINITE("Node.Rotate", objectName(), degrees);
  // Multiplying on the right applies the new turn in the node's own axes; on the left it would
  // turn about the parent's.
  SetLocalRotation(localRotation_ * EulerDegrees(degrees));
}

void Node::LookAt(const Vec3& target, const Vec3& worldUp) {
  ENGINE_CHECK_FINITE("Node.LookAt", objectName(), target, worldUp);
  const Vec3 dir = target - position();
  // Compares the squared distance, so a target closer than 1e-6 leaves the rotation alone;
  // normalizing a zero vector would give no direction.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // Left-handed: forward +z, up +y, right +x.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
