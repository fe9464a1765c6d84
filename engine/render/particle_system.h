#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// A burst of particles at a time of the emission cycle: "time" seconds after the cycle began,
/// "count" particles at once.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  static void Describe(RecordBuilder<ParticleBurst>& r);
};

/// One live particle, in world space.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

/// Emits camera-facing particles from its node into world space (particles stay where they
/// were emitted when the node moves on). An emission cycle lasts "duration" seconds and repeats
/// while "loop"; during it "rateOverTime" particles a second and the "bursts" come out. Each
/// particle starts at the node (within "shapeRadius"), flies off within "spread" degrees of the
/// node's forward axis at "startSpeed" (varied by +-"speedVariation"), falls with "gravity" x
/// 9.81 m/s^2, and lives "startLifetime" seconds while its colour goes from "startColor" to
/// "endColor" and its size (metres) from "startSize" to "endSize". "additive" blends by adding
/// light (flames, sparks). "useUnscaledTime" runs it on real time (effects shown while the game
/// is frozen). Starts playing when it wakes if "playOnAwake". Particles are drawn in the
/// transparent pass.
class ParticleSystem : public Component {
 public:
  static void Describe(TypeBuilder<ParticleSystem>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Starts (or restarts after Stop) the emission cycle; particles alive stay.
  void Play();
  /// Stops emitting; particles alive live out their lifetime.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// True from Play until Stop, or until a cycle without "loop" is over and its last particle
  /// has died.
  bool isPlaying() const { return playing_; }
  /// True while the cycle emits (playing, and not past the end of a cycle without loop).
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current emission cycle.
  float time() const { return cycleTime_; }
  /// Advances the simulation by `dt` seconds (the frame does this; tests and tools may too).
  void Simulate(float dt);

  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;
  bool additive() const { return additive_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  void SetRateOverTime(float rate) { rateOverTime_ = rate; }

  /// Every enabled system on an active object.
  static const std::vector<ParticleSystem*>& all();

 private:
  void EmitOne();
  float Uniform(float lo, float hi);

  float duration_ = 5.0f;
  bool loop_ = true;
  bool playOnAwake_ = true;
  float startLifetime_ = 1.0f;
  float startSpeed_ = 5.0f;
  float speedVariation_ = 0.0f;
  float startSize_ = 0.2f;
  float endSize_ = 0.2f;
  Color startColor_{1.0f};
  Color endColor_{1.0f};
  float rateOverTime_ = 10.0f;
  std::vector<ParticleBurst> bursts_;
  float spread_ = 25.0f;
  float shapeRadius_ = 0.0f;
  float gravity_ = 0.0f;
  int maxParticles_ = 1000;
  bool additive_ = false;
  bool useUnscaledTime_ = false;

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  std::minstd_rand rng_;
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
