// Drawing preparation: what the frame's render list holds for a scene.
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/report.h"
#include "engine/data/assets.h"
#include "engine/render/font.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/world_text.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

// Loads small scenes, runs a frame and inspects the render list it leaves: batches, instances,
// quads, culled objects and draw calls. Renderer() writes the JSON of one mesh object, which the
// tests join with commas and hand to LoadWithCamera(). The camera stands at the origin looking
// along +z, so an object's z is roughly its distance. Particles are emitted after loading and
// before Frame(), since the list holds what exists when it is built.
std::string Renderer(const std::string& name, Vec3 at, const std::string& mesh,
                     const std::string& material) {
  // %g prints at most 13 characters, so three numbers with brackets, separators and the final null
  // need 46 bytes at most.
  char pos[96];
  std::snprintf(pos, sizeof pos, "[%g, %g, %g]", at.x, at.y, at.z);
  return R"({"name": ")" + name + R"(", "position": )" + pos +
         R"(, "components": [{"type": "MeshRenderer", "mesh": ")" + mesh +
         R"(", "material": "mat:materials/)" + material + R"(.json"}]})";
}

// Materials that differ only in colour share a batch (each object brings its colour); another
// mesh or another texture takes a batch of its own.
TEST_F(RenderTest, ObjectsWithOneMeshAndTextureShareOneBatch) {
  std::string objects;
  for (int i = 0; i < 30; ++i) {
    // Ten columns and three rows, by integer division: i = 23 gives x = 3 * 0.5 - 2.5 = -1 and z =
    // 15 + 2 = 17. All must stay in view, as culled objects would be missing from the counts.
    const float x = static_cast<float>(i % 10) * 0.5f - 2.5f,
                z = 15.0f + static_cast<float>(i / 10);
    if (!objects.empty()) objects += ",";
    objects += Renderer("red box", {x, 0, z}, "Box", "red") + "," +
               Renderer("blue box", {x, 1, z}, "Box", "blue") + "," +
               Renderer("red ball", {x, 2, z}, "Sphere", "red") + "," +
               Renderer("belt", {x, 3, z}, "Box", "treadmill");
  }
  LoadWithCamera(objects);
  const RenderList& list = Frame();
  ASSERT_EQ(list.opaque.size(), 3u);
  // Thirty objects carry this name; whichever is found will do, because they share one material.
  Material* belt = GameObject::Find("belt")->GetComponent<MeshRenderer>()->material();
  for (const MeshBatch& b : list.opaque) {
    // Red and blue boxes without a texture join in one batch of 30 + 30 = 60. The spheres and the
    // textured belts make 30 each.
    const bool boxes = b.mesh == PrimitiveMesh::Box && b.texture == 0;
    EXPECT_EQ(b.instances.size(), boxes ? 60u : 30u);
    if (b.mesh == PrimitiveMesh::Sphere) {
      EXPECT_EQ(b.instances[0].color, Color(0.9f, 0.22f, 0.18f, 1));
    }
    if (b.texture != 0) {
      EXPECT_EQ(b.texture, belt->texture());
    }
  }
  // Relies on the untextured boxes being the first batch; the first object in the scene is one of
  // them.
  int blue = 0;
  for (const MeshInstance& i : list.opaque[0].instances)
    if (i.color == Color(0.2f, 0.45f, 0.9f, 1)) ++blue;
  EXPECT_EQ(blue, 30);
  EXPECT_EQ(list.MeshInstances(), 120u);
  EXPECT_EQ(list.DrawCalls(), 3u);
  EXPECT_EQ(render.stats().drawCalls, 3u);
}

