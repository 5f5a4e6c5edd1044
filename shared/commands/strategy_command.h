#pragma once

#include "shared/commands/command.h"

namespace scorvex {

class PlayerHelper;

/// The base of every command that changes a player's world.
class StrategyCommand : public Command {
public:
    using Family = StrategyCommand;
    static const RecordType& Table();

protected:
    /// Brings the gang level up to date, then hands each tracked event to the player's event tracker.
    void AfterCommit(ExecutionContext& context) override;

    static void TrackGangLevelChange(ExecutionContext& context, PlayerHelper& playerHelper);
};

namespace strategy {

/// Marks the commands that only the game server issues.
class ServerSideCommand : public StrategyCommand {
public:
    using Family = ServerSideCommand;
    static const RecordType& Table();
};

/// Marks the debug commands.
class CheatCommand : public StrategyCommand {
public:
    using Family = CheatCommand;
    static const RecordType& Table();
};

}  // namespace strategy
}  // namespace scorvex
