/*
 * Looks up one object by tag in Awake and gives it this object's position, without touching its
 * rotation; when the tag finds nothing, it warns and moves nothing.
 */
#include "game/flow/level_end.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace game {

void LevelEnd::Describe(engine::TypeBuilder<LevelEnd>& t) {
  t.Field("finishLineTag", &LevelEnd::finishLineTag);
}

void LevelEnd::Awake() {
  engine::GameObject* finishLine = engine::GameObject::FindWithTag(finishLineTag);
  if (!finishLine) {
    engine::Debug::Warn("game", "LevelEnd on " + gameObject()->name() + ": no object tagged \"" +
                                    finishLineTag + "\" to move to the end of the level");
    return;
  }
  finishLine->node().SetPosition(node().position());
}

}  // namespace game
