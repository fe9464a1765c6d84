#pragma once
// What the game and the program use of the interface: canvases, rectangles, images, buttons,
// outlines, shadows, masks, scroll areas, text labels, modal panels and the pointer-over-interface
// test.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_checker.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_module.h"
