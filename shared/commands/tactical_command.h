#pragma once

#include "shared/commands/command.h"

namespace scorvex {

/// The base of every command that changes a battle.
class TacticalCommand : public Command {
public:
    using Family = TacticalCommand;
    static const RecordType& Table();
};

namespace tactical {

/// Marks the set-up commands that only the game server issues.
class ServerSideCommand : public TacticalCommand {
public:
    using Family = ServerSideCommand;
    static const RecordType& Table();
};

/// Marks the debug commands.
class CheatCommand : public TacticalCommand {
public:
    using Family = CheatCommand;
    static const RecordType& Table();
};

}  // namespace tactical
}  // namespace scorvex
