#pragma once
#include "engine/core/component.h"
#include "engine/core/game_event.h"
#include "engine/data/registry_fwd.h"

namespace engine {

class Button;
class Graphic;
class Node;

/// A panel that opens over the interface (a shop, a level select, a pop-up): while its object is
/// active, the top-most one that blocks takes every pointer hit, so nothing outside it can be
/// pressed (wherever that is drawn) and the pointer counts as over the interface everywhere.
/// The back key (Escape) closes the top-most open panel, blocking or not: it clicks the panel's
/// backButton when data names one (so the close button's own actions, sound and all, run),
/// else runs onBack when data binds it, else makes the panel's object inactive.
/// "Top-most" is the drawing order: higher canvas first, then later in the tree.
class ModalPanel : public Component {
 public:
  static void Describe(TypeBuilder<ModalPanel>& t);
  void OnEnable() override;
  void OnDisable() override;

  bool blocksBelow() const { return blocksBelow_; }
  void SetBlocksBelow(bool on) { blocksBelow_ = on; }
  GameEvent& onBack() { return onBack_; }
  Button* backButton() const { return backButton_; }
  void SetBackButton(Button* button) { backButton_ = button; }
  /// True when the graphic (or node) is on this panel's object or below it.
  bool Holds(const Graphic& graphic) const;
  bool Holds(const Node& node) const;
  /// Closes this panel as the back key does.
  void Close();

  /// The open panel that blocks and is drawn on top, or null.
  static ModalPanel* TopMost();
  /// The open panel drawn on top, blocking or not, or null.
  static ModalPanel* TopMostOpen();
  /// Closes the top-most open panel; false when none is open. Called by the interface when the
  /// back key goes down.
  static bool Back();
  /// True when the back key closed a panel in this frame (so it does nothing else).
  static bool BackTakenThisFrame();

 private:
  bool blocksBelow_ = true;
  Button* backButton_ = nullptr;
  GameEvent onBack_;
};

}  // namespace engine
