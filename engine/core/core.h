#pragma once
// What the game and the program use of the core: objects, nodes, components and their moments,
// the engine and its modules, time, sequences, events, curves, random numbers, the screen, the
// log and the run report.
#include "engine/core/animation_curve.h"
#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/engine_module.h"
#include "engine/core/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/random_sequence.h"
#include "engine/core/report.h"
#include "engine/core/run_options.h"
#include "engine/core/screen.h"
#include "engine/core/single.h"
#include "engine/core/time.h"
