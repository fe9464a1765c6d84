/*
 * Prepares the level buttons each time the menu is enabled and keeps their scrolled holder within
 * bounds. The position of a child under the holder is its level index, which decides its name, its
 * lock, its click and its record. A click goes to UIManager, which reloads the scene with that
 * level. Update corrects the scroll position, and OnDisable resets it for the next opening.
 */
#include "game/flow/level_select_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_records.h"
#include "game/flow/ui_manager.h"
#include "game/services/save_load_manager.h"
#include "game/ui/level_button_record.h"

namespace game {

void LevelSelectScreen::Describe(engine::TypeBuilder<LevelSelectScreen>& t) {
  t.Field("levelButtonsHolder", &LevelSelectScreen::levelButtonsHolder)
      .Field("levelButtonsHolderMaxY", &LevelSelectScreen::levelButtonsHolderMaxY)
      .State();
}

void LevelSelectScreen::Start() {
  if (levelButtonsHolder) levelButtonsHolderMaxY = levelButtonsHolder->height();
}

// Needs a holder; the callers test for it first.
void LevelSelectScreen::SetHolderY(float y) {
  engine::Node& holder = levelButtonsHolder->node();
  engine::Vec3 p = holder.localPosition();
  p.y = y;
  holder.SetLocalPosition(p);
}

void LevelSelectScreen::Update() {
  if (!levelButtonsHolder) return;
  const float y = levelButtonsHolder->node().localPosition().y;
  // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With a height of 900, a position of 950 becomes 900 and -20 becomes 0.
  const float clamped = std::clamp(y, 0.0f, std::max(0.0f, levelButtonsHolderMaxY));
  if (clamped != y) SetHolderY(clamped);
}

void LevelSelectScreen::OnDisable() {
  if (levelButtonsHolder) SetHolderY(0.0f);
}

void LevelSelectScreen::OnEnable() {
  if (!levelButtonsHolder) return;
  const int reached =
      SaveLoadManager::instance ? SaveLoadManager::instance->Load("ReachedLevel", 0) : 0;
  // Without a level manager, -1 matches no button, so none is marked as current.
  const int current = LevelManager::instance ? LevelManager::instance->GetCurrentLevel() : -1;
  const std::vector<engine::Node*>& children = levelButtonsHolder->node().children();
  for (size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    engine::GameObject* child = children[i]->gameObject();
    child->SetName("Level " + std::to_string(index + 1));
    if (engine::Button* button = child->GetComponent<engine::Button>()) {
      // With level 2 reached, the buttons with index 0, 1 and 2 are open.
      button->SetInteractable(index <= reached);
      // This method runs at every opening of the menu; without the removal, listeners would pile
      // up and one click would load the level several times.
      button->onClick().RemoveAllListeners();
      // The index is captured by value, because the click comes long after the loop variable is
      // gone.
      button->onClick().AddListener([index] {
        if (UIManager::instance) UIManager::instance->LoadLevel(index);
      });
    }
    if (engine::Node* first = children[i]->GetChild(0))
      if (auto* label = first->gameObject()->GetComponent<engine::TextLabel>())
        label->SetText("Level\n" + std::to_string(index + 1));
    if (auto* record = child->GetComponent<LevelButtonRecord>())
      record->Show(LevelRecords::BestPlace(index), LevelRecords::BestStars(index), index <= reached,
                   index == current);
  }
}

}  // namespace game
