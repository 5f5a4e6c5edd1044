#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/commands/execution_context.h"
#include "shared/commands/journal.h"

namespace scorvex {

/// The one way in which a world changes: it runs one command at a time, on the thread that made it, along the chain of
/// revisions. A command that fails its conditions is taken back; one that fails while committing ends the processor.
class CommandProcessor {
public:
    /// Told of every outcome. It may dispose of the processor, or destroy it, but not run another command on it.
    using CommandExecutedHandler = std::function<void(CommandProcessor& sender, const CommandExecutedArgs& args)>;

    /// The provider and the clock are the world's. Logs go to the provider's `ILogManager`, when it has one.
    CommandProcessor(const IServiceProvider& serviceProvider, const GameTime& worldGameTime,
                     std::string initialRevision, CommandExecutedHandler commandExecutedHandler = nullptr);
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;
    virtual ~CommandProcessor();

    /// A command of the player's own runs at the world's time and leads to the next revision of the chain; one from the
    /// server brings both along. Every failure reaches the caller.
    ExecutionResult Execute(Shared<Command> command, std::optional<TimeSpan> gameTime = std::nullopt,
                            Text toRevision = std::nullopt) {
        return ExecuteCommand(std::move(command), gameTime, std::move(toRevision));
    }

    template <std::derived_from<Command> TCommand>
    ExecutionResult Execute(TCommand command, std::optional<TimeSpan> gameTime = std::nullopt,
                            Text toRevision = std::nullopt) {
        return ExecuteCommand(std::make_shared<TCommand>(std::move(command)), gameTime, std::move(toRevision));
    }

    void Dispose();
    /// True after `Dispose` and after a command corrupted the world; `Execute` then raises that failure again.
    bool IsDisposed() const;

    const scorvex::Journal& Journal() const;

protected:
    virtual ExecutionResult ExecuteCommand(Shared<Command> command, std::optional<TimeSpan> gameTime, Text toRevision);

private:
    class State;

    std::shared_ptr<State> state_;  // a running command shares it, since the handler may destroy the processor
};

}  // namespace scorvex
