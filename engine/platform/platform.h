#pragma once
// What the program uses of the platform: the module that opens the window (or runs headless)
// and reads the device.
#include "engine/platform/platform_module.h"
