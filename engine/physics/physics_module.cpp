/*
 * Plugs physics into the engine as a module: it registers the component types, builds the physics
 * world from project data on start and destroys it on stop. The module owns the world, which
 * exists only between a successful Start and the following Stop.
 */
#include "engine/physics/physics_module.h"

#include "engine/core/debug.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

class PhysicsModule : public EngineModule {
 public:
  const char* name() const override { return "physics"; }
  void RegisterTypes() override { RegisterPhysicsTypes(); }
  bool Start(Engine& engine, const RunOptions& /*options*/) override {
    PhysicsSettings settings;
    std::string error;
    if (!PhysicsSettings::Read(Project::Section("physics"), Project::file(), settings, error)) {
      // A bad "physics" section stops the start before a world is made, so world_ stays null and a
      // later Stop has nothing to destroy.
      Debug::Warn("physics", error);
      return false;
    }
    world_ = std::make_unique<PhysicsWorld>(engine, settings);
    return true;
  }
  void Stop(Engine& /*engine*/) override { world_.reset(); }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace

// PhysicsMaterial is not in this list because it is an asset, loaded through AssetTraits, and not
// a component.
void RegisterPhysicsTypes() {
  Registry& r = Registry::Get();
  r.Register<Rigidbody>("Rigidbody");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<CharacterJoint>("CharacterJoint");
  r.Register<HingeJoint>("HingeJoint");
  r.Register<FixedJoint>("FixedJoint");
  r.Register<ConstantForce>("ConstantForce");
}

std::unique_ptr<EngineModule> CreatePhysicsModule() { return std::make_unique<PhysicsModule>(); }

}  // namespace engine
