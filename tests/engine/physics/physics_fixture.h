#pragma once
// A small physics world for tests: an engine stepping one physics step per frame, the physics
// types, and a probe that records the contacts its object sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_module.h"
#include "tests/support/test_world.h"

namespace engine::test {

class ContactProbe : public Component {
 public:
  static void Describe(TypeBuilder<ContactProbe>&) {}
  void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject()->name()); }
  void OnCollisionEnter(Collision& collision) override {
    collisions.push_back(collision.gameObject->name());
    last = collision;
  }
  std::vector<std::string> triggers;
  std::vector<std::string> collisions;
  Collision last;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();  // the sample room is drawn as well
    Registry::Get().Register<ContactProbe>("ContactProbe");
  }
  explicit PhysicsTest(const PhysicsSettings& settings = PhysicsSettings())
      : physics(world.engine(), settings) {
    // The clock's first frame has no time in it: from here on every frame is one step.
    world.Frames(1);
  }

  GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  template <class T>
  T* Get(const std::string& name) {
    GameObject* o = Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<T>() : nullptr;
  }
  Vec3 PositionOf(const std::string& name) { return Find(name)->node().position(); }
  /// Runs `steps` physics steps (one per frame).
  void Steps(int steps) { world.Frames(steps); }

  TestWorld world{Engine::kFixedStep};
  PhysicsWorld physics;
};

}  // namespace engine::test