TEST_F(RenderTest, TransparentObjectsComeFarthestFirstAndNeighboursShareABatch) {
  // Listed out of depth order on purpose. Sorted, the glass at 21 and 20 is adjacent and merges,
  // while the sparks at 10 keep the glass at 5 apart. With the solid block that makes 3 + 1 = 4
  // draw calls.
  LoadWithCamera(Renderer("near glass", {0, 0, 5}, "Box", "glass") + "," +
                 Renderer("far glass", {0, 0, 20}, "Box", "glass") + "," +
                 Renderer("farther glass", {0.5f, 0, 21}, "Box", "glass") + "," +
                 Renderer("solid", {0, 0, 30}, "Box", "red") + "," +
                 R"({"name": "sparks", "position": [0, 0, 10], "components": [
                      {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startLifetime": 5}]})");
  // With playOnAwake off, these three are the only particles; zero speed keeps them at z = 10 and
  // a lifetime of 5 outlasts the frame.
  GameObject::Find("sparks")->GetComponent<ParticleSystem>()->Emit(3);
  const RenderList& list = Frame();
  ASSERT_EQ(list.opaque.size(), 1u);  // the solid block is not in the transparent pass
  ASSERT_EQ(list.transparent.size(), 3u);
  EXPECT_EQ(list.transparent[0].kind, TransparentItem::Kind::Mesh);
  // An item's index points into transparentMeshes or into quads, depending on its kind, so the
  // kind is checked first.
  EXPECT_EQ(list.transparentMeshes[list.transparent[0].index].instances.size(), 2u);
  EXPECT_EQ(list.transparent[1].kind, TransparentItem::Kind::Quads);
  // A quad is two triangles, hence six vertices a particle.
  EXPECT_EQ(list.quads[list.transparent[1].index].vertices.size(), 3u * 6u);
  EXPECT_EQ(list.transparent[2].kind, TransparentItem::Kind::Mesh);
  EXPECT_GT(list.transparent[0].distance, list.transparent[1].distance);
  EXPECT_GT(list.transparent[1].distance, list.transparent[2].distance);
  EXPECT_EQ(list.DrawCalls(), 4u);
}

TEST_F(RenderTest, NeighbouringPicturesWithOneTextureShareADrawCall) {
  Assets::Put("sprite:test/dot", std::make_unique<Sprite>(0, Vec2(0.0f), Vec2(1.0f), Vec2(50, 50)));
  auto sprite = [](const char* name, float z) {
    return std::string(R"({"name": ")") + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "SpriteRenderer", "sprite": "sprite:test/dot"}]})";
  };
  // "near" is listed before "behind it", so the order inside their shared batch shows that quads
  // are sorted before they are merged.
  LoadWithCamera(sprite("near", 10) + "," + sprite("behind it", 11) + "," + sprite("far", 30) +
                 "," + R"({"name": "sparks", "position": [0, 0, 20], "components": [
                      {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startLifetime": 5}]})");
  GameObject::Find("sparks")->GetComponent<ParticleSystem>()->Emit(2);
  const RenderList& list = Frame();
  // Far to near: the far sprite, the sparks between, then the two near sprites in one batch.
  ASSERT_EQ(list.transparent.size(), 3u);
  EXPECT_EQ(list.quads[list.transparent[0].index].vertices.size(), 6u);
  EXPECT_EQ(list.quads[list.transparent[1].index].vertices.size(), 2u * 6u);
  const auto& pair = list.quads[list.transparent[2].index].vertices;
  ASSERT_EQ(pair.size(), 12u);
  EXPECT_NEAR(pair[0].position.z, 11.0f, 1e-4f);  // the farther one first, as it is drawn
  EXPECT_NEAR(pair[6].position.z, 10.0f, 1e-4f);
  EXPECT_EQ(list.DrawCalls(), 3u);
}

TEST_F(RenderTest, ObjectsOutOfViewAreLeftOut) {
  // The first three fall outside the view behind, beyond and beside it. The last box is one metre
  // wide, so it reaches from z = -0.6 to 0.4; culling by its centre alone would drop it.
  LoadWithCamera(Renderer("behind", {0, 0, -10}, "Box", "red") + "," +
                 Renderer("beyond far", {0, 0, 2000}, "Box", "red") + "," +
                 Renderer("far left", {-100, 0, 10}, "Box", "red") + "," +
                 Renderer("ahead", {0, 0, 10}, "Box", "red") + "," +
                 // its centre is out of view but its edge is in it
                 Renderer("edge", {0, 0, -0.1f}, "Box", "red"));
  const RenderList& list = Frame();
  EXPECT_EQ(list.culled, 3u);
  EXPECT_EQ(list.MeshInstances(), 2u);
}

TEST_F(RenderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  LoadWithCamera(Renderer("a", {0, 0, 10}, "Box", "red") + "," +
                 Renderer("b", {1, 0, 10}, "Box", "red") + "," +
                 Renderer("c", {2, 0, 10}, "Box", "red"));
  EXPECT_EQ(Frame().MeshInstances(), 3u);
  GameObject::Find("a")->SetActive(false);
  GameObject::Find("b")->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_EQ(Frame().MeshInstances(), 1u);
  // "a" is still inactive, so only "b" comes back: 1 + 1 = 2.
  GameObject::Find("b")->GetComponent<MeshRenderer>()->SetEnabled(true);
  EXPECT_EQ(Frame().MeshInstances(), 2u);
}

TEST_F(RenderTest, ASpriteIsAPictureOfItsSizeInMetres) {
  Assets::Put("sprite:test/wide",
              std::make_unique<Sprite>(0, Vec2(0.0f), Vec2(1.0f), Vec2(200, 100)));
  LoadWithCamera(R"({"name": "s", "position": [0, 0, 10], "components": [
      {"type": "SpriteRenderer", "sprite": "sprite:test/wide", "color": [1, 0, 0, 1]}]})");
  const RenderList& list = Frame();
  ASSERT_EQ(list.transparent.size(), 1u);
  const auto& v = list.quads[list.transparent[0].index].vertices;
  ASSERT_EQ(v.size(), 6u);
  // The bounds start inside out, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const QuadVertex& q : v) {
    lo = glm::min(lo, q.position);
    hi = glm::max(hi, q.position);
    EXPECT_EQ(q.color, Color(1, 0, 0, 1));
  }
  EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-4f);  // 200 px at 100 px per metre
  EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
  EXPECT_NEAR(lo.z, 10.0f, 1e-4f);
}

