#pragma once

#include "tools/content/data/checks/inspection.h"

// What the battle rules and the bots take for granted in the data, and would otherwise find out in the middle of a
// fight.
namespace scorvex::content {

/// The battle settings, abilities, effects and placed objects.
void CheckAbilities(const Inspection& inspection);

/// Playcards, weapons, their levels, tribes and bot set-ups.
void CheckFighters(const Inspection& inspection);

/// Locations, missions and multiplayer maps.
void CheckBattlefields(const Inspection& inspection);

}  // namespace scorvex::content
