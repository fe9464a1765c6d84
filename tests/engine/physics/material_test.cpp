// Physics materials: friction and bounciness shared by name, their defaults, changes felt by
// every collider that uses one, and bad material files.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Slides boxes and drops balls on surfaces of differing friction and bounciness, and checks where
// they end up. The fixture puts three materials into the asset store under fixed names; scenes
// refer to them by name, so colliders naming the same one share a single object and feel a change
// made to it. The remaining tests cover the game's own material files, malformed files, missing
// names and bad values set from code.
class Materials : public PhysicsTest {
 protected:
  Materials() {
    // Scene data names the asset with its "physmat:" prefix, while Assets::Get takes the type from
    // its template argument and the name without it.
    Assets::Put("physmat:test/ice", std::make_unique<PhysicsMaterial>(0.0f, 0.0f));
    Assets::Put("physmat:test/rubber", std::make_unique<PhysicsMaterial>(1.0f, 0.9f));
    Assets::Put("physmat:test/plain", std::make_unique<PhysicsMaterial>(0.5f, 0.0f));
  }
  // A ground and a box sliding on it at 4 units/s along +z; "" leaves out the material.
  void LoadSlide(const std::string& ground, const std::string& box) {
    // The fragment begins with a comma because it is spliced in after the collider's last field.
    // An empty name yields nothing, so the key is absent rather than blank.
    auto material = [](const std::string& m) {
      return m.empty() ? std::string() : R"(, "material": "physmat:test/)" + m + "\"";
    };
    world.Load(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 60])" +
               material(ground) + R"(}]},
      {"name": "Box", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "velocity": [0, 0, 4]},
        {"type": "BoxCollider")" +
               material(box) + "}]}]}");
  }
};

TEST_F(Materials, FrictionDecidesHowFarASlidingBoxGoes) {
  struct Case {
    const char* ground;
    const char* box;
    float lo, hi;  // where the box is after two seconds
  };
  // At 4 units/s, two seconds without friction cover 8 units. With friction the distance is v² /
  // (2 × friction × gravity): the default 0.5 × 0.5 = 0.25 gives about 3.3 units at a gravity of
  // 9.81, and rubber's 1 × 1 gives about 0.8.
  const Case cases[] = {
      {"ice", "ice", 7.9f, 8.1f},        // nothing holds it back
      {"ice", "rubber", 7.9f, 8.1f},     // frictions multiply: one slippery side is enough
      {"", "", 1.5f, 4.0f},              // the defaults grip a little
      {"rubber", "rubber", 0.5f, 1.5f},  // stops within a unit or so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ground) + " under " + c.box);
    LoadSlide(c.ground, c.box);
    Steps(100);
    const float z = PositionOf("Box").z;
    EXPECT_GT(z, c.lo);
    EXPECT_LT(z, c.hi);
    // The next round loads objects of the same names into the same world, so the old ones must be
    // gone at once or a lookup by name could find them.
    world.engine().DestroyImmediate(Find("Ground"));
    world.engine().DestroyImmediate(Find("Box"));
  }
}

TEST_F(Materials, NoMaterialSlidesExactlyAsTheDefaultValuesDo) {
  LoadSlide("", "");
  Steps(60);
  const Vec3 without = PositionOf("Box");
  world.engine().DestroyImmediate(Find("Ground"));
  world.engine().DestroyImmediate(Find("Box"));
  LoadSlide("plain", "plain");
  Steps(60);
  // The comparison is exact, with no tolerance. After 1.2 s the box is still sliding, so even a
  // small difference in friction would show in its position.
  EXPECT_EQ(PositionOf("Box"), without);
}

TEST_F(Materials, BouncinessOnBothSidesMakesABallBounce) {
  for (const bool bouncy : {false, true}) {
    SCOPED_TRACE(bouncy ? "rubber" : "no material");
    const std::string material = bouncy ? R"(, "material": "physmat:test/rubber")" : "";
    world.Load(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 10])" +
               material + R"(}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5)" +
               material + "}]}]}");
    // Down in about 0.7 s; back up near its top another 0.6 s later when it bounces.
    float highestAfterLanding = 0.0f;
    // Heights count only from the first touch on. Otherwise the starting height of 3 would be the
    // maximum in both rounds. The ball rests with its centre at 0.5, so 0.6 leaves a little room
    // for the step in which it lands.
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      const float y = PositionOf("Ball").y;
      landed = landed || y < 0.6f;
      if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
    }
    ASSERT_TRUE(landed);
    if (bouncy)
      EXPECT_GT(highestAfterLanding, 1.5f);
    else
      EXPECT_LT(highestAfterLanding, 0.6f);
    world.engine().DestroyImmediate(Find("Ground"));
    world.engine().DestroyImmediate(Find("Ball"));
  }
}

