#pragma once

// Every game event. Prefer the header of the one topic you need.

#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "shared/events/item_events.h"
#include "shared/events/mission_events.h"
#include "shared/events/playcard_events.h"
#include "shared/events/player_events.h"
#include "shared/events/process_events.h"
#include "shared/events/shop_events.h"
