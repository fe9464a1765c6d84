#pragma once
// What the game and the program use of storage: the stored settings.
#include "engine/storage/settings_store.h"
