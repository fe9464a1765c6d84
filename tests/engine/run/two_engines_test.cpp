// An engine's run state is its own: what one run leaves behind is gone when the next engine
// starts, with nothing reset by hand in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/data/assets.h"
#include "engine/data/project.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/services/analytics_client.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "engine/services/tweens.h"
#include "engine/storage/settings_store.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// A piece of run state as two functions without arguments. Both act on whichever engine is current
// when they are called, so the same pair serves the engine that leaves the trace and the one that
// must not show it.
struct RunTrace {
  const char* what;
  std::function<void()> leave;  // leaves a trace in the running engine
  std::function<bool()> clean;  // true when the running engine shows no trace
};

// The folder is copied into the lambdas that need it, since they are kept and called after this
// function has returned.
std::vector<RunTrace> Traces(const std::string& folder) {
  return {
      {"a held button and a queued press",
       [] {
         Input::Queue(InputEvent::PointerDown(Vec2(3.0f, 4.0f)));
         Input::ApplyQueued();
         // This press stays in the queue, while the one before it has been applied and is held.
         Input::Queue(InputEvent::PointerDown(Vec2(5.0f, 6.0f), 1));
       },
       [] {
         // Applying the queue first brings a leftover press to light; without it, button 1 would
         // look released although its press was still waiting.
         Input::ApplyQueued();
         return !Input::GetMouseButton(0) && !Input::GetMouseButton(1) &&
                Input::eventsThisFrame().empty() && Input::mousePosition() == Vec2(0.0f);
       }},
      {"a log line", [] { Debug::Log("left over"); },
       [] { return Debug::CountCaptured("left over") == 0; }},
      {"a running tween", [] { Tweens::Value(0.0f, 1.0f, 10.0f, [](float) {}); },
       [] { return Tweens::ActiveCount() == 0; }},
      {"a sound played",
       [] {
         auto clip = AudioClip::FromPcm(std::vector<uint8_t>(400, 0), 1, 16, 8000, "beep");
         Audio::Play(*clip, 1.0f, 1.0f, true, "");
       },
       [] { return Audio::Played().empty() && Audio::PlayingCount() == 0; }},
      {"haptics prepared and played",
       [] {
         Haptics::Initialize();
         Haptics::Play(HapticPattern::Selection);
       },
       [] { return !Haptics::IsInitialized() && Haptics::Requests().empty(); }},
      {"the social SDK activated", [] { SocialSdk::ActivateApp(); },
       [] { return SocialSdk::Activations() == 0 && !SocialSdk::IsInitialized(); }},
      {"fog and ambient light",
       [] {
         RenderSettings::SetFog(true);
         // The check below only asks that the ambient light is no longer white, so it does not
         // depend on the default's exact value.
         RenderSettings::SetAmbient(Color(1.0f));
       },
       [] { return !RenderSettings::fog() && RenderSettings::ambient() != Color(1.0f); }},
      {"a window size", [] { Screen::SetSize(100, 200); },
       [] { return Screen::width() == 540 && Screen::height() == 960; }},
      {"an asset and an assets folder",
       [] {
         Assets::SetRoot("/nowhere");
         Assets::Put("mat:left-over", std::make_unique<Material>());
       },
       [] { return Assets::Root() == "assets" && !Assets::Find("mat:left-over"); }},
      {"the project's scenes",
       [] {
         std::string error;
         // The expectations guard the trace itself: if the project failed to load, there would be
         // no scenes to leave behind.
         EXPECT_TRUE(Project::Load(SourcePath("assets"), error)) << error;
         EXPECT_FALSE(Project::Scenes().empty());
       },
       [] { return Project::Scenes().empty(); }},
      {"an open settings store",
       [folder] {
         // The files written here are still on disk when the second engine runs. Its store passes
         // because it starts closed, not because the data is gone; the same holds for the
         // analytics outbox below.
         SettingsStore::Current().Open(folder + "/settings");
         SettingsStore::Current().SetInt("left-over", 7);
       },
       [] {
         return !SettingsStore::Current().isOpen() && !SettingsStore::Current().HasKey("left-over");
       }},
      {"analytics waiting to be sent",
       [folder] {
         AnalyticsClient::Current().Open(folder + "/analytics");
         AnalyticsClient::Current().Report("left_over");
       },
       [] {
         return !AnalyticsClient::Current().isOpen() && AnalyticsClient::Current().Pending() == 0;
       }},
  };
}

