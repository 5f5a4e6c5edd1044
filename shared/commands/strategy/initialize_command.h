#pragma once

#include "shared/commands/strategy_command.h"

namespace scorvex::strategy {

/// Turns a new account's empty world into a playable one: the player, the shop, the starting items and the first squad.
/// It must be the first command, at game time zero, in a world whose revision ends with the world's id. From then on
/// the world's clock counts from that day's midnight, UTC.
struct InitializeCommand final : ServerSideCommand {
    SCORVEX_COMMAND(InitializeCommand)
};

}  // namespace scorvex::strategy
