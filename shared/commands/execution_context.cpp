/*
 * Gives a running command its surroundings and packs the outcome for the handler and the caller.
 * The context puts its own time and random generator in front of the world's provider, and sets up
 * the logger and the generator on first use. When the world is told of an executed command it
 * takes over the context's target revision, which a later context reads back as its starting
 * point.
 */
#include "shared/commands/execution_context.h"

#include <fmt/format.h>

#include "base/encoding.h"
#include "base/log.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"

namespace scorvex {
namespace {

// Hands the pointer back, so a null can be refused inside an initializer list, before the member
// is set.
template <class T>
Shared<T> Required(Shared<T> argument, std::string_view paramName) {
    RequireNotNull(argument, paramName);
    return argument;
}

}  // namespace

ExecutionContext::ExecutionContext(Shared<scorvex::Command> command, const IServiceProvider& serviceProvider,
                                   GameTime time, std::string toRevision)
    : Command(Required(std::move(command), "command")),
      Time(time),
      FromRevision(serviceProvider.Get<scorvex::GameWorld>().Revision()),
      ToRevision(std::move(toRevision)),
      serviceProvider_(serviceProvider) {}

ILog& ExecutionContext::Log() const {
    if (!log_) log_ = &Get<ILogManager>().GetLogger(Command->GetTable().Name());
    return *log_;
}

GameRandom& ExecutionContext::Random() const {
    // Made once per context: a new one at each call would start over from the same seed and repeat
    // its first draws.
    if (!hashRandom_) hashRandom_.emplace(HexConvert::ToBuffer(ToRevision));
    return *hashRandom_;
}

bool ExecutionContext::GetService(ServiceRequest& request) const {
    // Asked by type first, so a request for some other service does not create the generator.
    if (request.Wants<GameRandom>()) return request.Offer(Random());
    // The context's time is offered before the provider is asked, so a command that brought its
    // own time gets that one and not the world's clock.
    return request.Offer(Time) || serviceProvider_.GetService(request);
}

CommandExecutingArgs::CommandExecutingArgs(Shared<scorvex::Command> command, Shared<ExecutionContext> context)
    : Command(Required(std::move(command), "command")), Context(Required(std::move(context), "context")) {}

std::string CommandExecutingArgs::ToString() const {
    return fmt::format("CommandExecutingArgs, ts: {0}", Context->Time.Span().ToString());
}

CommandExecutedArgs::CommandExecutedArgs(Shared<scorvex::Command> command, Shared<ExecutionContext> context,
                                         std::exception_ptr error)
    : Command(Required(std::move(command), "command")),
      Context(Required(std::move(context), "context")),
      Error(std::move(error)) {}

std::string CommandExecutedArgs::ToString() const {
    return fmt::format("CommandExecutedArgs, success: {0}, ts: {1}", BooleanText(IsSuccessful()),
                       Context->Time.Span().ToString());
}

ExecutionResult::ExecutionResult(Shared<scorvex::Command> command, Shared<ExecutionContext> context,
                                 std::string fromRevision)
    : Command(Required(std::move(command), "command")),
      Context(Required(std::move(context), "context")),
      FromRevision(std::move(fromRevision)) {}

std::string ExecutionResult::ToString() const {
    return fmt::format("ExecutionResult for '{0}', from {1}, to {2}", Command->GetTable().FullName(), FromRevision,
                       ToRevision());
}

void GameWorld::OnCommandExecuted(const CommandExecutedArgs& args) {
    // Other commands leave the version alone, even when the game data at hand has a different one.
    if (args.Command->MigratesGameData()) gameDataVersion_ = args.Context->GameData().Version;
    revision_ = args.Context->ToRevision;
}

}  // namespace scorvex
