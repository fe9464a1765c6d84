// Particle systems and trails over frames.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

// Steps particle systems and a trail through frames and compares counts, positions and the draw
// list with values worked out from rates and times. Load wraps the given fields in a single object
// at z 10 and returns its system, which belongs to the scene. Lifetimes set what a count means:
// long ones make it a running total, short ones let particles die during the test. Counts that
// depend on a rate get some room, because time moves in whole frames.
class ParticleTest : public RenderTest {
 protected:
  ParticleSystem* Load(const std::string& fields) {
    LoadWithCamera(
        R"({"name": "fx", "position": [0, 0, 10], "components": [{"type": "ParticleSystem", )" +
        fields + "}]}");
    return GameObject::Find("fx")->GetComponent<ParticleSystem>();
  }
};

TEST_F(ParticleTest, PlayStopAndIsPlaying) {
  ParticleSystem* fx = Load(R"("playOnAwake": false, "rateOverTime": 20, "startLifetime": 0.5)");
  world.RunFor(0.5);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);

  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  world.RunFor(0.25);
  // 20 a second for 0.25 s gives 5.
  EXPECT_NEAR(fx->particleCount(), 5, 1);

  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  const int left = fx->particleCount();
  world.RunFor(0.1);
  EXPECT_LE(fx->particleCount(), left);  // no new ones, the old ones live on
  EXPECT_GT(fx->particleCount(), 0);
  // 0.6 s after the stop, more than the lifetime of 0.5 s, so even the youngest particle is gone.
  world.RunFor(0.5);
  EXPECT_EQ(fx->particleCount(), 0);

  fx->Play();  // plays again after a stop
  world.RunFor(0.25);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_GT(fx->particleCount(), 0);
  fx->Clear();
  EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeStartsAtOnce) {
  ParticleSystem* fx = Load(R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 12}])");
  EXPECT_TRUE(fx->isPlaying());
  world.Frames(2);
  EXPECT_EQ(fx->particleCount(), 12);
}

TEST_F(ParticleTest, BurstsComeAtTheirTimesInEveryCycle) {
  // The bursts are listed later one first, so their times must decide. With no rate and a lifetime
  // of 100 s the count is the sum of the bursts so far.
  ParticleSystem* fx = Load(R"("duration": 1, "loop": true, "rateOverTime": 0, "startLifetime": 100,
                               "bursts": [{"time": 0.5, "count": 5}, {"time": 0, "count": 20}])");
  world.RunFor(0.25);
  EXPECT_EQ(fx->particleCount(), 20);
  // At 0.75 s both bursts have come: 20 + 5 = 25.
  world.RunFor(0.5);
  EXPECT_EQ(fx->particleCount(), 25);
  world.RunFor(1.0);  // the second cycle: 0 at 1.0 s, 0.5 at 1.5 s
  EXPECT_EQ(fx->particleCount(), 50);
}

