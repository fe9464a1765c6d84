/*
 * Advances values over time and calls back when they arrive. The Tweens factories turn each kind
 * of change into a pair of closures, and Add stores them in a shared table; handles hold only an
 * id and look the tween up on each call. Update moves time on, applies the eased progress and
 * finishes tweens that are due. Ended tweens are only marked at first and are removed after the
 * walk, so callbacks may start or kill tweens while it runs.
 */
#include "engine/services/tweens.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/node.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"

namespace engine {

// What a tween changes: `begin` reads the start value when the tween begins, `apply` sets the
// value for a progress (0 start, 1 target; easing may go beyond both).
struct TweenSpec {
  GameObject* link = nullptr;
  std::function<void()> begin;
  std::function<void(float)> apply;
  float duration = 0.0f;
};

namespace {
// With a duration of 1, an elapsed time of 0.999995 already counts as finished.
constexpr double kTimeEpsilon = 1e-5;

struct Tween {
  uint64_t id = 0;
  Weak<GameObject> link;
  // Tells a tween that never had a link from one whose object is gone; the weak link alone would
  // look the same.
  bool linked = false;
  std::function<void()> begin;
  std::function<void(float)> apply;
  float duration = 0.0f;
  Ease ease = Ease::OutQuad;
  AnimationCurve curve;
  bool useCurve = false;
  bool realTime = false;
  float delayLeft = 0.0f;
  double elapsed = 0.0;
  bool begun = false;
  long createdFrame = 0;
  std::function<void()> onComplete;
  bool active = true;

  // A curve is read over its own length: for one lasting 2, fraction 0.25 reads it at 0.5. A curve
  // of zero length gets the plain fraction.
  float Progress(float fraction) const {
    if (!useCurve) return Evaluate(ease, fraction);
    const float span = curve.duration();
    return curve.Evaluate(span > 0.0f ? fraction * span : fraction);
  }
  bool LinkLost() const { return linked && !link.alive(); }
};

// `tweens` owns the objects and `byId` points to the active ones. Ids count up from 1, so a stale
// handle finds nothing instead of a newer tween.
struct TweenTable {
  std::vector<std::unique_ptr<Tween>> tweens;
  std::unordered_map<uint64_t, Tween*> byId;
  uint64_t nextId = 1;
};

TweenTable& Table() { return RunState<TweenTable>(); }

Tween* Find(uint64_t id) {
  auto& byId = Table().byId;
  auto it = byId.find(id);
  return it == byId.end() || !it->second->active ? nullptr : it->second;
}

// Marks a tween ended; it leaves the table at the end of the next update.
void End(Tween& t) {
  // The object itself must stay, because Update or Finish may still be using it.
  t.active = false;
  Table().byId.erase(t.id);
}

void Finish(Tween& t) {
  // A tween killed with completion during its delay has not read its start value yet, and `apply`
  // needs one.
  if (!t.begun && t.begin) t.begin();
  t.begun = true;
  if (t.apply) t.apply(t.Progress(1.0f));
  // Ended before the callback runs, so a Kill on its own handle in there finds nothing and cannot
  // finish it twice.
  End(t);
  if (t.onComplete) {
    auto done = std::move(t.onComplete);
    done();
  }
}

Vec3 Toward(const Vec3& from, const Vec3& to, float p) { return from + (to - from) * p; }
}  // namespace

// --- handle ----------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Find(id_)) {
    t->ease = ease;
    // Ease and curve replace each other, and the last one set counts.
    t->useCurve = false;
  }
  return *this;
}

TweenHandle& TweenHandle::SetCurve(const AnimationCurve& curve) {
  if (Tween* t = Find(id_)) {
    t->curve = curve;
    // An empty curve falls back to the ease.
    t->useCurve = !curve.empty();
  }
  return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
  if (Tween* t = Find(id_)) t->realTime = realTime;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Once the tween has begun, the delay can no longer change. Negative values count as 0.
  if (Tween* t = Find(id_); t && !t->begun) t->delayLeft = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
  if (Tween* t = Find(id_)) t->onComplete = std::move(onComplete);
  return *this;
}

TweenHandle& TweenHandle::SetLink(GameObject* object) {
  if (Tween* t = Find(id_)) {
    t->link = object;
    // Passing null unlinks the tween, which then no longer depends on an object.
    t->linked = object != nullptr;
  }
  return *this;
}

bool TweenHandle::IsActive() const {
  Tween* t = Find(id_);
  // A tween whose object is gone reads as inactive at once, even before Update has ended it.
  return t && !t->LinkLost();
}

void TweenHandle::Kill(bool complete) {
  Tween* t = Find(id_);
  if (!t) return;
  // With the linked object gone, even a completing kill skips `apply` and the callback, as the
  // setter could reach into the dead object.
  if (complete && !t->LinkLost())
    Finish(*t);
  else
    End(*t);
}

// --- tweens ----------------------------------------------------------------------------------

TweenHandle Tweens::Add(TweenSpec&& spec) {
  TweenTable& table = Table();
  auto t = std::make_unique<Tween>();
  t->id = table.nextId++;
  t->link = spec.link;
  t->linked = spec.link != nullptr;
  t->begin = std::move(spec.begin);
  t->apply = std::move(spec.apply);
  t->duration = spec.duration;
  t->createdFrame = Time::frameCount();
  table.byId[t->id] = t.get();
  // The id is copied because `t` is empty after the move into the list.
  const uint64_t id = t->id;
  table.tweens.push_back(std::move(t));
  return TweenHandle(id);
}

