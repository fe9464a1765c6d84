#include "game/dev/run_setup.h"

#include <random>

#include "engine/core/game_object.h"
#include "game/dev/auto_player.h"
#include "game/flow/to_load_level_checker.h"

namespace game {

AutoPlayer* AddAutoPlayer(bool randomMenus, uint64_t seed, const std::string& style) {
  engine::GameObject* object = engine::GameObject::Create("Auto Player");
  engine::DontDestroyOnLoad(object);
  auto* player = object->AddComponent<AutoPlayer>();
  player->SetRandomMenus(randomMenus);
  player->SetSeed(seed);
  player->SetStyle(style == "careless" ? AutoPlayer::Style::Careless
                   : style == "random" ? AutoPlayer::Style::Random
                                       : AutoPlayer::Style::Skilled);
  return player;
}

void ChooseLevel(int level, bool stored) {
  if (!ToLoadLevelChecker::instance) {
    engine::GameObject* object = engine::GameObject::Create("To Load Level Checker");
    object->AddComponent<ToLoadLevelChecker>();
  }
  ToLoadLevelChecker::instance->toLoad = level;
  ToLoadLevelChecker::instance->loadLevelSet = true;
  ToLoadLevelChecker::instance->storeChoice = stored;
}

void PrepareRun(const engine::RunOptions& options) {
  // The player's choices follow the run's seed too, apart from the game's own sequence: the
  // constant keeps the two from drawing the same numbers.
  constexpr uint64_t kPlayerSequence = 0x9E3779B97F4A7C15ull;
  if (options.autoplay)
    AddAutoPlayer(options.autoplayRandom,
                  (options.seeded ? options.seed : std::random_device{}()) ^ kPlayerSequence,
                  options.autoplayStyle);
  // A level given on the command line is played; it unlocks nothing by being given.
  if (options.startLevel >= 0) ChooseLevel(options.startLevel, false);
}

}  // namespace game
