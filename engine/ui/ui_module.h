#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// The interface: canvases, rectangles, images, buttons, outlines and text labels. Its system
/// lays canvases out and dispatches clicks at the start of each frame (after input), and adds
/// the interface's triangles to UiDrawList before drawing (without a window, only when the
/// draw lists are read).
std::unique_ptr<EngineModule> CreateUiModule();

/// Registers the interface's component types (RectTransform, Canvas, Image, Button, Outline,
/// Shadow, TextLabel, RectMask2D, ScrollRect, ModalPanel); done by the module, and by tests that
/// use the types without it.
void RegisterUiTypes();

}  // namespace engine
