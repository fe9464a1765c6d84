// Every screen of the main scene on every phone shape the game is laid out for, reached through
// the input path as a player reaches it, and checked as a player would look at it: nothing past
// the edges, no buttons over each other, no text out of its box, no button under a finger's size.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/services/local_date_time.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/ui_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

struct PhoneShape {
  int width, height;
};
const PhoneShape kShapes[] = {{540, 960}, {540, 1170}, {540, 1200}, {768, 1024}};

// A tap (press and release in one frame) on the middle of a named element, then two frames.
// Returns why it cannot be tapped, or "".
std::string TapOn(GameWorld& game, const std::string& name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  engine::RectTransform* rt = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  engine::Vec2 corners[4];
  if (!rt || !rt->GetScreenCorners(corners)) return "no element \"" + name + "\" shows";
  game.Tap((corners[0] + corners[2]) * 0.5f);
  game.Frames(2);
  return "";
}

void PressSpace(GameWorld& game) {
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Space));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Space));
  game.Frames(2);
}

// The race brought to its ending: the player's ragdoll carried into the finish line. Returns
// why the ending cannot be reached, or "".
std::string ReachTheCannon(GameWorld& game) {
  PressSpace(game);
  engine::GameObject* finish = engine::GameObject::FindWithTag("FinishLine");
  engine::GameObject* hip = engine::GameObject::FindWithTag("Hip");
  if (!finish || !hip)
    return "the race has no finish line or no player's hip (tags \"FinishLine\", \"Hip\")";
  engine::Node* ragdoll = &hip->node();
  while (ragdoll->parent()) ragdoll = ragdoll->parent();
  ragdoll->SetPosition(ragdoll->position() + finish->node().position() - hip->node().position());
  for (int i = 0; i < 600 && GameplayLoop::instance->GetGameplayState() != GameplayState::Ending;
       ++i)
    game.Frames(1);
  if (GameplayLoop::instance->GetGameplayState() != GameplayState::Ending)
    return "the player in the finish line does not start the ending";
  game.RunFor(6.0);  // the pull to the centre, the drop, the platform's rise: the aim swings
  return "";
}

struct GameScreen {
  const char* name;
  std::function<void()> before;                 // stored settings before the scene loads
  std::function<std::string(GameWorld&)> open;  // why the screen cannot be reached, or ""
};

const GameScreen kScreens[] = {
    {"start", {}, [](GameWorld&) { return std::string(); }},
    {"level select",
     [] {
       engine::SettingsStore& store = engine::SettingsStore::Current();
       store.SetInt("ReachedLevel", 2);
       store.SetInt("LevelBestPlace0", 1);
       store.SetInt("LevelBestStars0", 3);
       store.SetInt("LevelBestPlace1", 3);
       store.SetInt("LevelBestStars1", 1);
       store.SetInt("Level", 2);
     },
     [](GameWorld& game) { return TapOn(game, "Level Select Button"); }},
    {"shop", {}, [](GameWorld& game) { return TapOn(game, "Shop Button"); }},
    {"shop revealing an unlock",
     [] {
       engine::SettingsStore::Current().SetInt("Money", 100);
       engine::SettingsStore::Current().SetInt("Skin3", 1);
     },
     [](GameWorld& game) {
       if (const std::string why = TapOn(game, "Shop Button"); !why.empty()) return why;
       if (const std::string why = TapOn(game, "Buy Skin"); !why.empty()) return why;
       game.RunFor(0.4);  // the roulette halfway
       return std::string();
     }},
    {"settings", {}, [](GameWorld& game) { return TapOn(game, "Gear"); }},
    {"back key once",
     {},
     [](GameWorld& game) {
       engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Escape));
       engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Escape));
       game.Frames(2);
       return std::string();
     }},
    {"upgrades affordable", [] { engine::SettingsStore::Current().SetInt("Money", 123456); },
     [](GameWorld&) { return std::string(); }},
    {"race",
     {},
     [](GameWorld& game) {
       PressSpace(game);
       return std::string();
     }},
    {"cannon", {}, ReachTheCannon},
    {"win",
     {},
     [](GameWorld& game) {
       PressSpace(game);
       UIManager::instance->SetPlace(2);  // as the finish line does, so every row is told
       engine::Input::SetDeveloperShortcuts(true);
       game.Tap(kOffInterface, 1);
       game.RunFor(3.5);  // the whole account of the reward
       return std::string();
     }},
    {"game over", [] { engine::SettingsStore::Current().SetInt("BestProgress0", 60); },
     [](GameWorld& game) {
       PressSpace(game);
       GameManager::instance->GameOverFor("All armor lost");  // as the damage system calls it
       game.RunFor(1.0);
       return std::string();
     }},
    {"offline pop-up",
     [] {
       const engine::LocalDateTime now = engine::LocalDateTime::Now();
       engine::SettingsStore::Current().SetString(
           "LastLogIn", engine::LocalDateTime::FromSerialSeconds(now.ToSerialSeconds() - 5 * 3600)
                            .ToGeneralString());
     },
     [](GameWorld&) { return std::string(); }},
};

// What the main scene shows wrong today, for its owner to mend in the data: printed on every
// run so that none is hidden, and not failing the build until the scene is rebuilt. Each entry
// is a screen ("*" any), a shape ("*" any, else "540x1170") and the start of the problem's text.
struct KnownProblem {
  const char* screen;
  const char* shape;
  const char* problem;
};
const std::vector<KnownProblem> kKnownDataProblems = {};

bool Matches(const KnownProblem& k, const std::string& screen, const std::string& shape,
             const std::string& problem) {
  return (std::string(k.screen) == "*" || screen == k.screen) &&
         (std::string(k.shape) == "*" || shape == k.shape) && problem.rfind(k.problem, 0) == 0;
}

TEST(MainSceneLayout, EveryScreenFitsEveryPhoneShape) {
  std::vector<std::string> known, unknown;
  std::vector<bool> used(kKnownDataProblems.size(), false);
  auto note = [&](const std::string& screen, const std::string& shape, const std::string& text) {
    bool isKnown = false;
    for (size_t k = 0; k < kKnownDataProblems.size(); ++k)
      if (Matches(kKnownDataProblems[k], screen, shape, text)) used[k] = isKnown = true;
    (isKnown ? known : unknown).push_back(screen + " at " + shape + ": " + text);
  };
  for (const GameScreen& screen : kScreens) {
    GameWorld game;
    if (screen.before) screen.before();
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    if (const std::string why = screen.open(game); !why.empty()) {
      note(screen.name, "*", "not reached: " + why);
      continue;
    }
    for (const PhoneShape& shape : kShapes) {
      engine::Screen::SetSize(shape.width, shape.height);
      game.Frames(1);
      const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
      for (const engine::LayoutProblem& p : engine::LayoutChecker::Check())
        note(screen.name, size, p.ToText());
    }
    engine::Screen::SetSize(540, 960);
  }
  std::string report;
  for (const std::string& line : known) report += "  " + line + "\n";
  if (!known.empty())
    std::printf("Known layout problems of the main scene's data (%zu), to mend there:\n%s",
                known.size(), report.c_str());
  for (size_t k = 0; k < kKnownDataProblems.size(); ++k)
    if (!used[k])
      std::printf("Mended (take it off the known list): %s at %s: %s\n",
                  kKnownDataProblems[k].screen, kKnownDataProblems[k].shape,
                  kKnownDataProblems[k].problem);
  for (const std::string& line : unknown) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace game::test
