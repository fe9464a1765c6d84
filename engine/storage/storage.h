#pragma once
// What the game and the program use of storage: the stored settings and whole save files.
#include "engine/storage/save_file.h"
#include "engine/storage/settings_store.h"
