#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace internal {
class WorldImpl;
}

/// The base of the joints. A joint sits on an object with a Rigidbody and ties it to
/// `connectedBody` (or to the world when that is empty) at `anchor`, a point in the object's
/// local space. The pose the two bodies have when the joint first connects them is its rest pose.
class Joint : public Component {
 public:
  Rigidbody* connectedBody() const { return connected_.alive(); }
  /// Reconnects the joint (the rest pose is taken again).
  void SetConnectedBody(Rigidbody* body);
  Vec3 anchor() const { return anchor_; }
  /// The joint's main axis in the object's local space.
  Vec3 axis() const { return axis_; }

  /// The anchor in world space as this object holds it.
  Vec3 anchorWorld() const;
  /// The anchor in world space as the connected body (or the world) holds it; it differs from
  /// anchorWorld() only while the joint is stretched.
  Vec3 connectedAnchorWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void DescribeJoint(TypeBuilder<T>& t) {
    t.Field("connectedBody", &Joint::connectedBody_)
        .Field("anchor", &Joint::anchor_)
        .Field("axis", &Joint::axis_)
        .Field("enableCollision", &Joint::enableCollision_);
  }
  /// Subclasses call this when a limit changes, to rebuild the joint.
  void SettingsChanged();

  Rigidbody* connectedBody_ = nullptr;  // as scene data gives it; connected_ is the live one
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;

 private:
  friend class internal::WorldImpl;
  Weak<Rigidbody> connected_;
  uint64_t handle_ = 0;
};

}  // namespace engine
