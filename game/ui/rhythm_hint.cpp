/*
 * Checks the player each frame and, on the early levels, shows a hint object once, when the
 * jetpack overheats or the hip stays low and slow for long enough. Start loads the stored flag
 * into shown_, which gates both the checks and Show, so it has to run before the first Update.
 * From Update control goes through Watching and Lying to Show, which stores the flag, activates
 * the hint and leaves HideLater to switch it off.
 */
#include "game/ui/rhythm_hint.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/player/jetpack.h"
#include "game/services/save_load_manager.h"

namespace game {

void RhythmHint::Describe(engine::TypeBuilder<RhythmHint>& t) {
  t.Needs<SaveLoadManager>()
      .Needs<GameManager>()
      .Field("hint", &RhythmHint::hint)
      .Field("jetpack", &RhythmHint::jetpack)
      .Field("hipTag", &RhythmHint::hipTag)
      .Field("firstLevels", &RhythmHint::firstLevels)
      .AtLeast(0)
      .Field("lyingHeight", &RhythmHint::lyingHeight)
      .AtLeast(0)
      .Field("lyingSpeed", &RhythmHint::lyingSpeed)
      .AtLeast(0)
      .Field("lyingSeconds", &RhythmHint::lyingSeconds)
      .AtLeast(0)
      .Field("showSeconds", &RhythmHint::showSeconds)
      .AtLeast(0)
      .Field("shownKey", &RhythmHint::shownKey)
      .Action("Show", &RhythmHint::Show);
}

void RhythmHint::Start() {
  shown_ = SaveLoadManager::instance.Ask(
      false, [this](SaveLoadManager& store) { return store.Load(shownKey, 0) == 1; });
  if (engine::GameObject* hipObject = engine::GameObject::FindWithTag(hipTag))
    hip_ = hipObject->GetComponent<engine::Rigidbody>();
  if (hint) hint->SetActive(false);
}

bool RhythmHint::Watching() const {
  if (shown_ || !GameManager::instance.Ask(false, [](GameManager& game) {
        return game.CurrentGameState() == GameManager::GameState::Play;
      }))
    return false;
  // The index must be below firstLevels: with the default 1, level index 0 passes and index 1 does
  // not.
  return LevelManager::instance.Ask(
      true, [this](LevelManager& levels) { return levels.GetCurrentLevel() < firstLevels; });
}

bool RhythmHint::Lying() const {
  return hip_ && hip_->node().position().y < lyingHeight &&
         glm::length(hip_->velocity()) < lyingSpeed;
}

void RhythmHint::Update() {
  if (!Watching()) {
    // Time spent lying outside the watched part of play must not count towards a later hint.
    lyingFor_ = 0.0f;
    return;
  }
  // The time has to be unbroken: after 1.9 s of lying, a single frame above the height or speed
  // limit puts it back to 0.
  lyingFor_ = Lying() ? lyingFor_ + engine::Time::deltaTime() : 0.0f;
  if ((jetpack && jetpack->HasOverheated()) || lyingFor_ >= lyingSeconds) Show();
}

void RhythmHint::Show() {
  if (shown_) return;
  // The flag is set and saved before the hint object is looked at, so a call without one still
  // uses up the only showing.
  shown_ = true;
  SaveLoadManager::instance.With([this](SaveLoadManager& store) { store.Save(shownKey, 1); });
  if (!hint) return;
  hint->SetActive(true);
  StartCoroutine(HideLater());
}

engine::Coroutine RhythmHint::HideLater() {
  // Real time lets the hint go away even while game time is frozen.
  co_await engine::WaitForSecondsRealtime(showSeconds);
  if (hint) hint->SetActive(false);
}

void RhythmHint::WriteReport(engine::Report& report) const {
  report.Set("game", "rhythmHintShown", shown_);
}

}  // namespace game
