/*
 * Fires the stars' triggers one by one from a coroutine, while the count it reports is set before
 * that coroutine starts.
 */
#include "game/ui/show_stars.h"

#include <algorithm>

#include "engine/data/data.h"
#include "engine/render/render.h"

namespace game {

void ShowStars::Describe(engine::TypeBuilder<ShowStars>& t) {
  t.Field("stars", &ShowStars::stars).Action("SetStars", &ShowStars::SetStars);
}

void ShowStars::SetStars(int numberOfStars) {
  starsShown_ = std::clamp(numberOfStars, 0, static_cast<int>(stars.size()));
  StartCoroutine(ActivateStarsOneByOne(numberOfStars, 0.3f));
}

engine::Coroutine ShowStars::ActivateStarsOneByOne(int numberOfStars, float cooldown) {
  // With 3 icons a request for 5 becomes 3; a negative request stays negative and the loop does
  // not run.
  const int count = std::min(numberOfStars, static_cast<int>(stars.size()));
  for (int i = 0; i < count; ++i) {
    // An empty slot shows nothing but still takes its cooldown.
    if (stars[i]) stars[i]->SetTrigger("Show");
    co_await engine::WaitForSecondsRealtime(cooldown);
  }
}

}  // namespace game
