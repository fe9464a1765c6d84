/*
 * Shifts, turns and rescales each direct child of the node once at start, drawing all values from
 * a single ScenerySequence. With seedByLevel on, the look depends on the order of the draws as
 * well as on the seed.
 */
#include "game/camera/randomize_background_elements.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/camera/scenery_sequence.h"

namespace game {

void RandomizeBackgroundElements::Describe(engine::TypeBuilder<RandomizeBackgroundElements>& t) {
  t.Field("minScale", &RandomizeBackgroundElements::minScale)
      .AtLeast(0)
      .Field("maxScale", &RandomizeBackgroundElements::maxScale)
      .AtLeast(0)
      .Field("minNoiseX", &RandomizeBackgroundElements::minNoiseX)
      .Field("maxNoiseX", &RandomizeBackgroundElements::maxNoiseX)
      .Field("minNoiseY", &RandomizeBackgroundElements::minNoiseY)
      .Field("maxNoiseY", &RandomizeBackgroundElements::maxNoiseY)
      .Field("minNoiseZ", &RandomizeBackgroundElements::minNoiseZ)
      .Field("maxNoiseZ", &RandomizeBackgroundElements::maxNoiseZ)
      .Field("seedByLevel", &RandomizeBackgroundElements::seedByLevel);
}

void RandomizeBackgroundElements::Start() {
  ScenerySequence random(*gameObject(), seedByLevel);
  engine::Node& self = node();
  // Each child takes six draws in index order, so adding or reordering children changes the values
  // that later ones receive.
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Node* child = self.GetChild(i);
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments unspecified, which could swap the axes between builds.
    const float dx = random.Range(minNoiseX, maxNoiseX);
    const float dy = random.Range(minNoiseY, maxNoiseY);
    const float dz = random.Range(minNoiseZ, maxNoiseZ);
    child->SetPosition(child->position() + engine::Vec3(dx, dy, dz));
    child->Rotate(engine::Vec3(0.0f, random.Range(0.0f, 360.0f), 0.0f));
    const float sx = random.Range(minScale, maxScale);
    const float sz = random.Range(minScale, maxScale);
    child->SetLocalScale(engine::Vec3(sx, child->localScale().y, sz));
  }
}

}  // namespace game
