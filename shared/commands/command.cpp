/*
 * Drives a command through its phases and turns the way it ended into a kind of exception.
 * Conditions are tested first, against the world as it stands; then the commit and after-commit
 * steps run. A refusal and a failure in those later steps leave as different types, and the
 * command processor relies on that difference when it decides whether to take the journal entry
 * back.
 */
#include "shared/commands/command.h"

#include <fmt/format.h>

#include "shared/commands/execution_context.h"
#include "shared/commands/strategy_command.h"
#include "shared/commands/tactical_command.h"

namespace scorvex {

SCORVEX_TABLE(Command, .ComparedByIdentity())
SCORVEX_TABLE(StrategyCommand, .DerivedFrom<Self, Command>())
SCORVEX_TABLE(strategy::ServerSideCommand, .DerivedFrom<Self, StrategyCommand>())
SCORVEX_TABLE(strategy::CheatCommand, .DerivedFrom<Self, StrategyCommand>())
SCORVEX_TABLE(TacticalCommand, .DerivedFrom<Self, Command>())
SCORVEX_TABLE(tactical::ServerSideCommand, .DerivedFrom<Self, TacticalCommand>())
SCORVEX_TABLE(tactical::CheatCommand, .DerivedFrom<Self, TacticalCommand>())

void Command::Execute(ExecutionContext& context) {
    // Stands outside the try, so a refused command leaves as its own exception and is not mistaken
    // for a corrupted world.
    Prepare(context);
    try {
        Commit(context);
        AfterCommit(context);
    } catch (...) {
        throw GameWorldCorruptionException(std::current_exception());
    }
}

void Command::Prepare(const ExecutionContext& context) const {
    const auto failedChecks = GetCondition().PrintFailedChecks(context);
    if (!failedChecks.empty()) throw CommandConditionFailedException(GetTable().Name(), failedChecks);
}

bool Command::CheckCondition(const IServiceProvider& serviceProvider) const {
    return GetCondition().CheckFast(serviceProvider);
}

std::string Command::RemoveCommandSuffix(std::string_view commandName) {
    constexpr std::string_view suffix = "Command";
    // Takes off one suffix at most: "MoveCommand" gives "Move", and a bare "Command" gives an
    // empty string.
    if (commandName.ends_with(suffix)) commandName.remove_suffix(suffix.size());
    return std::string(commandName);
}

CommandConditionFailedException::CommandConditionFailedException(std::string_view commandName,
                                                                 std::string_view failedChecks)
    : Exception(fmt::format("Command '{0}' can not be executed because some conditions were not met:\r\n{1}",
                            commandName, failedChecks)) {}

GameWorldCorruptionException::GameWorldCorruptionException(std::exception_ptr inner)
    : Exception("Current user state is corrupted by exception during 'Commit' phase.", std::move(inner)) {}

}  // namespace scorvex
