/*
 * Keeps a joint's own anchor and connection data and passes its enabling, disabling and changes on
 * to the current physics world. Without a world, those notifications are skipped.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Joint::SetConnectedBody(Rigidbody* body) {
  // Both fields are set, so an Awake that runs later copies this body again instead of restoring
  // the one from scene data.
  connectedBody_ = body;
  connected_ = body;
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->JointChanged(*this, true);
}

Vec3 Joint::anchorWorld() const { return node().TransformPoint(anchor_); }

Vec3 Joint::connectedAnchorWorld() const {
  Vec3 out;
  if (internal::WorldImpl* world = internal::CurrentWorld();
      world && world->ConnectedAnchor(*this, out))
    return out;
  return anchorWorld();
}

// connectedBody() reads only connected_, so the scene's pointer takes effect here.
void Joint::Awake() { connected_ = connectedBody_; }

void Joint::OnEnable() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->AddJoint(*this);
}

void Joint::OnDisable() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->RemoveJoint(*this);
}

void Joint::SettingsChanged() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->JointChanged(*this, false);
}

}  // namespace engine
