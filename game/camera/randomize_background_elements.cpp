#include "game/camera/randomize_background_elements.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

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
      .Field("maxNoiseZ", &RandomizeBackgroundElements::maxNoiseZ);
}

void RandomizeBackgroundElements::Start() {
  using engine::Random;
  engine::Node& self = node();
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Node* child = self.GetChild(i);
    const float dx = Random::Range(minNoiseX, maxNoiseX);
    const float dy = Random::Range(minNoiseY, maxNoiseY);
    const float dz = Random::Range(minNoiseZ, maxNoiseZ);
    child->SetPosition(child->position() + engine::Vec3(dx, dy, dz));
    child->Rotate(engine::Vec3(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
    const float sx = Random::Range(minScale, maxScale);
    const float sz = Random::Range(minScale, maxScale);
    child->SetLocalScale(engine::Vec3(sx, child->localScale().y, sz));
  }
}

}  // namespace game
