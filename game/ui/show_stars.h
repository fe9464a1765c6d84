#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Animator;
}

namespace game {

/// The result stars: reveals star icons one after another through their "Show" triggers.
class ShowStars : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShowStars>& t);

  /// Shows the first `numberOfStars` stars, one every 0.3 s of real time (also while time is
  /// frozen); a count above the number of icons shows every icon.
  void SetStars(int numberOfStars);
  /// The stars of the last SetStars (at most the number of icons); 0 before any.
  int StarsShown() const { return starsShown_; }

 private:
  engine::Coroutine ActivateStarsOneByOne(int numberOfStars, float cooldown);

  std::vector<engine::Animator*> stars;
  int starsShown_ = 0;
};

}  // namespace game
