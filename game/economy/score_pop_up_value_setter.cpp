/*
 * Turns a score into label text, or passes ready text through, and does nothing while no label is
 * assigned.
 */
#include "game/economy/score_pop_up_value_setter.h"

#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

// Both methods are overloads of Set, so the casts pick which one each action name binds.
void ScorePopUpValueSetter::Describe(engine::TypeBuilder<ScorePopUpValueSetter>& t) {
  t.Field("scorePopUpDisplay", &ScorePopUpValueSetter::scorePopUpDisplay)
      .Action("Set", static_cast<void (ScorePopUpValueSetter::*)(int)>(&ScorePopUpValueSetter::Set))
      .Action("SetText", static_cast<void (ScorePopUpValueSetter::*)(const std::string&)>(
                             &ScorePopUpValueSetter::Set));
}

void ScorePopUpValueSetter::Set(int score) {
  if (!scorePopUpDisplay) return;
  // 5 becomes "+5", 0 stays "0" and -3 becomes "-3".
  scorePopUpDisplay->SetText(score > 0 ? "+" + std::to_string(score) : std::to_string(score));
}

void ScorePopUpValueSetter::Set(const std::string& score) {
  if (scorePopUpDisplay) scorePopUpDisplay->SetText(score);
}

}  // namespace game
