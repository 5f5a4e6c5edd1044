#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// What a playcard card is shown for; the host decides what a tap means.
enum class PlaycardCardMode : std::int32_t {
    GangInventory,
    BattlePrepare,
    BattlePrepareLocked,
    SquadSelectMember,
    Unlocked,
    SquadSelect,
    SingleSquadSelect,
};
SCORVEX_ENUM(PlaycardCardMode, GangInventory, BattlePrepare, BattlePrepareLocked, SquadSelectMember, Unlocked,
             SquadSelect, SingleSquadSelect)

}  // namespace scorvex
