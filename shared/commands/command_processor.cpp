/*
 * Runs commands against a world and keeps the journal in step with what happened to it. A run
 * writes its journal entry first, since the entry's revision goes into the execution context, then
 * executes the command, and removes the entry again if the conditions refused it. After a
 * corrupting failure the entry stays and the exception is stored, so later runs raise it again.
 * The working state lives in a shared object that can outlast the processor.
 */
#include "shared/commands/command_processor.h"

#include <fmt/format.h>
#include <unistd.h>

#include "base/class_name.h"
#include "base/log.h"

namespace scorvex {

class CommandProcessor::State {
public:
    State(CommandProcessor& owner, const IServiceProvider& serviceProvider, const GameTime& worldGameTime,
          std::string initialRevision, CommandExecutedHandler handler)
        : Owner(&owner),
          Journal(std::move(initialRevision)),
          serviceProvider_(serviceProvider),
          worldGameTime_(worldGameTime),
          commandExecutedHandler_(std::move(handler)) {}

    ExecutionResult Execute(const Shared<Command>& command, std::optional<TimeSpan> gameTime, Text toRevision) {
        RequireNotNull(command, "command");
        RequireReady();

        // Copied before `Begin`, which moves the top revision on to this command's own.
        auto fromRevision = Journal.TopRevision();
        const auto context = Begin(command, gameTime ? GameTime(*gameTime) : worldGameTime_, std::move(toRevision));
        // Raised only after `Begin` has succeeded, and lowered on both ways out; left up, it would
        // block every later command.
        isExecuting_ = true;
        try {
            Run(context);
        } catch (...) {
            isExecuting_ = false;
            throw;
        }
        isExecuting_ = false;
        return {command, context, std::move(fromRevision)};
    }

    CommandProcessor* Owner;  // null once it is destroyed
    scorvex::Journal Journal;
    std::exception_ptr CurrentFatalException;

private:
    void RequireReady() const {
        if (gettid() != owningThread_) {
            throw InvalidOperationException(
                fmt::format("This method is accessible only from the thread #{0}.", owningThread_));
        }
        // Reached when a commit or the handler calls back into the processor. A nested run would
        // put its entry on top, and a rewind by the outer command would then remove the wrong one.
        if (isExecuting_) {
            throw InvalidOperationException("This method is not available during the execution of command.");
        }
        if (CurrentFatalException) std::rethrow_exception(CurrentFatalException);
    }

    /// Writes the journal entry and makes the context; after a failure the journal is as it was.
    Shared<ExecutionContext> Begin(const Shared<Command>& command, GameTime time, Text toRevision) {
        auto revision = Journal.Write(command, time.Span(), std::move(toRevision));
        try {
            return std::make_shared<ExecutionContext>(command, serviceProvider_, time, std::move(revision));
        } catch (...) {
            Journal.RewindLastRevision();
            throw;
        }
    }

    void Run(const Shared<ExecutionContext>& context) {
        const auto& command = context->Command;
        auto* logs = serviceProvider_.Find<ILogManager>();
        auto& log = logs ? logs->GetLogger("CommandProcessor") : NullLog();
        // Tells a failure of the command from one of the handler or the log after it. If the
        // conditions refuse, it is still false, so the entry is removed and the error reported; if
        // the handler throws an ordinary exception after the commit, it is true, so the entry
        // stays and the handler is not called a second time.
        bool isCommitted = false;
        try {
            command->Execute(*context);
            isCommitted = true;
            Report(context, nullptr);
            log.InfoFormat("Command '{0}' successfully executed", command);
        } catch (const GameWorldCorruptionException&) {
            // Stored before the report, so the handler already finds the processor disposed.
            const auto failure = CurrentFatalException = std::current_exception();
            log.Error(Format("Command '{0}' failed with fatal error: {1}{2}", Describe(*command), '\n', failure),
                      failure);
            Report(context, failure);
            throw;
        } catch (...) {
            const auto failure = std::current_exception();
            log.Error(Format("Command '{0}' executed with error: {1}{2}", Describe(*command), '\n', failure), failure);
            // The world keeps a committed command's changes, so the journal must keep its entry.
            if (!isCommitted) {
                // Comes before the report, so the handler sees the chain back at the revision the
                // command started from.
                Journal.RewindLastRevision();
                Report(context, failure);
            }
            throw;
        }
    }

    /// The text form of a command whose parameters are bad may fail too, and must not get in the way of recovery.
    static std::string Describe(const Command& command) {
        try {
            return command.ToString();
        } catch (const Exception&) {
            return command.ShortName();
        }
    }

    void Report(const Shared<ExecutionContext>& context, std::exception_ptr error) {
        if (Owner && commandExecutedHandler_) {
            commandExecutedHandler_(*Owner, CommandExecutedArgs(context->Command, context, std::move(error)));
        }
    }

    const IServiceProvider& serviceProvider_;
    // A reference, so a run without a time of its own picks up the clock as it stands at that
    // moment.
    const GameTime& worldGameTime_;
    CommandExecutedHandler commandExecutedHandler_;
    pid_t owningThread_ = gettid();
    bool isExecuting_ = false;
};

CommandProcessor::CommandProcessor(const IServiceProvider& serviceProvider, const GameTime& worldGameTime,
                                   std::string initialRevision, CommandExecutedHandler commandExecutedHandler)
    : state_(std::make_shared<State>(*this, serviceProvider, worldGameTime, std::move(initialRevision),
                                     std::move(commandExecutedHandler))) {}

// A run still in progress shares the state; with the owner null it makes no further reports to the
// handler.
CommandProcessor::~CommandProcessor() { state_->Owner = nullptr; }

ExecutionResult CommandProcessor::ExecuteCommand(Shared<Command> command, std::optional<TimeSpan> gameTime,
                                                 Text toRevision) {
    const auto state = state_;
    return state->Execute(command, gameTime, std::move(toRevision));
}

void CommandProcessor::Dispose() {
    // Stored, not thrown: the next run raises it. It replaces an earlier fatal failure, if there
    // was one.
    state_->CurrentFatalException = std::make_exception_ptr(ObjectDisposedException(ClassName(typeid(*this))));
    state_->Journal.Dispose();
}

bool CommandProcessor::IsDisposed() const { return state_->CurrentFatalException != nullptr; }

const Journal& CommandProcessor::Journal() const { return state_->Journal; }

}  // namespace scorvex
