/*
 * Keeps a body's settings in the component's fields and carries them to its Bullet body when there
 * is one. Setters store the field first, then look up the record with Live and pass it to Apply,
 * so a setting made without a world is still held. Reads go through Built and fall back to the
 * fields or the node. Forces and torques are not stored: they act on the Bullet body at once, and
 * are dropped when there is none or it is kinematic.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/world_impl.h"

namespace engine {
namespace {

// Used by calls that change the body. Null when no world is in use, so callers must test the
// result.
internal::BodyRec* Live(const Rigidbody& rb) {
  internal::WorldImpl* world = internal::CurrentWorld();
  return world ? world->Body(rb) : nullptr;
}

// For reads: the body as built (a body never built is built), leaving other pending rebuilds to
// the step.
const internal::BodyRec* Built(const Rigidbody& rb) {
  internal::WorldImpl* world = internal::CurrentWorld();
  return world ? world->BuiltBody(rb) : nullptr;
}

// Accepts null, which lets the setters pass on the result of Live without a test of their own.
void Apply(internal::BodyRec* rec) {
  if (rec)
    if (internal::WorldImpl* world = internal::CurrentWorld()) world->ApplySettings(*rec);
}

// The body's object, for a refused call's message.
std::string Who(const Rigidbody& body) {
  return body.gameObject() ? body.gameObject()->name() : std::string();
}

// The push of an explosion on a centre of mass at `point`.
Vec3 ExplosionPush(float force, const Vec3& centre, float radius, float upwardsModifier,
                   const Vec3& point) {
  // Nothing lies within a radius of 0 (or less), not even the centre itself.
  const float distance = glm::length(point - centre);
  // Written as a negation so that a NaN distance gives no push either. Passing it means the radius
  // is above 0, so the division below is sound.
  if (!(distance < radius)) return Vec3(0.0f);
  // Fades linearly from full force at the centre to nothing at the radius: force 100, radius 10
  // and a body 4 away give 0.6, a push of 60.
  const float falloff = 1.0f - distance / radius;
  // Only the direction uses the lowered centre; the falloff keeps the real distance. With a
  // modifier of 2 and that body 4 to the side, the direction is (4, 2, 0) and the push about
  // (53.7, 26.8, 0).
  const Vec3 from = centre - Vec3(0.0f, upwardsModifier, 0.0f);
  const Vec3 direction = point - from;
  const float length = glm::length(direction);
  // A body right at the lowered centre has no direction to go, and dividing by its length would
  // give NaN.
  if (length < 1e-6f) return Vec3(0.0f);
  return direction / length * (force * falloff);
}

}  // namespace

// Positive and AtLeast limit the Field just before them, so a field inserted between the two would
// take over the limit.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass_)
      .Positive()
      .Field("drag", &Rigidbody::drag_)
      .AtLeast(0)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .AtLeast(0)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("freezePositionX", &Rigidbody::freezePositionX_)
      .Field("freezePositionY", &Rigidbody::freezePositionY_)
      .Field("freezePositionZ", &Rigidbody::freezePositionZ_)
      .Field("freezeRotationX", &Rigidbody::freezeRotationX_)
      .Field("freezeRotationY", &Rigidbody::freezeRotationY_)
      .Field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
      .Field("velocity", &Rigidbody::velocity_)
      .Field("angularVelocity", &Rigidbody::angularVelocity_);
}

void Rigidbody::OnEnable() {
  // Written as a negation to catch NaN as well. It has to come before AddRigidbody, because Bullet
  // takes a mass of 0 to mean a static body.
  if (!(mass_ > 0.0f)) {
    Debug::Warn("physics", "Rigidbody on " + gameObject()->name() + ": mass " +
                               std::to_string(mass_) + " is not above 0; using 1");
    mass_ = 1.0f;
  }
  // Without a world nothing is lost: the PhysicsWorld constructor picks up enabled bodies when one
  // is made.
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
  ENGINE_CHECK_FINITE("Rigidbody.SetMass", Who(*this), mass);
  // Unlike OnEnable, which falls back to 1, a refused mass here leaves the present one in place.
  if (!(mass > 0.0f)) {
    Debug::Warn("physics", "Rigidbody mass " + std::to_string(mass) + " is not above 0");
    return;
  }
  mass_ = mass;
  Apply(Live(*this));
}

void Rigidbody::SetDrag(float drag) {
  ENGINE_CHECK_FINITE("Rigidbody.SetDrag", Who(*this), drag);
  // A negative drag becomes 0 without a warning, unlike a bad mass.
  drag_ = std::max(drag, 0.0f);
  Apply(Live(*this));
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  ENGINE_CHECK_FINITE("Rigidbody.SetAngularDrag", Who(*this), angularDrag);
  angularDrag_ = std::max(angularDrag, 0.0f);
  Apply(Live(*this));
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  Apply(Live(*this));
}

// The velocity and force calls below test the record's own `kinematic` flag, not this field.
void Rigidbody::SetIsKinematic(bool isKinematic) {
  isKinematic_ = isKinematic;
  Apply(Live(*this));
}

RigidbodyConstraints Rigidbody::constraints() const {
  uint32_t bits = 0;
  if (freezePositionX_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezePositionX);
  if (freezePositionY_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezePositionY);
  if (freezePositionZ_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezePositionZ);
  if (freezeRotationX_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotationX);
  if (freezeRotationY_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotationY);
  if (freezeRotationZ_) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotationZ);
  return static_cast<RigidbodyConstraints>(bits);
}

// Replaces the whole set: passing FreezePositionY alone also releases the five other axes.
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  freezePositionX_ = HasConstraint(c, C::FreezePositionX);
  freezePositionY_ = HasConstraint(c, C::FreezePositionY);
  freezePositionZ_ = HasConstraint(c, C::FreezePositionZ);
  freezeRotationX_ = HasConstraint(c, C::FreezeRotationX);
  freezeRotationY_ = HasConstraint(c, C::FreezeRotationY);
  freezeRotationZ_ = HasConstraint(c, C::FreezeRotationZ);
  if (internal::BodyRec* rec = Live(*this)) {
    // Comes before the velocities are masked, since the factors used there must already reflect
    // the new constraints.
    Apply(rec);
    // A frozen axis stops at once.
    btRigidBody* b = rec->rigid();
    // The factor is 0 on a frozen axis: velocity (3, -2, 5) with Y frozen becomes (3, 0, 5).
    b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
  }
}

// While there is a body the answer is Bullet's current velocity. The field is only what was last
// loaded or set, and serves when there is no body.
Vec3 Rigidbody::velocity() const {
  if (const internal::BodyRec* rec = Built(*this))
    return internal::ToVec3(rec->rigid()->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  ENGINE_CHECK_FINITE("Rigidbody.SetVelocity", Who(*this), velocity);
  // Stored before the body is looked up, so the value is held even when there is no body or it is
  // kinematic. The field keeps the full vector; only Bullet's copy loses the frozen axes.
  velocity_ = velocity;
  internal::BodyRec* rec = Live(*this);
  if (!rec || rec->kinematic) return;
  btRigidBody* b = rec->rigid();
  b->setLinearVelocity(internal::ToBt(velocity) * b->getLinearFactor());
  // A sleeping body would not move with its new velocity until woken. Setting zero wakes nothing,
  // so a body at rest may stay asleep.
  if (glm::length(velocity) > 0.0f) b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (const internal::BodyRec* rec = Built(*this))
    return internal::ToVec3(rec->rigid()->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  ENGINE_CHECK_FINITE("Rigidbody.SetAngularVelocity", Who(*this), angularVelocity);
  // Follows SetVelocity: the field is stored first, frozen axes are masked only in Bullet's copy,
  // and a zero value does not wake the body.
  angularVelocity_ = angularVelocity;
  internal::BodyRec* rec = Live(*this);
  if (!rec || rec->kinematic) return;
  btRigidBody* b = rec->rigid();
  b->setAngularVelocity(internal::ToBt(angularVelocity) * b->getAngularFactor());
  if (glm::length(angularVelocity) > 0.0f) b->activate(true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (const internal::BodyRec* rec = Built(*this))
    return internal::ToVec3(rec->rigid()->getCenterOfMassPosition());
  // Without a body the node's position stands in for the centre of mass, and without an object the
  // origin does.
  return gameObject() ? node().position() : Vec3(0.0f);
}

// Force and Acceleration gather in Bullet until the next step; Impulse and VelocityChange alter
// the velocity at once. For mass 2 and a vector of length 10, Impulse adds a speed of 5 and
// VelocityChange adds 10.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  ENGINE_CHECK_FINITE("Rigidbody.AddForce", Who(*this), force);
  internal::BodyRec* rec = Live(*this);
  if (!rec || rec->kinematic) return;
  btRigidBody* b = rec->rigid();
  const btVector3 f = internal::ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying by it first makes the resulting
      // acceleration independent of mass.
      b->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // setLinearVelocity does not apply the linear factor itself, so without this product a
      // frozen axis would start to move.
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  // Bullet does not move sleeping bodies, so the push would otherwise have no effect. This wakes
  // the body even for a zero vector.
  b->activate(true);
}

// Force and Impulse let Bullet divide by the inertia. Acceleration and VelocityChange bypass it by
// writing the angular velocity directly, so they must apply the angular factor here to respect
// frozen axes. Acceleration acts at once with a single fixed step's worth, so a lasting effect
// needs a call per step.
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  ENGINE_CHECK_FINITE("Rigidbody.AddTorque", Who(*this), torque);
  internal::BodyRec* rec = Live(*this);
  if (!rec || rec->kinematic) return;
  btRigidBody* b = rec->rigid();
  const btVector3 t = internal::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // An angular acceleration over one step, whatever the inertia.
      b->setAngularVelocity(b->getAngularVelocity() +
                            t * Engine::kFixedStep * b->getAngularFactor());
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  ENGINE_CHECK_FINITE("Rigidbody.AddExplosionForce", Who(*this), force, position, radius,
                      upwardsModifier);
  internal::BodyRec* rec = Live(*this);
  if (!rec || rec->kinematic) return;
  const Vec3 push = ExplosionPush(force, position, radius, upwardsModifier,
                                  internal::ToVec3(rec->rigid()->getCenterOfMassPosition()));
  // AddForce wakes the body whatever the vector, so a zero push is not sent and bodies outside the
  // radius stay asleep.
  if (push != Vec3(0.0f)) AddForce(push, mode);
}

// With a body, the target is only noted in its record and the node is not moved here; a later call
// before it is used replaces it. Without a body the node moves at once.
void Rigidbody::MovePosition(const Vec3& position) {
  ENGINE_CHECK_FINITE("Rigidbody.MovePosition", Who(*this), position);
  if (internal::BodyRec* rec = Live(*this)) {
    rec->hasMovePosition = true;
    rec->movePosition = position;
  } else if (gameObject()) {
    node().SetPosition(position);
  }
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  ENGINE_CHECK_FINITE("Rigidbody.MoveRotation", Who(*this), rotation);
  // A quaternion of length zero cannot be normalised below, as that divides by its length.
  ENGINE_CHECK(glm::dot(rotation, rotation) > 0.0f);
  if (internal::BodyRec* rec = Live(*this)) {
    rec->hasMoveRotation = true;
    // Normalised because a rotation must have unit length; (0, 0, 0, 2) becomes (0, 0, 0, 1) in x,
    // y, z, w order.
    rec->moveRotation = glm::normalize(rotation);
  } else if (gameObject()) {
    node().SetRotation(rotation);
  }
}

bool Rigidbody::IsSleeping() const {
  const internal::BodyRec* rec = Built(*this);
  // A missing or kinematic body counts as awake, so false does not prove that something is moving.
  return rec && !rec->kinematic && !rec->rigid()->isActive();
}

void Rigidbody::WakeUp() {
  // There is no kinematic test here, unlike in the force calls; without a body the call does
  // nothing.
  if (internal::BodyRec* rec = Live(*this)) rec->rigid()->activate(true);
}

}  // namespace engine
