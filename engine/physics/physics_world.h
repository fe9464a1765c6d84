#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/physics_settings.h"

namespace engine {

class PhysicsProbe;
namespace internal {
class WorldImpl;
WorldImpl* CurrentWorld();
}  // namespace internal

/// The physics world of an engine (one at a time): a Bullet simulation of every enabled
/// Rigidbody, Collider and Joint. It joins the engine as a system: each physics step it takes
/// the poses of nodes moved by code, steps the simulation, writes dynamic bodies back to their
/// nodes (parents before children), then calls OnTriggerEnter and OnCollisionEnter for contacts
/// that began. The physics module makes one; a test may make its own.
class PhysicsWorld : public EngineSystem {
 public:
  /// Joins `engine`; physics components already enabled in it are taken in.
  explicit PhysicsWorld(Engine& engine, const PhysicsSettings& settings = PhysicsSettings());
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world in use, or null.
  inline static PhysicsWorld* instance = nullptr;

  void PhysicsStep(float dt) override;
  void SceneUnloaded() override;
  void WriteReport(Report& report) const override;

  struct Stats {
    int bodies = 0;  // rigidbodies
    int colliders = 0;
    int joints = 0;    // joints connected
    int contacts = 0;  // collider pairs touching after the last step
    int pairs = 0;     // pairs of collision objects whose shapes each step tests
    long steps = 0;
    long triggerEntries = 0;
    long collisionEntries = 0;
  };
  Stats stats() const;

  /// How sound the simulation is now (measured when asked).
  struct Health {
    float maxJointStretch = 0.0f;  // the largest gap between the two ends of a joint (units)
    int nonFinite = 0;             // bodies whose pose or velocity is not a finite number
  };
  Health health() const;

 private:
  // The Bullet side is the module's own; a program that measures the world uses PhysicsProbe.
  friend class PhysicsProbe;
  friend internal::WorldImpl* internal::CurrentWorld();
  internal::WorldImpl& impl() { return *impl_; }

  Engine& engine_;
  std::unique_ptr<internal::WorldImpl> impl_;
};

}  // namespace engine