TEST_F(RenderTest, WorldTextIsGlyphsOneLineHighAtItsNode) {
  if (!Font::Default()) GTEST_SKIP() << "the default font (fonts-dejavu-core) is not installed";
  LoadWithCamera(R"({"name": "t", "position": [0, 2, 10], "components": [
      {"type": "WorldText", "text": "HI", "size": 0.5, "color": [0, 1, 0, 1]}]})");
  const RenderList& list = Frame();
  ASSERT_FALSE(list.transparent.empty());
  Vec3 lo(1e9f), hi(-1e9f);
  size_t vertices = 0;
  // Sums over all items, so the count holds however the glyphs are split into batches. The scene
  // has nothing else transparent, so each index is one into quads.
  for (const TransparentItem& item : list.transparent) {
    for (const QuadVertex& q : list.quads[item.index].vertices) {
      lo = glm::min(lo, q.position);
      hi = glm::max(hi, q.position);
      ++vertices;
    }
  }
  EXPECT_EQ(vertices, 12u);  // two glyphs
  EXPECT_GT(hi.y - lo.y, 0.2f);
  EXPECT_LT(hi.y - lo.y, 0.5f);                    // capitals are shorter than a line
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.0f, 0.05f);  // centred
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 2.0f, 0.15f);

  // Empty text must leave no item at all, not an empty batch.
  GameObject::Find("t")->GetComponent<WorldText>()->SetText("");
  EXPECT_TRUE(Frame().transparent.empty());
}

TEST_F(RenderTest, TheInterfaceListIsClearedAfterEachFrame) {
  UiDrawList::AddRect(0, {0, 0}, {10, 10}, {0, 0}, {1, 1}, Color(1.0f));
  LoadWithCamera("");
  Frame();
  // The scene has only a camera, so the one draw call is the rectangle's. Left in the list, it
  // would be drawn again in the next frame.
  EXPECT_EQ(render.stats().drawCalls, 1u);
  EXPECT_TRUE(UiDrawList::batches().empty());
}

// A run that draws nothing builds the list only when its report asks what the frame draws.
TEST_F(RenderTest, OnDemandTheListIsBuiltForTheReport) {
  render.BuildListsOnDemand();
  LoadWithCamera(Renderer("ahead", {0, 0, 5}, "Box", "red") + "," +
                 Renderer("behind", {0, 0, -5}, "Box", "red"));
  // Writing the report is what triggers the build. A fresh Report is used for each question, and a
  // missing key or a value of another type throws, failing the test.
  const auto counted = [&](const char* key) {
    Report report;
    render.WriteReport(report);
    return std::get<long long>(report.sections().at("render").at(key));
  };
  // The frame is counted below although its list stays empty.
  EXPECT_EQ(Frame().MeshInstances(), 0u) << "built in the frame";
  EXPECT_EQ(render.stats().frames, 1);
  EXPECT_EQ(counted("mesh_instances"), 1);
  EXPECT_EQ(counted("culled"), 1);
  EXPECT_EQ(counted("draw_calls"), 1);
  // The list built for the report stays readable here.
  EXPECT_EQ(render.lastList().MeshInstances(), 1u);

  // Moves the culled box into view. The frame after it is needed for the next report to build a
  // new list with both boxes.
  GameObject::Find("behind")->node().SetLocalPosition({0, 0, 6});
  world.Frames(1);
  EXPECT_EQ(counted("mesh_instances"), 2) << "a frame later the list is built anew";
  EXPECT_EQ(counted("culled"), 0);
}

}  // namespace
}  // namespace engine::test
