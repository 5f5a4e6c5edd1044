#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/record.h"
#include "shared/world/requirements_block.h"

// A command is a class whose public members are its parameters, and also its wire form:
//
//     struct MoveCommand final : TacticalCommand {                  // in the header
//         std::int32_t EntityId = 0;
//         Point Position;
//
//         SCORVEX_COMMAND(MoveCommand, EntityId, Position)          // also gives MoveCommand(entityId, position)
//         std::string ToString() const override;
//     };
//
//     SCORVEX_TACTICAL_COMMAND(MoveCommand)                         // in the source file
//
//     RequirementsBlock MoveCommand::GetCondition() const {
//         return RequirementsBlock().Add<GameIsStarted>(Continue).Add<EntityIsExists>(Stop, EntityId);
//     }
//
//     void MoveCommand::Commit(ExecutionContext& context) { ... }

namespace scorvex {

class ExecutionContext;

/// The unit of every change to a world. The same command gives the same result wherever it runs.
class Command {
public:
    using Family = Command;
    using enum OnCheckFailure;

    virtual ~Command() = default;

    /// Checks the conditions, commits, and runs the after-commit step. A failure of the last two may have left the
    /// world half changed, and comes out as `GameWorldCorruptionException`.
    void Execute(ExecutionContext& context);

    /// Throws `CommandConditionFailedException` when a condition fails. Changes nothing.
    void Prepare(const ExecutionContext& context) const;

    /// Whether the command may run now. Changes nothing.
    bool CheckCondition(const IServiceProvider& serviceProvider) const;

    virtual RequirementsBlock GetCondition() const = 0;

    /// True for the one command after which the world takes the game data's version.
    virtual bool MigratesGameData() const { return false; }

    /// The class name without "Command".
    std::string ShortName() const { return RemoveCommandSuffix(GetTable().Name()); }
    static std::string RemoveCommandSuffix(std::string_view commandName);

    /// The short name; a command with parameters adds them.
    virtual std::string ToString() const { return ShortName(); }

    static const RecordType& Table();
    virtual const RecordType& GetTable() const = 0;

protected:
    /// Changes the world, and raises the events that describe the change.
    virtual void Commit(ExecutionContext& context) = 0;
    virtual void AfterCommit(ExecutionContext& /*context*/) {}
};

/// The world is as it was.
class CommandConditionFailedException : public Exception {
public:
    CommandConditionFailedException(std::string_view commandName, std::string_view failedChecks);
};

/// The world may be half changed and must be reloaded.
class GameWorldCorruptionException : public Exception {
public:
    explicit GameWorldCorruptionException(std::exception_ptr inner = nullptr);
    explicit GameWorldCorruptionException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
};

}  // namespace scorvex

/// Declares, after a command's parameters: its table, `GetCondition`, `Commit`, an empty constructor and one that takes
/// the parameters in order.
#define SCORVEX_COMMAND(T, ...)                                 \
    SCORVEX_COMMAND_PARAMETERS(T __VA_OPT__(, ) __VA_ARGS__)    \
    ::scorvex::RequirementsBlock GetCondition() const override; \
    void Commit(::scorvex::ExecutionContext& context) override;

/// The same without `GetCondition` and `Commit`, for a command that inherits them.
#define SCORVEX_COMMAND_PARAMETERS(T, ...)                                                             \
    T() = default;                                                                                     \
    __VA_OPT__(explicit T(SCORVEX_FOR_EACH(SCORVEX_COMMAND_ARGUMENT, __VA_ARGS__)) : SCORVEX_FOR_EACH( \
        SCORVEX_COMMAND_INITIALIZER, __VA_ARGS__){})                                                   \
    template <class Self>                                                                              \
    static std::vector<::scorvex::FieldInfo> DescribeParameters() {                                    \
        return {SCORVEX_FIELDS(__VA_ARGS__)};                                                          \
    }                                                                                                  \
    SCORVEX_POLYMORPHIC_RECORD

#define SCORVEX_COMMAND_ARGUMENT(name) decltype(name) with##name
#define SCORVEX_COMMAND_INITIALIZER(name) name(std::move(with##name))

/// Defines the table of a command that the server knows under `wireNamespace`.
#define SCORVEX_COMMAND_TABLE(wireNamespace, T) \
    SCORVEX_TABLE(T, .InNamespace(wireNamespace).With(Self::DescribeParameters<Self>()))
#define SCORVEX_STRATEGY_COMMAND(T) SCORVEX_COMMAND_TABLE("Vantrel.Scorvex.Game.Commands.Strategy", T)
#define SCORVEX_TACTICAL_COMMAND(T) SCORVEX_COMMAND_TABLE("Vantrel.Scorvex.Game.Commands.Tactical", T)
