/*
 * Writes trigger contacts to the debug log and changes nothing else: the entering object's name
 * first, then a second message if its tag matches spineTag.
 */
#include "game/obstacles/robot_hand_joint.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"

namespace game {

void RobotHandJoint::Describe(engine::TypeBuilder<RobotHandJoint>& t) {
  t.Field("spineTag", &RobotHandJoint::spineTag);
}

void RobotHandJoint::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* obj = other.gameObject();
  engine::Debug::Log("Trigger Enter " + obj->name());
  if (obj->CompareTag(spineTag)) engine::Debug::Log("Connected");
}

}  // namespace game
