/*
 * Turns the text list of forced bot battles into an ordered set, in which a repeated ordinal is
 * held once.
 */
#include "shared/data/strategy/matchmaking.h"

#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {

std::set<std::int32_t> MatchmakingSettings::GetForcedBotBattles() const {
    std::set<std::int32_t> ordinals;
    // In "3, 5" an empty piece lies between the comma and the blank; it must be dropped, since it
    // is no integer.
    for (const auto& piece : SplitAny(OrEmpty(ForcedBotBattles), ", ", SplitOptions::RemoveEmptyEntries)) {
        ordinals.insert(ParseNumber<std::int32_t>(piece));
    }
    return ordinals;
}

}  // namespace scorvex
