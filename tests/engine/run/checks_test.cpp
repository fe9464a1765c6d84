// A programmer's mistake at an engine call (a null, a number that is not finite) stops a debug
// build; a release build logs it once and the call leaves everything as it was.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/services/tweens.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One misuse: the call to make, and a look at the state it must leave alone. The name appears in
// the failure message, since all cases share one loop.
struct BadCall {
  const char* what;
  std::function<void()> call;
  std::function<bool()> unchanged;
};

// Searching backwards from position 0 can match only at the start of a line, so a message that
// merely contains "check: " is not counted.
int CheckLines() {
  int n = 0;
  for (const std::string& line : Debug::Captured()) n += line.rfind("check: ", 0) == 0 ? 1 : 0;
  return n;
}

TEST(Checks, ABadArgumentIsLoggedAndChangesNothing) {
#ifndef NDEBUG
  // The first bad call would end the whole test process there, so the table can be run only with
  // NDEBUG defined.
  GTEST_SKIP() << "a debug build stops at the first failed check";
#endif
  TestWorld world;
  Debug::SetQuiet(true);
  GameObject* o = world.engine().CreateObject("o");
  Camera* camera = o->AddComponent<Camera>();
  RectTransform* rect = world.engine().CreateObject("r")->AddComponent<RectTransform>();
  Material material;
  auto clip = AudioClip::FromPcm(std::vector<uint8_t>(400, 0), 1, 16, 8000, "beep");
  // The state before the calls, for the cases that have no fixed default to compare with. A NaN
  // that slipped through would be caught by ==, since NaN equals nothing, not even itself.
  const float fieldOfView = camera->fieldOfView();
  const Vec2 anchored = rect->anchoredPosition();
  const Color color = material.color();

  // Many of these lambdas refer to the locals above, so the table must not outlive this function.
  const std::vector<BadCall> calls = {
      {"a time scale", [] { Time::SetTimeScale(kNaN); }, [] { return Time::timeScale() == 1.0f; }},
      {"a delayed destruction", [o] { Destroy(o, kNaN); }, [o] { return !o->isDestroying(); }},
      {"fog", [] { RenderSettings::SetFogEnd(kInf); },
       [] { return RenderSettings::fogEnd() == 300.0f; }},
      {"a field of view", [camera] { camera->SetFieldOfView(kNaN); },
       [&] { return camera->fieldOfView() == fieldOfView; }},
      {"a material colour", [&] { material.SetColor(Color(kNaN)); },
       [&] { return material.color() == color; }},
      {"an interface position", [rect] { rect->SetAnchoredPosition(Vec2(kInf, 0.0f)); },
       [&] { return rect->anchoredPosition() == anchored; }},
      {"a sound", [&] { EXPECT_EQ(Audio::Play(*clip, kNaN, 1.0f, false), 0u); },
       [] { return Audio::Played().empty(); }},
      {"a tween", [o] { Tweens::Move(o->node(), Vec3(kNaN), 1.0f); },
       [] { return Tweens::ActiveCount() == 0; }},
      {"a tween without a setter", [] { Tweens::Value(0.0f, 1.0f, 1.0f, nullptr); },
       [] { return Tweens::ActiveCount() == 0; }},
      {"an asset that is null", [] { Assets::Put("mat:none", nullptr); },
       [] { return Assets::Find("mat:none") == nullptr; }},
  };
  for (const BadCall& c : calls) {
    // Counted afresh for each case: every bad call must add exactly one line, neither passing
    // silently nor reporting twice.
    const int before = CheckLines();
    c.call();
    EXPECT_TRUE(c.unchanged()) << c.what;
    EXPECT_EQ(CheckLines(), before + 1) << c.what;
  }
  // A delayed destruction might show only once time has passed, so the object is looked at again
  // after some frames.
  world.Frames(3);
  EXPECT_FALSE(o->isDestroying());
}

}  // namespace
}  // namespace engine::test
