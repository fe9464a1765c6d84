#pragma once
// The save manager lives with the game's services, where the flow and the economy both reach it.
#include "game/services/save_load_manager.h"
