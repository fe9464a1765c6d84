// Shape and body numbers that would poison the simulation are refused when the scene loads.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace engine::test {
namespace {

// Each row puts one component with an unacceptable number on an object called Part. The
// parameterized test loads that scene, looks for the row's text in the load error, then runs a
// frame and expects no Part to exist. The last test builds its scenes in code instead, to check
// the limit on colliders at 64 and far beyond it.
struct BadBody {
  const char* what;
  const char* component;
  // Searched for as a part of the error, so a row may leave out the leading scene and object
  // names; the first row spells them out.
  const char* message;
};
// gtest finds this by argument-dependent lookup and prints the sentence for a row instead of the
// raw bytes of its pointers.
void PrintTo(const BadBody& c, std::ostream* os) { *os << c.what; }

class BadBodyData : public PhysicsTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(BadBodyData, IsRefusedNamingTheField) {
  const BadBody& c = GetParam();
  const std::string error = world.LoadError(
      std::string(R"({"objects": [{"name": "Part", "components": [)") + c.component + "]}]}");
  EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  // A frame runs before the lookup, so a Part that only appeared with the next frame would be
  // caught too.
  world.Frames(1);
  EXPECT_EQ(GameObject::Find("Part"), nullptr) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBodyData,
    ::testing::Values(
        BadBody{"a zero capsule radius", R"({"type": "CapsuleCollider", "radius": 0})",
                "test-scene: Part: CapsuleCollider.radius: the value 0 must be more than 0"},
        BadBody{"a negative capsule height", R"({"type": "CapsuleCollider", "height": -1})",
                "CapsuleCollider.height: the value -1 must be at least 0"},
        BadBody{"a negative sphere radius", R"({"type": "SphereCollider", "radius": -0.5})",
                "SphereCollider.radius: the value -0.5 must be more than 0"},
        BadBody{"a negative box size", R"({"type": "BoxCollider", "size": [1, -2, 1]})",
                "BoxCollider.size: the value -2 must be at least 0"},
        BadBody{"a zero mass", R"({"type": "Rigidbody", "mass": 0})",
                "Rigidbody.mass: the value 0 must be more than 0"},
        BadBody{"a mass beyond the float range", R"({"type": "Rigidbody", "mass": 1e39})",
                "Rigidbody.mass: the number 1e+39 is out of range of a float"},
        BadBody{"a negative drag", R"({"type": "Rigidbody", "drag": -1})",
                "Rigidbody.drag: the value -1 must be at least 0"}),
    ::engine::test::PrintedName());

// Each collider is a shape of its own: thousands on one body make every step crawl.
TEST_F(PhysicsTest, AnObjectHoldsAtMost64Colliders) {
  // Boxes and spheres alternate, so the limit has to count colliders of both types together, not
  // each type by itself.
  const auto scene = [](int colliders) {
    std::string list;
    for (int i = 0; i < colliders; ++i)
      list += std::string(i ? ", " : "") +
              (i % 2 ? R"({"type": "SphereCollider"})" : R"({"type": "BoxCollider"})");
    return R"({"objects": [{"name": "Crate", "components": [)" + list + "]}]}";
  };
  EXPECT_EQ(world.LoadError(scene(64)), "");
  // Indices count from 0, so components[64] is the 65th collider: the error names the first one
  // over the limit, not the last of the 20000.
  EXPECT_EQ(world.LoadError(scene(20000)),
            "test-scene: Crate: components[64]: one object holds at most 64 colliders");
}

}  // namespace
}  // namespace engine::test
