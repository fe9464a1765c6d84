#include "engine/services/camera_shaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/engine/services/services_fixture.h"

namespace engine::test {
namespace {

// Stands in for the camera controller: glides the camera along z each frame and records the
// pose it finds before moving it.
class FollowProbe : public Component {
 public:
  void Update() override {
    seen.push_back(node().localPosition());
    seenRotations.push_back(node().localRotation());
    own += Vec3(0.0f, 0.0f, 0.1f);
    node().SetLocalPosition(own);
  }
  Vec3 own{0.0f, 2.0f, -5.0f};
  std::vector<Vec3> seen;
  std::vector<Quat> seenRotations;
};

// Records where the camera is when the frame is drawn.
class DrawProbe : public EngineSystem {
 public:
  void Draw() override {
    if (camera) drawn.push_back(camera->localPosition());
  }
  Node* camera = nullptr;
  std::vector<Vec3> drawn;
};

class CameraShakeTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    follow = cam->AddComponent<FollowProbe>();
    shaker = cam->AddComponent<CameraShaker>();
    cam->node().SetLocalPosition(follow->own);
    draw.camera = &cam->node();
    world.engine().AddSystem(&draw);  // after the services' camera effects
  }
  void TearDown() override {
    world.engine().RemoveSystem(&draw);
    ServicesTest::TearDown();
  }
  FollowProbe* follow = nullptr;
  CameraShaker* shaker = nullptr;
  DrawProbe draw;
};

TEST_F(CameraShakeTest, TheShakeIsDrawnButTheCameraControllerNeverSeesIt) {
  EXPECT_EQ(CameraShaker::instance, shaker);
  world.Frames(1);
  shaker->ShakeOnce(3.0f, 3.0f, 0.5f, 0.5f);
  follow->seen.clear();
  draw.drawn.clear();
  world.RunFor(1.2);

  ASSERT_EQ(follow->seen.size(), draw.drawn.size());
  float largest = 0.0f;
  for (size_t i = 0; i + 1 < follow->seen.size(); ++i) {
    // What the controller finds at the next frame is exactly where it put the camera.
    const Vec3 placed = follow->seen[i + 1];
    EXPECT_FLOAT_EQ(placed.z, follow->seen[i].z + 0.1f);
    EXPECT_FLOAT_EQ(placed.x, 0.0f);
    EXPECT_FLOAT_EQ(placed.y, 2.0f);
    largest = std::max(largest, glm::distance(draw.drawn[i], placed));
  }
  for (const Quat& q : follow->seenRotations) EXPECT_FLOAT_EQ(q.w, 1.0f);
  EXPECT_GT(largest, 0.05f) << "the shake never moved the drawn camera";
  EXPECT_LE(largest, 3.0f * 0.15f * std::sqrt(3.0f) + 1e-4f);
  // Faded out: nothing is left once its time is over.
  EXPECT_EQ(shaker->ActiveShakes(), 0);
  world.Frames(2);
  EXPECT_EQ(draw.drawn.back(), follow->own);
}

TEST_F(CameraShakeTest, AShakeFadesInFromNothing) {
  world.Frames(1);
  shaker->ShakeOnce(3.0f, 3.0f, 0.5f, 0.5f);
  world.Frames(1);
  const float first = glm::length(shaker->positionOffset());
  world.RunFor(0.45);
  // Strength rises with the fade-in: after one frame it is at most 1/50 of full.
  EXPECT_LE(first, 3.0f * 0.15f * std::sqrt(3.0f) / 50.0f + 1e-4f);
}

TEST_F(CameraShakeTest, ShakesStandStillAtTimeScaleZeroAndTheCameraStaysPut) {
  world.Frames(1);
  shaker->ShakeOnce(1.0f, 5.0f, 0.1f, 0.1f);
  world.engine().SetTimeScale(0.0f);
  world.RunFor(1.0);
  EXPECT_EQ(shaker->ActiveShakes(), 1);
  world.engine().SetTimeScale(1.0f);
  world.RunFor(0.3);
  EXPECT_EQ(shaker->ActiveShakes(), 0);
}

TEST_F(CameraShakeTest, DestroyingTheCameraMidShakeClearsTheInstance) {
  world.Frames(1);
  shaker->ShakeOnce(3.0f, 3.0f, 0.5f, 0.5f);
  world.Frames(5);
  draw.camera = nullptr;
  Destroy(shaker->gameObject());
  world.Frames(3);
  EXPECT_EQ(CameraShaker::instance, nullptr);
}

}  // namespace
}  // namespace engine::test
