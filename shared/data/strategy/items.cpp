/*
 * Checks an item against a player's standing; the drop check builds on the unlock check.
 */
#include "shared/data/strategy/items.h"

#include "shared/data/strategy/leagues.h"

namespace scorvex {

bool ItemTemplate::IsUnloked(const IPlayerStanding& player) const {
    // Reaching a level exactly is enough: an UnlockLevel of 5 refuses level 4 and admits level 5.
    if (UnlockGangLevel > player.GangLevel() || UnlockLevel > player.Level()) return false;
    return !UnlockLeague || player.HasPassedLeague(UnlockLeague->Id);
}

bool ItemTemplate::IsDropped(const IPlayerStanding& player, const OrderedSet<std::string>* unlockedItemTemplateIds,
                             ItemFlags dropRestrictionFlags) const {
    // A restricted flag wins even over an id in the unlocked set.
    if (HasAnyFlag(InitialFlags, dropRestrictionFlags)) return false;
    return IsUnloked(player) || (unlockedItemTemplateIds != nullptr && unlockedItemTemplateIds->Contains(Id));
}

}  // namespace scorvex
