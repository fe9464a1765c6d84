#pragma once
// What the game and the program use of the services: tweens and easing, camera shake, haptics,
// the analytics client, the social SDK layer and local date and time.
#include "engine/services/analytics_client.h"
#include "engine/services/camera_shaker.h"
#include "engine/services/ease.h"
#include "engine/services/haptics.h"
#include "engine/services/local_date_time.h"
#include "engine/services/services_module.h"
#include "engine/services/social_sdk.h"
#include "engine/services/tweens.h"
