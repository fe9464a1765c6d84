/*
 * Writes the target's position plus a fixed offset to its own node on every Update, leaving
 * rotation alone and replacing any position set in between.
 */
#include "game/player/keep_offset.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void KeepOffset::Describe(engine::TypeBuilder<KeepOffset>& t) {
  t.Field("target", &KeepOffset::target)
      .Field("offset", &KeepOffset::offset)
      .Require(
          "target", [](const KeepOffset& k) { return k.target != nullptr; },
          "needs the target it keeps its offset from");
}

void KeepOffset::Update() {
  if (target) node().SetPosition(target->position() + offset);
}

}  // namespace game