TEST(TwoEngines, TheSecondStartsWithNothingTheFirstLeft) {
  const std::string folder = MakeTempDir("two-engines");
  const std::vector<RunTrace> traces = Traces(folder);
  {
    Engine first;
    // All traces are left before the first is checked, so one that wiped out another would be
    // noticed.
    for (const RunTrace& t : traces) t.leave();
    // Proves that each check can fail at all; otherwise the second engine could pass without
    // showing anything.
    for (const RunTrace& t : traces) EXPECT_FALSE(t.clean()) << t.what << " left no trace";
  }
  {
    Engine second;
    for (const RunTrace& t : traces) EXPECT_TRUE(t.clean()) << t.what;
  }
  // Both engines have ended by now, so nothing of theirs still uses the folder.
  std::filesystem::remove_all(folder);
}

TEST(TwoEngines, AnEngineMadeInsideAnotherKeepsItsOwnStateAndHandsBack) {
  Engine outer;
  Screen::SetSize(300, 600);
  {
    Engine inner;
    // The inner engine starts from the default size and does not inherit the outer one's 300.
    EXPECT_EQ(Screen::width(), 540);
    Screen::SetSize(10, 20);
  }
  // The static Screen calls reach the outer engine again once the inner one is destroyed, and the
  // inner 10 x 20 has not leaked into it.
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 600);
}

// Records which engine and which screen a frame's systems see.
class WhoRuns : public EngineSystem {
 public:
  // Runs inside Frame and notes what the static calls see at that moment, which may differ from
  // what the test sees before and after.
  void ApplyInput() override {
    engine = Engine::Current();
    width = Screen::width();
  }
  Engine* engine = nullptr;
  int width = 0;
};

TEST(TwoEngines, AFrameAndASceneLoadRunInTheEngineThatRunsThem) {
  Engine outer;
  Screen::SetSize(300, 600);
  WhoRuns who;
  outer.AddSystem(&who);
  // Made last, so this is the current engine when outer.Frame() is called. The frame has to make
  // outer current while its systems run and then put inner back.
  Engine inner;
  outer.Frame();
  EXPECT_EQ(who.engine, &outer);
  EXPECT_EQ(who.width, 300);
  EXPECT_EQ(Engine::Current(), &inner);

  Engine* loadedInto = nullptr;
  // Notes the current engine from inside the load, for the same reason as WhoRuns does in a frame.
  outer.SetSceneLoader([&](Engine&, const std::string&) {
    loadedInto = Engine::Current();
    return true;
  });
  EXPECT_TRUE(outer.LoadSceneNow("scene.json"));
  EXPECT_EQ(loadedInto, &outer);
  // The system is declared after outer and so destroyed before it; removing it keeps outer from
  // holding a pointer to a dead object.
  outer.RemoveSystem(&who);
}

TEST(TwoEngines, OneStoppedBeforeAnEngineMadeAfterItIsNeverMadeCurrentAgain) {
  Engine* const before = Engine::Current();
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  auto third = std::make_unique<Engine>();
  // Stops an engine from the middle while the third is current, which must leave the current
  // engine alone.
  second.reset();
  EXPECT_EQ(Engine::Current(), third.get());
  first.reset();
  // The third was made while the second was current, and both earlier engines are gone by now.
  // Ending it has to pass over them and return to whatever was current before the test, even if
  // that was none.
  third.reset();
  EXPECT_EQ(Engine::Current(), before) << "not one of the stopped engines";
}

}  // namespace
}  // namespace engine::test
