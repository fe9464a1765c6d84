/*
 * Makes the back key ask for a second press before the game is left. `hintUntil_` is the whole
 * state: negative while no press is waiting, otherwise the real time at which the wait ends.
 */
#include "game/flow/back_key_quit.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"

namespace game {

void BackKeyQuit::Describe(engine::TypeBuilder<BackKeyQuit>& t) {
  t.Field("hint", &BackKeyQuit::hint)
      .Field("confirmSeconds", &BackKeyQuit::confirmSeconds)
      .AtLeast(0.0);
}

void BackKeyQuit::Start() { ShowHint(false); }

void BackKeyQuit::ShowHint(bool show) {
  hintUntil_ = show ? engine::Time::realtimeSinceStartup() + confirmSeconds : -1.0;
  if (hint) hint->SetActive(show);
}

bool BackKeyQuit::OnStartScreen() const {
  // A press that a panel has taken is ruled out separately, because the panel it closed may no
  // longer count as open.
  return GameManager::instance &&
         GameManager::instance->CurrentGameState() == GameManager::GameState::Start &&
         !engine::ModalPanel::BackTakenThisFrame() && !engine::ModalPanel::TopMostOpen();
}

void BackKeyQuit::Update() {
  const double now = engine::Time::realtimeSinceStartup();
  const bool hintShown = hintUntil_ >= 0.0;
  // Expiry is handled before the key. With 2 seconds and a first press at 10.0, a press at 11.5
  // quits, but one at 12.0 starts a new wait.
  if (hintShown && now >= hintUntil_) ShowHint(false);
  if (!engine::Input::GetKeyDown(engine::Key::Escape) || !OnStartScreen()) return;
  if (hintUntil_ >= 0.0 || confirmSeconds <= 0.0f) {
    engine::Engine::Get().RequestQuit(0);
    return;
  }
  ShowHint(true);
}

}  // namespace game
