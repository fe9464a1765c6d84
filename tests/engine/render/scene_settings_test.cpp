// The camera, light, fog and sky of a frame, and the shapes of the primitive meshes.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_gradient.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/case_name.h"

namespace engine::test {
namespace {

// The untagged camera is listed first, so the first check passes only if the tag counts for more
// than the order.
TEST_F(RenderTest, TheMainCameraIsTheOneTaggedSoElseTheFirst) {
  world.Load(R"({"objects": [
      {"name": "UI Cam", "tag": "UI Cam", "components": [{"type": "Camera"}]},
      {"name": "Game Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject()->name(), "Game Cam");
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), 50.0f);
  GameObject::Find("Game Cam")->SetActive(false);
  EXPECT_EQ(Camera::main()->gameObject()->name(), "UI Cam");
  // Deactivating the object and disabling the component both take a camera out of the choice. Once
  // neither camera is left the result is null, so callers must be ready for that.
  GameObject::Find("UI Cam")->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, TheCameraProjectsThroughItsFieldOfView) {
  LoadWithCamera("");
  Camera* cam = Camera::main();
  // The fixture's screen is 540 x 960, so a point on the view axis lands at its middle, (270,
  // 480). The z of the result is the distance in front of the camera, in world units.
  const Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270.0f, 0.01f);
  EXPECT_NEAR(centre.y, 480.0f, 0.01f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // At 60 degrees, the top edge of the frame is tan(30) x distance above the view axis.
  const Vec3 top = cam->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10});
  // Screen y grows downwards, so the top edge is 0 and not 960.
  EXPECT_NEAR(top.y, 0.0f, 0.5f);
  const Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
  EXPECT_GT(right.x, 270.0f);  // x is to the right
  // How many pixels one unit of height covers at distance 10. At 60 degrees it is 480 / (10 x tan
  // 30), about 83; at 30 degrees it is 480 / (10 x tan 15), about 179, which is more than double.
  const float wide = 480.0f - cam->WorldToScreenPoint({0, 1, 10}).y;
  cam->SetFieldOfView(30.0f);  // a narrower view enlarges what it sees
  EXPECT_GT(480.0f - cam->WorldToScreenPoint({0, 1, 10}).y, wide * 2.0f);
  // The angle is held to at most 179, because a perspective view of 180 degrees has no finite
  // projection.
  cam->SetFieldOfView(500.0f);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind
}

TEST_F(RenderTest, FogSettingsSetTheSceneFogUntilTheSceneIsUnloaded) {
  LoadWithCamera(R"({"name": "Fog", "components": [
      {"type": "FogSettings", "fog": true, "fogColor": [0.2, 0.3, 0.4, 1], "fogStart": 5, "fogEnd": 25}]})");
  const FrameSetup& f = Frame().frame;
  EXPECT_TRUE(f.fog);
  EXPECT_EQ(f.fogColor, Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(f.fogStart, 5.0f);
  EXPECT_FLOAT_EQ(f.fogEnd, 25.0f);

  // The component must not write its values again each frame, or this change would be undone by
  // the next one.
  RenderSettings::SetFog(false);  // as a background switch does
  EXPECT_FALSE(Frame().frame.fog);

  // Fog is turned on again first, so that finding it off after the load can only come from the
  // change of scene. The fog end shows the same: it returns to 300 from the 25 set by the
  // component.
  RenderSettings::SetFog(true);
  world.engine().LoadScenePath(SourcePath("assets/samples/core_moments.json"));
  world.Frames(1);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogEnd(), 300.0f);
}

TEST_F(RenderTest, TheLightAndTheSkyComeFromTheScene) {
  LoadWithCamera(R"({"name": "Sun", "rotation": [90, 0, 0], "components": [
      {"type": "DirectionalLight", "color": [1, 0.5, 0.5, 1], "intensity": 2, "ambient": [0.1, 0.2, 0.3, 1]}]})");
  GameObject::Find("Camera")->AddComponent<SkyGradient>()->SetColors({{1, 0, 0, 1}, {0, 0, 1, 1}});
  const FrameSetup& f = Frame().frame;
  // An unturned light shines along +z, and a positive pitch turns that direction downwards.
  EXPECT_NEAR(f.lightDirection.y, -1.0f, 1e-5f);  // pitched 90 degrees: shining straight down
  // The intensity multiplies all four channels, alpha too: (1, 0.5, 0.5, 1) x 2 is (2, 1, 1, 2).
  EXPECT_EQ(f.lightColor, Color(2, 1, 1, 2));
  EXPECT_EQ(f.ambient, Color(0.1f, 0.2f, 0.3f, 1.0f));
  ASSERT_EQ(f.sky.size(), 2u);
  EXPECT_EQ(f.sky[0], Color(1, 0, 0, 1));
  // This runs a further frame, so it comes after the checks that read the earlier one through f.
  // The scene has no meshes, which leaves the sky as the single draw call.
  EXPECT_EQ(Frame().DrawCalls(), 1u);  // the sky
}

