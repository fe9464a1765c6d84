#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The phone's back key on the start screen (no panel open to close): the first press shows
/// `hint` ("Press again to quit") for `confirmSeconds` of real time, and a second press within
/// them leaves the game. With `confirmSeconds` 0 the first press leaves at once.
class BackKeyQuit : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BackKeyQuit>& t);

  /// Hides the hint.
  void Start() override;
  /// Watches the back key and the hint's time.
  void Update() override;

 private:
  bool OnStartScreen() const;
  void ShowHint(bool show);

  engine::GameObject* hint = nullptr;
  float confirmSeconds = 2.0f;
  double hintUntil_ = -1.0;  // real time at which the shown hint goes; below 0 while hidden
};

}  // namespace game