TEST_F(ParticleTest, ACycleWithoutLoopEndsWithItsLastParticle) {
  ParticleSystem* fx =
      Load(R"("duration": 0.5, "loop": false, "rateOverTime": 40, "startLifetime": 0.3)");
  world.RunFor(0.45);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_TRUE(fx->isEmitting());
  // At 0.65 s the cycle of 0.5 s is over, but a particle born at its end lives until 0.8 s.
  // Emitting and playing therefore end at different times.
  world.RunFor(0.2);
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());  // its particles still fly
  EXPECT_GT(fx->particleCount(), 0);
  const int emitted = fx->particleCount();
  // The whole cycle emits at most 40 * 0.5 = 20, and the earliest of those have died by now.
  EXPECT_LE(emitted, 20);
  world.RunFor(0.4);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTheGameIsFrozen) {
  LoadWithCamera(R"(
    {"name": "confetti", "components": [{"type": "ParticleSystem", "useUnscaledTime": true, "rateOverTime": 10}]},
    {"name": "flame", "components": [{"type": "ParticleSystem", "rateOverTime": 10}]})");
  // Scaled time now stands still, so the flame emits nothing, while the confetti counts real
  // seconds: 10 a second for 1 s.
  Time::SetTimeScale(0.0f);
  world.RunFor(1.0);
  EXPECT_NEAR(GameObject::Find("confetti")->GetComponent<ParticleSystem>()->particleCount(), 10, 1);
  EXPECT_EQ(GameObject::Find("flame")->GetComponent<ParticleSystem>()->particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFlyForwardFallAndFadeOverTheirLife) {
  ParticleSystem* fx = Load(R"("playOnAwake": false, "startSpeed": 2, "spread": 0, "gravity": 1,
                               "startLifetime": 2, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0],
                               "startSize": 1, "endSize": 0)");
  // Emit works on a system that is not playing, and its particle goes on moving and ageing.
  fx->Emit(1);
  world.RunFor(1.0);
  ASSERT_EQ(fx->particleCount(), 1);
  const Particle& p = fx->particles()[0];
  // From z 10 at speed 2 for 1 s gives 12. The fall is 0.5 * 9.8 * 1 = 4.9, with a wider tolerance
  // since it is summed frame by frame.
  EXPECT_NEAR(p.position.z, 12.0f, 0.1f);  // 2 m/s along the node's forward axis
  EXPECT_NEAR(p.position.y, -4.9f, 0.3f);  // half of g t^2
  // One second of a life of two is half way, so size and colour are the middle of their start and
  // end values.
  EXPECT_NEAR(fx->SizeAt(p), 0.5f, 0.02f);
  const Color c = fx->ColorAt(p);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.b, 0.5f, 0.02f);
  EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST_F(ParticleTest, EmissionStopsAtMaxParticles) {
  ParticleSystem* fx = Load(R"("playOnAwake": false, "maxParticles": 8, "startLifetime": 10)");
  fx->Emit(20);
  // Of the 20 asked for, the 12 above the limit are dropped.
  EXPECT_EQ(fx->particleCount(), 8);
}

TEST_F(RenderTest, ATrailKeepsTheLastSecondsOfItsPath) {
  LoadWithCamera(R"({"name": "comet", "position": [0, 0, 10], "components": [
      {"type": "TrailRenderer", "time": 0.5, "minVertexDistance": 0.2, "startWidth": 0.4, "endWidth": 0}]})");
  TrailRenderer* trail = GameObject::Find("comet")->GetComponent<TrailRenderer>();
  Node& n = GameObject::Find("comet")->node();
  for (int i = 0; i < 30; ++i) {  // half a second, 0.1 m a frame
    n.Translate({0.1f, 0, 0}, true);
    world.Frames(1);
  }
  const auto& points = trail->points();
  ASSERT_GE(points.size(), 10u);
  // The path is 30 * 0.1 = 3 m long; at 0.2 m a step that is 15 steps and 16 points. The lower
  // bound leaves room for steps that rounding leaves just short of 0.2.
  EXPECT_LE(points.size(), 16u);  // a point each 0.2 m, not each frame
  // The newest point sits on the node itself.
  EXPECT_EQ(points.back().position, n.position());
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_GT(points[i].position.x, points[i - 1].position.x);
  EXPECT_FALSE(render.lastList().transparent.empty());

  world.RunFor(0.6);  // standing still: the old part fades away
  // 0.6 s is longer than the trail's 0.5 s, so only the point at the node is left. A single point
  // spans no strip, and nothing is drawn.
  EXPECT_EQ(trail->points().size(), 1u);
  EXPECT_TRUE(render.lastList().transparent.empty());

  trail->SetEmitting(false);
  // A move of 1 m is well over the vertex distance, but adds no point while emitting is off.
  n.Translate({1, 0, 0}, true);
  world.RunFor(0.2);
  EXPECT_LE(trail->points().size(), 1u);
}

}  // namespace
}  // namespace engine::test
