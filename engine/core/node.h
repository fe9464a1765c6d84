#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class PoseWatch;

/// The placement of a game object: a local pose relative to its parent, and the world pose
/// derived from it. Setting a pose costs the same however many nodes hang below; world values
/// are computed when read and cached until the node or an ancestor changes.
class Node {
 public:
  explicit Node(GameObject* owner) : owner_(owner) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  GameObject* gameObject() const { return owner_; }
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`, or null when out of range.
  Node* GetChild(int index) const;
  /// The first direct child whose object has this name, or null.
  Node* Find(const std::string& name) const;
  /// Re-parents this node; with worldPositionStays the world pose is kept, else the local one.
  /// A parent that is this node or one of its descendants is refused (returns false).
  bool SetParent(Node* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Every setter below refuses a value that is not finite (engine/core/check.h): the node stays
  // where it was.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const;
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees);
  void SetLocalPose(const Vec3& p, const Quat& q);

  Vec3 position() const;
  Quat rotation() const;
  /// World scale, ignoring rotation between levels.
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees);
  void SetPose(const Vec3& p, const Quat& q);

  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  /// Moves by `delta`, in world axes when `world` is true, else in the node's own axes.
  void Translate(const Vec3& delta, bool world = false);
  /// Rotates by Euler degrees about the node's own axes.
  void Rotate(const Vec3& degrees);
  /// Turns the forward axis towards a world point, keeping `worldUp` up.
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

  /// Grows whenever this node's world pose may have changed (its own or an ancestor's change),
  /// whether or not the world pose was read in between; reading it never computes world values.
  uint64_t poseVersion() const;

 private:
  // Its object's name, for a refused call's message.
  std::string objectName() const;
  friend class Engine;
  friend class PoseWatch;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  void MarkChanged();
  /// Brings the cached world values up to date; returns the pose version they belong to.
  uint64_t UpdateWorld() const;
  /// The world matrix of the world values, which must be up to date (UpdateWorld).
  const Mat4& Matrix() const;
  /// `world` in this node's local space, as SetPosition needs it for a child; the world values
  /// must be up to date (UpdateWorld).
  Vec3 ChildLocalPoint(const Vec3& world) const;
  void DetachFromParent();

  GameObject* owner_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  uint64_t localVersion_ = 0;  // the last change of the local pose or of the parent
  mutable uint64_t worldVersion_ = UINT64_MAX;  // the pose version the world values belong to
  mutable bool unitScale_ = true;  // this node and every ancestor have a scale of exactly 1
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable Mat4 localToWorld_{1.0f};
  mutable uint64_t matrixVersion_ = UINT64_MAX;  // the pose version localToWorld_ belongs to
  // What a PoseWatch keeps on the node (see there).
  PoseWatch* watch_ = nullptr;    // the watch of the watched nodes at or below this one
  uint32_t watchedBelow_ = 0;     // watched nodes at or below this one
  uint32_t watchSlot_ = kNoSlot;  // in the watch's list of watched nodes; kNoSlot: not watched
  uint32_t watchKey_ = 0;         // what the watcher knows it by
  uint32_t movedSlot_ = kNoSlot;  // in the watch's list of moved nodes; kNoSlot: not listed
};

}  // namespace engine
