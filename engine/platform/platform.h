#pragma once
// What the program uses of the platform: the module that opens the window (or runs headless)
// and reads the device, and the main loop (the desktop's own, or the browser's frames).
#include "engine/platform/main_loop.h"
#include "engine/platform/platform_module.h"
