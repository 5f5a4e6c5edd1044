#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// The kind of a timed process in a player's world.
enum class ProcessType : std::int32_t {
    CaseOpen = 1,
    Unused1,
    TalentTraining,
    Buff,
    Unused2,
    Raid,
    PlaycardTraining,
    PlaycardEquipping
};
SCORVEX_ENUM(ProcessType, CaseOpen, Unused1, TalentTraining, Buff, Unused2, Raid, PlaycardTraining, PlaycardEquipping)

/// What keeps an item busy.
enum class Occupation : std::int32_t { None = 0, InBattle = 2, InProcess = 4, InRaid = 8, Training = 16 };
SCORVEX_FLAGS(Occupation, None, InBattle, InProcess, InRaid, Training)

}  // namespace scorvex
