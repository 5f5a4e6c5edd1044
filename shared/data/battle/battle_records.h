#pragma once

// Every record of the tactical game, for code that needs most of them.

#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/bots.h"
#include "shared/data/battle/effects.h"
#include "shared/data/battle/maps.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/battle/stuff.h"
