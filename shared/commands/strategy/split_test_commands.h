#pragma once

#include "base/text.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Puts the player into one group of a split test, which starts the group's buffs.
struct JoinToTestCommand final : strategy::ServerSideCommand {
    Text TestId;
    Text GroupId;

    SCORVEX_COMMAND(JoinToTestCommand, TestId, GroupId)
};

/// Takes the player out of a split test, which ends the buffs of the player's group.
struct LeaveTestCommand final : strategy::ServerSideCommand {
    Text TestId;

    SCORVEX_COMMAND(LeaveTestCommand, TestId)
};

}  // namespace scorvex
