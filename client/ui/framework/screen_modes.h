#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// The page of the bank.
enum class BankMode : std::uint8_t { Gold = 1, Bucks, Vip, SpecialOffer, Drones };
SCORVEX_ENUM(BankMode, Gold, Bucks, Vip, SpecialOffer, Drones)

/// What a playcard is being picked for.
enum class GangScreenMode : std::int32_t { Gang, SingleSquadSelect, SquadSelect, Training };
SCORVEX_ENUM(GangScreenMode, Gang, SingleSquadSelect, SquadSelect, Training)

/// What a tap on the battlefield would do.
enum class BattleActionType : std::int32_t { NothingSelected, Spectator, Move, Attack, Ability, Utility };
SCORVEX_ENUM(BattleActionType, NothingSelected, Spectator, Move, Attack, Ability, Utility)

}  // namespace scorvex
