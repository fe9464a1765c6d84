/*
 * Adds fading noise to a node's local pose and takes it off again. ShakeOnce queues a shake; Apply
 * ages the queue, sums the noise, saves the resting pose and writes the shaken one, and Remove
 * puts the saved pose back. ApplyAll and RemoveAll reach the shakers through a shared list that
 * Awake joins and OnDestroy leaves. The two must alternate, since a second Apply without a Remove
 * would save a shaken pose as the resting one.
 */
#include "engine/services/camera_shaker.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/services/internal/perlin_noise.h"

namespace engine {

namespace {
std::vector<CameraShaker*>& Shakers() { return RunList<CameraShaker>(); }

// Strength of a shake `age` seconds old: up over the fade-in, then down over the fade-out.
float Envelope(float age, float fadeIn, float fadeOut) {
  // Age is never negative, so this branch implies fadeIn > 0 and the division is sound. With fades
  // of 0.1 and 0.4, age 0.3 gives 1 - 0.2 / 0.4 = 0.5.
  if (age < fadeIn) return age / fadeIn;
  if (fadeOut <= 0.0f) return 0.0f;
  return std::max(0.0f, 1.0f - (age - fadeIn) / fadeOut);
}
}  // namespace

void CameraShaker::Describe(TypeBuilder<CameraShaker>& t) {
  t.Field("positionInfluence", &CameraShaker::positionInfluence)
      .Field("rotationInfluence", &CameraShaker::rotationInfluence);
}

void CameraShaker::Awake() {
  instance = this;
  Shakers().push_back(this);
}

void CameraShaker::OnDisable() {
  Remove();
  shakes_.clear();
}

void CameraShaker::OnDestroy() {
  auto& all = Shakers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // A shaker that awoke later keeps its place as the instance.
  if (instance == this) instance = nullptr;
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                             float fadeOutTime) {
  ENGINE_CHECK(detail::IsFinite(magnitude) && detail::IsFinite(roughness) &&
               detail::IsFinite(fadeInTime) && detail::IsFinite(fadeOutTime));
  // A request made while disabled is dropped, not kept for later.
  if (!isActiveAndEnabled()) return;
  Shake s;
  s.magnitude = magnitude;
  s.roughness = roughness;
  s.fadeIn = std::max(0.0f, fadeInTime);
  s.fadeOut = std::max(0.0f, fadeOutTime);
  // Each shake reads its own stretch of noise, a different one per axis (without drawing from
  // the game's random sequence, which would change what a seeded run does).
  const float start = 97.31f * static_cast<float>(++shakesStarted_);
  // The first shake starts its axes at 97.31, 409.01 and 841.21.
  s.seed = Vec3(start, start + 311.7f, start + 743.9f);
  shakes_.push_back(s);
}

void CameraShaker::Apply() {
  if (shakes_.empty() || !isActiveAndEnabled()) return;
  const float dt = Engine::Get().deltaTime();
  Vec3 amount(0.0f);
  for (Shake& s : shakes_) {
    s.age += dt;
    s.tick += dt * s.roughness;
    const float strength = s.magnitude * Envelope(s.age, s.fadeIn, s.fadeOut);
    amount += strength * Vec3(PerlinNoise(s.seed.x + s.tick), PerlinNoise(s.seed.y + s.tick),
                              PerlinNoise(s.seed.z + s.tick));
  }
  // A shake that has reached its full length already added zero above, so dropping it causes no
  // jump.
  shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(),
                               [](const Shake& s) { return s.age >= s.fadeIn + s.fadeOut; }),
                shakes_.end());

  Node& n = node();
  savedPosition_ = n.localPosition();
  savedRotation_ = n.localRotation();
  appliedPosition_ = amount * positionInfluence;
  appliedRotation_ = amount * rotationInfluence;
  n.SetLocalPose(savedPosition_ + appliedPosition_,
                 savedRotation_ * EulerDegrees(appliedRotation_));
  // Read after SetLocalPose, so the version stands for this write and Remove can tell a later one
  // apart.
  appliedVersion_ = n.poseVersion();
  applied_ = true;
}

void CameraShaker::Remove() {
  if (!applied_) return;
  applied_ = false;
  appliedPosition_ = Vec3(0.0f);
  appliedRotation_ = Vec3(0.0f);
  Node& n = node();
  // A camera placed anew since the shake was added carries no offset any more.
  if (n.poseVersion() == appliedVersion_) n.SetLocalPose(savedPosition_, savedRotation_);
}

void CameraShaker::ApplyAll() {
  for (CameraShaker* s : Shakers()) s->Apply();
}

void CameraShaker::RemoveAll() {
  for (CameraShaker* s : Shakers()) s->Remove();
}

}  // namespace engine
