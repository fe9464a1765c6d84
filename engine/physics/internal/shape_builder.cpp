/*
 * Turns the colliders of one body into a single Bullet shape and the figures the simulation needs
 * with it. Each collider is filled into plain geometry, sized by its node's world scale, placed in
 * the frame of the owner's node and kept with a volume. What follows depends on how many shapes
 * came out: none gives an empty shape, one is used directly, and several go into a compound
 * weighted by volume. The compound only points at its children, so the body record must own both
 * for as long as the shape is in use.
 */
#include "engine/physics/internal/shape_builder.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/geometry.h"

namespace engine::internal {
namespace {

// Shapes thinner than this are grown to it (a node scaled to 0 keeps a tiny shape).
constexpr float kMinExtent = 1e-3f;
constexpr float kHullMargin = 0.005f;
constexpr float kPi = std::numbers::pi_v<float>;

struct Part {
  std::unique_ptr<btCollisionShape> shape;
  btTransform place;
  float volume = 0.0f;
};

// Boxes, spheres and capsules take the absolute scale, so a mirrored node keeps positive sizes;
// hull points take the signed scale and are truly mirrored. On null, `volume` is left as it was.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, const Vec3& nodeScale,
                                            float& volume) {
  const Vec3 s = glm::abs(nodeScale);
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      const Vec3 half = glm::max(glm::abs(g.size) * s * 0.5f, Vec3(kMinExtent));
      volume = 8.0f * half.x * half.y * half.z;
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ColliderGeometry::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 1)
      // gives 1.
      const float r = std::max(std::abs(g.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      volume = 4.0f / 3.0f * kPi * r * r * r;
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderGeometry::Kind::Capsule: {
      const int axis = std::clamp(g.axis, 0, 2);
      const float along = s[axis];
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = std::max(std::abs(g.radius) * across, kMinExtent);
      // The collider's height includes both caps, while Bullet wants the distance between the cap
      // centres: height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is
      // a sphere.
      const float cylinder = std::max(std::abs(g.height) * along - 2.0f * r, 0.0f);
      volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderGeometry::Kind::ConvexHull: {
      if (!g.points || g.points->empty()) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      // `false` puts off the bounds until all points are in; the call after the loop works them
      // out once.
      for (const Vec3& p : *g.points) hull->addPoint(ToBt(p * nodeScale), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      btVector3 lo, hi;
      hull->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 e = (hi - lo).absolute();
      // The volume of the bounding box stands in for the hull's own, which is enough for sharing
      // out mass. The floor keeps a flat hull from weighing nothing.
      volume =
          std::max(e.x(), kMinExtent) * std::max(e.y(), kMinExtent) * std::max(e.z(), kMinExtent);
      return hull;
    }
  }
  return nullptr;
}

// Measures the bounds in `frame`, not the shape itself, so a turned thin box reports more than its
// thickness.
float SmallestHalfExtent(const btCollisionShape& shape, const btTransform& frame) {
  btVector3 lo, hi;
  shape.getAabb(frame, lo, hi);
  const btVector3 e = hi - lo;
  return 0.5f * std::min({e.x(), e.y(), e.z()});
}

// How far the shape's bounds reach from its origin at any turn: their half diagonal, and how far
// their centre lies from the origin.
float Reach(const btCollisionShape& shape) {
  btVector3 center;
  btScalar radius = 0.0f;
  shape.getBoundingSphere(center, radius);
  return center.length() + radius;
}

}  // namespace

void PlaceUnder(const GameObject& owner, const Node& node, Vec3& position, Quat& rotation) {
  const Node& o = owner.node();
  if (&node == &o) {
    position = Vec3(0.0f);
    rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const Quat inv = glm::inverse(o.rotation());
  rotation = glm::normalize(inv * node.rotation());
  // The owner's scale is not divided out: the offset stays in world units, matching shapes that
  // already carry their full scale.
  position = inv * (node.position() - o.position());
}

void BuildShape(BodyRec& body) {
  // The old compound goes before the children it points to.
  body.shape.reset();
  body.childShapes.clear();
  body.SetComOffset(btTransform::getIdentity());
  body.localInertia.setValue(1.0f, 1.0f, 1.0f);
  body.sweepRadius = 0.0f;
  body.sweepReach = 0.0f;
  body.partsElsewhere = false;

  std::vector<Part> parts;
  for (ColliderRec* rec : body.parts) {
    if (!rec) continue;
    const Collider& c = *rec->collider;
    ColliderGeometry g;
    c.FillGeometry(g);
    const Node& node = c.node();
    if (&node != &body.owner->node()) body.partsElsewhere = true;
    const Vec3 scale = node.lossyScale();
    Part part;
    part.shape = MakeShape(g, scale, part.volume);
    if (!part.shape) continue;
    Vec3 at;
    Quat turn;
    PlaceUnder(*body.owner, node, at, turn);
    rec->seenOffset = at;
    rec->seenTurn = turn;
    rec->seenScale = scale;
    // The centre is scaled, then turned with the node: centre (1, 0, 0) at scale 2, turned 90
    // degrees about y, lands at (0, 0, -2) from the node.
    part.place = ToBt(at + turn * (c.center() * scale), turn);
    parts.push_back(std::move(part));
  }

  const bool rigid = body.kind == BodyRec::Kind::Rigid;
  if (parts.empty()) {
    // A body with no collider is a point mass; it still falls and takes forces.
    body.shape = std::make_unique<btEmptyShape>();
    body.localInertia.setValue(0.1f, 0.1f, 0.1f);
    return;
  }
  if (parts.size() == 1) {
    body.shape = std::move(parts[0].shape);
    // The object frame moves to the part's place, so a lone shape needs no compound to hold its
    // offset.
    body.SetComOffset(parts[0].place);
    if (rigid) body.shape->calculateLocalInertia(1.0f, body.localInertia);
    body.sweepRadius = SmallestHalfExtent(*body.shape, btTransform::getIdentity());
    body.sweepReach = Reach(*body.shape);
    return;
  }

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  float total = 0.0f;
  for (const Part& p : parts) total += p.volume;
  std::vector<btScalar> masses;
  for (Part& p : parts) {
    compound->addChildShape(p.place, p.shape.get());
    // The shares add up to 1, so the inertia comes out for one kilogram: volumes 3 and 1 give 0.75
    // and 0.25.
    masses.push_back(total > 0.0f ? p.volume / total : 1.0f / static_cast<float>(parts.size()));
    // Moving the owner does not move the shape, so the pointer the compound took stays valid.
    body.childShapes.push_back(std::move(p.shape));
  }
  if (rigid) {
    // The object frame sits at the centre of mass along the principal axes of inertia.
    btTransform principal;
    btVector3 inertia;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Children are placed anew relative to the centre of mass: two equal boxes at x = 0 and x = 2
    // end up at -1 and 1, and the offset of 1 set below makes up for the shift.
    const btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
    compound->recalculateLocalAabb();
    body.SetComOffset(principal);
    body.localInertia = inertia;
  }
  float smallest = SmallestHalfExtent(*compound->getChildShape(0), compound->getChildTransform(0));
  for (int i = 1; i < compound->getNumChildShapes(); ++i)
    smallest = std::min(
        smallest, SmallestHalfExtent(*compound->getChildShape(i), compound->getChildTransform(i)));
  // A compound is not convex, so the trigger sweep casts a sphere of this radius in its place.
  body.sweepRadius = smallest;
  body.sweepReach = Reach(*compound);
  body.shape = std::move(compound);
}

}  // namespace engine::internal
