/*
 * Simulates particles on the CPU and keeps a list of the enabled systems. Update passes the
 * frame's time to Simulate, which ages and moves the live particles, drops the dead ones and then
 * emits new ones through Emit and EmitOne. Play resets the cycle's clock, the fraction carried
 * between frames and the next burst's index, which Simulate then advances together. Awake must run
 * before Simulate, since it sorts the bursts and keeps the duration above zero.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& Systems() { return RunList<ParticleSystem>(); }
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& r) {
  r.Field("time", &ParticleBurst::time).AtLeast(0).Field("count", &ParticleBurst::count).AtLeast(0);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration_)
      .AtLeast(0)
      .Field("loop", &ParticleSystem::loop_)
      .Field("playOnAwake", &ParticleSystem::playOnAwake_)
      .Field("startLifetime", &ParticleSystem::startLifetime_)
      .AtLeast(0)
      .Field("startSpeed", &ParticleSystem::startSpeed_)
      .Field("speedVariation", &ParticleSystem::speedVariation_)
      .Field("startSize", &ParticleSystem::startSize_)
      .AtLeast(0)
      .Field("endSize", &ParticleSystem::endSize_)
      .AtLeast(0)
      .Field("startColor", &ParticleSystem::startColor_)
      .Field("endColor", &ParticleSystem::endColor_)
      .Field("rateOverTime", &ParticleSystem::rateOverTime_)
      .AtLeast(0)
      .Field("bursts", &ParticleSystem::bursts_)
      .Field("spread", &ParticleSystem::spread_)
      .Field("shapeRadius", &ParticleSystem::shapeRadius_)
      .AtLeast(0)
      .Field("gravity", &ParticleSystem::gravity_)
      .Field("maxParticles", &ParticleSystem::maxParticles_)
      .AtLeast(0)
      .Field("additive", &ParticleSystem::additive_)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime_)
      .Action("Play", &ParticleSystem::Play)
      .Action("Stop", &ParticleSystem::Stop)
      .Action("Clear", &ParticleSystem::Clear)
      .Action("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  // Each system has its own sequence, so effects never move the game's shared random draws.
  rng_.seed(static_cast<std::minstd_rand::result_type>(instanceId() * 2654435761u + 1u));
  // Simulate walks the bursts with a single index, so an early burst listed after a late one would
  // be held back until the late one fired.
  std::sort(bursts_.begin(), bursts_.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // With a duration of zero a looping cycle would take steps of no length, and the loop in
  // Simulate would never end.
  duration_ = std::max(duration_, 0.001f);
}

void ParticleSystem::OnEnable() {
  detail::ListAdd(Systems(), this, listIndex_);
  if (playOnAwake_) Play();
}

// The particles and the cycle are left as they are, so a system that was emitting carries on from
// the same point when enabled again.
void ParticleSystem::OnDisable() {
  detail::ListRemove(Systems(), listIndex_,
                     [](ParticleSystem* s) -> size_t& { return s->listIndex_; });
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Systems(); }

void ParticleSystem::Play() {
  // A call during emission does not restart the cycle. Once a cycle without loop is over it does,
  // even if its last particles are still alive.
  if (isEmitting()) return;
  playing_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::isEmitting() const { return playing_ && (loop_ || cycleTime_ < duration_); }

float ParticleSystem::Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped; none of the living ones makes room for it.
  if (static_cast<int>(particles_.size()) >= maxParticles_) return;
  const Node& n = node();
  // A direction within `spread` degrees of the node's forward axis, spread evenly over the cone.
  const float cosMax = std::cos(glm::radians(std::clamp(spread_, 0.0f, 180.0f)));
  // Equal ranges of the cosine cover equal areas of a sphere, so drawing the angle itself would
  // crowd the axis. A spread of 25 degrees draws from about 0.906 to 1.
  const float cosTheta = Uniform(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
  const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  const Vec3 dir = glm::normalize(n.rotation() * local);
  Vec3 offset{0.0f};
  if (shapeRadius_ > 0.0f) {
    // Draws points in a cube until one lies inside the unit ball, which fills the ball evenly.
    // About half the draws are kept.
    do offset = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
    while (glm::dot(offset, offset) > 1.0f);
    offset *= shapeRadius_;
  }
  Particle p;
  p.position = n.position() + offset;
  // The test also keeps a negative variation from giving Uniform a lower bound above its upper
  // one.
  p.velocity = dir * (startSpeed_ +
                      (speedVariation_ > 0.0f ? Uniform(-speedVariation_, speedVariation_) : 0.0f));
  // ColorAt and SizeAt divide by the lifetime, so it must not be zero.
  p.lifetime = std::max(startLifetime_, 0.001f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  const Vec3 fall{0.0f, -gravity_ * kGravity * dt, 0.0f};
  // Live particles move before new ones are emitted, so a new particle is first seen at its
  // starting point with age 0.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (isEmitting()) {
    // Walk the frame's time through the cycle (over its end, when it loops), firing the bursts
    // and the rate's share of each part.
    float remaining = dt;
    do {
      const float step = std::min(remaining, duration_ - cycleTime_);
      const float end = cycleTime_ + step;
      // The end is excluded: a burst exactly there waits for the next step, and one at or beyond
      // the duration does not fire.
      while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time < end)
        Emit(bursts_[nextBurst_++].count);
      // Fractions carry over between frames. At 10 a second and steps of 0.016 s each adds 0.16,
      // so the seventh reaches 1.12, emits one particle and keeps 0.12.
      emitCarry_ += rateOverTime_ * step;
      const int n = static_cast<int>(std::floor(emitCarry_));
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      cycleTime_ = end;
      remaining -= step;
      if (cycleTime_ >= duration_) {
        // The clock stays at the duration, which is how isEmitting knows that the cycle is over.
        if (!loop_) break;
        // A long frame may cross several cycles: with a duration of 1, 2.5 seconds from the start
        // are walked as 1, 1 and 0.5.
        cycleTime_ = 0.0f;
        nextBurst_ = 0;
      }
    } while (remaining > 0.0f);
  }
  // A finished cycle counts as playing until its last particle has died.
  if (playing_ && !isEmitting() && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  // Simulate removes particles whose age reaches their lifetime, so for those left the fraction
  // stays below 1.
  return Lerp(startColor_, endColor_, p.age / p.lifetime);
}

float ParticleSystem::SizeAt(const Particle& p) const {
  return Lerp(startSize_, endSize_, p.age / p.lifetime);
}

}  // namespace engine
