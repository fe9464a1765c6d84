#pragma once
#include "engine/core/engine.h"

namespace engine {

/// The interface's part of the frame: at its start, canvases are placed for the window and the
/// pointer's presses and releases go to buttons and the back key closes the top-most open panel
/// (ModalPanel); when the interface is drawn every root canvas
/// adds its elements' triangles to UiDrawList (bottom canvas first, then tree order).
class UiSystem : public EngineSystem {
 public:
  /// On: the triangles are made only when UiDrawList's batches are read, not every frame (a
  /// run that draws nothing). Off (the default): made every frame the surface draws, and only
  /// when read in a frame it does not. Needs a current engine.
  void SetFillOnDemand(bool onDemand);
  void InterfaceInput() override;
  void FillInterfaceDrawLists() override;
  void SceneUnloaded() override;
  void WriteReport(Report& report) const override;

  /// Adds every visible element's triangles to UiDrawList now.
  static void DrawInterface();

 private:
  bool fillOnDemand_ = false;
};

}  // namespace engine
