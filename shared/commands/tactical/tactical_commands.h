/*
 * Gathers the battle command headers and declares their registration.
 */
#pragma once

#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"

namespace scorvex {

// Declared only, since a reference needs no definition.
class WireTypes;

/// Adds every battle command.
void RegisterTacticalCommands(WireTypes& types);

}  // namespace scorvex