TEST(SkyGradient, BlendsEvenlySpacedKeysFromTopToBottom) {
  SkyGradient sky;
  sky.SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  EXPECT_EQ(sky.Evaluate(0.0f), Color(1, 0, 0, 1));
  EXPECT_EQ(sky.Evaluate(0.5f), Color(0, 1, 0, 1));
  EXPECT_EQ(sky.Evaluate(1.0f), Color(0, 0, 1, 1));
  // Three keys lie at 0, 0.5 and 1, so 0.25 is halfway between red and green.
  EXPECT_EQ(sky.Evaluate(0.25f), Color(0.5f, 0.5f, 0, 1));
  // Positions past the end take the last key's colour.
  EXPECT_EQ(sky.Evaluate(2.0f), Color(0, 0, 1, 1));
  // A single key has no neighbour to blend with and gives its colour at every position.
  sky.SetColors({{0.3f, 0.3f, 0.3f, 1}});
  EXPECT_EQ(sky.Evaluate(0.7f), Color(0.3f, 0.3f, 0.3f, 1));
}

// A primitive with its expected half size on each axis, 0 where it is flat. The closed flag marks
// the solids, for which facing outwards can be tested.
struct Shape {
  PrimitiveMesh mesh;
  Vec3 halfExtents;
  bool closed;
};
void PrintTo(const Shape& c, std::ostream* os) {
  // Indexed by the enum's value, so the names must stay in the order of the PrimitiveMesh values.
  static const char* const kNames[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
  *os << kNames[static_cast<int>(c.mesh)];
}

class PrimitiveShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, HaveTheirSizeAndFaceOutwards) {
  const MeshData& m = PrimitiveMeshData(GetParam().mesh);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // The bounds start inside out, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(hi[a], GetParam().halfExtents[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(lo[a], -GetParam().halfExtents[a], 1e-4f) << "axis " << a;
  }
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    const Vec3 n = m.normals[m.indices[t]];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // The cross product points to the side from which the corners run in the winding order, and it
    // must not oppose the stored normal. Its length is twice the triangle's area, so for a
    // collapsed triangle the direction means nothing.
    const Vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-7f) continue;  // the poles' slivers
    EXPECT_GE(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " is wound the wrong way";
    // The solids are convex and centred on the origin, so a face's centre lies on the same side as
    // its outward normal: a box face at x = 0.5 with normal (1, 0, 0) gives 0.5. A plane through
    // the origin gives 0 and would fail the strict test.
    if (GetParam().closed) {
      EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PrimitiveShapes,
                         ::testing::Values(Shape{PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}, true},
                                           Shape{PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, true},
                                           Shape{PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}, true},
                                           Shape{PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                                           Shape{PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}, false},
                                           Shape{PrimitiveMesh::Quad, {0.5f, 0.5f, 0.0f}, false}),
                         ::engine::test::PrintedName());

// The table test is content when winding and normal agree, whichever way they point, and skips the
// outward check for flat shapes, so their visible side is fixed here.
TEST(PrimitiveShapes, FlatShapesFaceTheirWay) {
  EXPECT_EQ(PrimitiveMeshData(PrimitiveMesh::Plane).normals[0], Vec3(0, 1, 0));
  EXPECT_EQ(PrimitiveMeshData(PrimitiveMesh::Quad).normals[0],
            Vec3(0, 0, -1));  // towards a camera looking along +z
}

TEST_F(RenderTest, AnUnknownMeshNameIsLoggedAndDrawnAsABox) {
  LoadWithCamera(
      R"({"name": "Odd", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})");
  const RenderList& list = Frame();
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(list.opaque[0].mesh, PrimitiveMesh::Box);
  // The count must be exactly 1, so the warning may be neither lost nor repeated while the scene
  // loads and draws. The fixture's constructor clears the captured lines beforehand.
  EXPECT_EQ(
      Debug::CountCaptured("render: MeshRenderer on \"Odd\": unknown mesh \"Teapot\" (known: Box, "
                           "Sphere, Capsule, Cylinder, Plane, Quad); drawn as a Box"),
      1);
}

}  // namespace
}  // namespace engine::test