TweenHandle Tweens::Move(Node& node, const Vec3& target, float duration) {
  ENGINE_CHECK_OR(detail::IsFinite(target) && detail::IsFinite(duration), TweenHandle{});
  // Both closures share this start value: `begin` fills it and `apply` reads it. It is read when
  // the tween begins, so a delayed move starts from wherever the node is by then.
  auto from = std::make_shared<Vec3>();
  // The closures hold a plain pointer; the link to the node's game object is what ends the tween
  // once that object is gone.
  Node* n = &node;
  return Add({node.gameObject(), [n, from] { *from = n->position(); },
              [n, from, target](float p) { n->SetPosition(Toward(*from, target, p)); }, duration});
}

TweenHandle Tweens::LocalMove(Node& node, const Vec3& target, float duration) {
  ENGINE_CHECK_OR(detail::IsFinite(target) && detail::IsFinite(duration), TweenHandle{});
  auto from = std::make_shared<Vec3>();
  Node* n = &node;
  return Add({node.gameObject(), [n, from] { *from = n->localPosition(); },
              [n, from, target](float p) { n->SetLocalPosition(Toward(*from, target, p)); },
              duration});
}

TweenHandle Tweens::Scale(Node& node, const Vec3& target, float duration) {
  ENGINE_CHECK_OR(detail::IsFinite(target) && detail::IsFinite(duration), TweenHandle{});
  auto from = std::make_shared<Vec3>();
  Node* n = &node;
  return Add({node.gameObject(), [n, from] { *from = n->localScale(); },
              [n, from, target](float p) { n->SetLocalScale(Toward(*from, target, p)); },
              duration});
}

TweenHandle Tweens::Scale(Node& node, float target, float duration) {
  return Scale(node, Vec3(target), duration);
}

TweenHandle Tweens::Color(GameObject& owner, std::function<engine::Color()> get,
                          std::function<void(engine::Color)> set, const engine::Color& target,
                          float duration) {
  ENGINE_CHECK_OR(get && set && detail::IsFinite(target) && detail::IsFinite(duration),
                  TweenHandle{});
  auto from = std::make_shared<engine::Color>();
  return Add({&owner, [get = std::move(get), from] { *from = get(); },
              [set = std::move(set), from, target](float p) { set(*from + (target - *from) * p); },
              duration});
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> set) {
  ENGINE_CHECK_OR(
      set && detail::IsFinite(from) && detail::IsFinite(to) && detail::IsFinite(duration),
      TweenHandle{});
  // There is no link and nothing to read at the beginning, since `from` is fixed by the caller.
  // Unless SetLink is called, SceneUnloaded ends this tween.
  return Add({nullptr, nullptr,
              [set = std::move(set), from, to](float p) { set(from + (to - from) * p); },
              duration});
}

// No target is applied and no completion runs. The objects stay in the list until the next Update
// removes them.
void Tweens::KillAll() {
  for (const auto& t : Table().tweens)
    if (t->active) End(*t);
}

int Tweens::ActiveCount() {
  int n = 0;
  for (const auto& t : Table().tweens)
    if (t->active && !t->LinkLost()) ++n;
  return n;
}

void Tweens::Update() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  TweenTable& table = Table();
  const long frame = engine->frameCount();
  // Completions may start tweens; those join the table behind this walk and wait a frame.
  const size_t count = table.tweens.size();
  for (size_t i = 0; i < count; ++i) {
    // The pointer stays good when a callback adds tweens and the list reallocates, since each
    // tween has its own heap object.
    Tween* t = table.tweens[i].get();
    if (!t->active) continue;
    if (t->LinkLost()) {
      End(*t);
      continue;
    }
    if (t->createdFrame == frame) continue;  // made during this frame: its time starts now
    // Real-time tweens take the unscaled frame time and so ignore time scaling.
    float dt = t->realTime ? engine->unscaledDeltaTime() : engine->deltaTime();
    if (t->delayLeft > 0.0f) {
      t->delayLeft -= dt;
      if (t->delayLeft > 0.0f) continue;
      // The part of the frame beyond the delay counts as running time: 0.1 s of delay and a 0.25 s
      // frame leave 0.15 s.
      dt = -t->delayLeft;
      t->delayLeft = 0.0f;
    }
    if (!t->begun) {
      // The start value is read only after the delay has run out.
      if (t->begin) t->begin();
      t->begun = true;
    }
    t->elapsed += dt;
    // Frame times summed in floats fall a hair short of the duration they add up to.
    if (t->duration > 0.0f && t->elapsed + kTimeEpsilon < t->duration) {
      t->apply(t->Progress(static_cast<float>(t->elapsed / t->duration)));
      continue;
    }
    // A duration of zero or less also arrives here in its first step. Finish applies the progress
    // for fraction 1 rather than the overshot time.
    Finish(*t);
  }
  // Removing entries during the walk would shift the indexes, so it waits until here.
  auto& list = table.tweens;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const std::unique_ptr<Tween>& t) { return !t->active; }),
             list.end());
}

// Tweens linked to an object that is still alive carry on across the unload. The others end
// without a completion.
void Tweens::SceneUnloaded() {
  for (const auto& t : Table().tweens)
    if (t->active && (!t->linked || t->LinkLost())) End(*t);
}

}  // namespace engine