TEST_F(Materials, AChangeToASharedMaterialIsFeltByEveryColliderUsingIt) {
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [20, 1, 60]}]},
    {"name": "Left", "position": [-3, 0.5, 0], "components": [
      {"type": "Rigidbody", "velocity": [0, 0, 4]},
      {"type": "BoxCollider", "material": "physmat:test/rubber"}]},
    {"name": "Right", "position": [3, 0.5, 0], "components": [
      {"type": "Rigidbody", "velocity": [0, 0, 4]},
      {"type": "BoxCollider", "material": "physmat:test/rubber"}]}]})");
  Steps(1);
  std::string error;
  // The change is made on the stored material, not through either collider, after both boxes have
  // already been in contact for a step. Friction of 0 on one side makes the product 0 whatever the
  // ground has.
  Assets::Get<PhysicsMaterial>("test/rubber", error)->SetFriction(0.0f);
  Steps(50);
  EXPECT_GT(PositionOf("Left").z, 3.9f);
  EXPECT_GT(PositionOf("Right").z, 3.9f);
  // A collider given a material of its own grips again; the other slides on.
  Get<BoxCollider>("Right")->SetMaterial(Assets::Get<PhysicsMaterial>("test/plain", error));
  const float left = PositionOf("Left").z;
  const float right = PositionOf("Right").z;
  Steps(25);
  // In half a second Left covers about 2 units at nearly its full 4 units/s. Right now has 0.5
  // against the ground's default 0.5, which costs it about 0.3 units.
  EXPECT_NEAR(PositionOf("Left").z - left, 2.0f, 0.05f);
  EXPECT_LT(PositionOf("Right").z - right, 1.8f);
}

TEST_F(Materials, TheGamesMaterialsLoadFromTheirFolder) {
  for (const char* name : {"track", "treadmill", "bone"}) {
    std::string error;
    // These names are not put in by the fixture, so Get has to read the files themselves.
    const PhysicsMaterial* m =
        Assets::Get<PhysicsMaterial>(std::string("physics_materials/") + name + ".json", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_GE(m->friction(), 0.0f);
  }
}

TEST_F(Materials, ABadMaterialFileIsRefusedNamingFileAndKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Rows that expect just "friction" or the file name leave the rest of the wording free. The last
  // one is cut off in mid-object, and must come back as an error naming the file rather than as an
  // exception.
  const Case cases[] = {
      {R"({"friction": -1})", "friction -1 is not a number from 0 up"},
      {R"({"friction": 1e39})", "friction"},
      {R"({"bounciness": 1.5})", "bounciness 1.5 is not a number from 0 to 1"},
      {R"({"friction": "high"})", "friction"},
      {R"({"grip": 1})", "unknown key of a physics material (known: friction, bounciness)"},
      {R"([0.5, 0])", "a physics material is an object"},
      {R"({"friction": 0.5,)", "ice.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(PhysicsMaterial::FromJson(c.json, "physics_materials/ice.json", error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("physics_materials/ice.json"), std::string::npos) << error;
  }
}

TEST_F(Materials, AColliderNamingAMissingMaterialIsALoadError) {
  // The message must lead to the fault from three sides: the missing file, the object that asked
  // for it and the field that named it.
  const std::string error = world.LoadError(R"({"objects": [{"name": "Floor", "components": [
    {"type": "BoxCollider", "material": "physmat:physics_materials/nowhere.json"}]}]})");
  EXPECT_NE(error.find("nowhere.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Floor"), std::string::npos) << error;
  EXPECT_NE(error.find("material"), std::string::npos) << error;
}

TEST_F(Materials, ABadValueFromCodeIsRefusedAndTheMaterialKept) {
  std::string error;
  PhysicsMaterial* m = Assets::Get<PhysicsMaterial>("test/rubber", error);
  // Messages captured earlier are dropped, so the count at the end is exactly one for each refused
  // call.
  Debug::ClearCaptured();
  m->SetFriction(-2.0f);
  // NaN compares false with everything, so a check written as "below 0 or above 1" would let it
  // through.
  m->SetBounciness(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(m->friction(), 1.0f);
  EXPECT_FLOAT_EQ(m->bounciness(), 0.9f);
  EXPECT_EQ(Debug::Captured().size(), 2u);
}

}  // namespace
}  // namespace engine::test
