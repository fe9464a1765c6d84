#pragma once
// What the game and the program use of the data layer: the component registry (fields and
// actions), assets, templates, scene files and the project's settings. A component header needs
// only "engine/data/registry_fwd.h".
#include "engine/data/assets.h"
#include "engine/data/data_value.h"
#include "engine/data/prefab.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
