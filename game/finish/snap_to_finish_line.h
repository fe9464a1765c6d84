#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Puts its object level with the finish line at start: at x 0 and the finish line's y and z.
class SnapToFinishLine : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SnapToFinishLine>& t);
  void Start() override;

 private:
  std::string finishLineTag = "FinishLine";
};

}  // namespace game
