/*
 * Carries an executed command and its events from a world to the bus one frame later. The event
 * copies what it needs from the execution context, and a forgotten task then publishes it.
 */
#include "client/net/bus/world_events.h"

#include "client/net/bus/reference_fields.h"
#include "engine/tasks/waits.h"
#include "shared/commands/execution_context.h"

namespace scorvex {
namespace {

// `executed` is taken by value because the coroutine outlives its caller. The channels are only
// referenced and must still exist next frame.
engine::Task<> PublishLater(CommandExecutedEvent executed, MessageBrokerOf<ICommandExecutedEvent>& commands,
                            MessageBrokerOf<IEvent>& events) {
    co_await engine::NextFrame();
    // The command goes first, so a command with two events makes three messages. A handler that
    // throws here stops the events as well.
    commands.Publish(executed);
    for (const auto& event : executed.Events) events.Publish(event);
}

}  // namespace

// `Properties` is not in the table.
SCORVEX_TABLE(CommandExecutedEvent,
              .ComparedByIdentity().With({SCORVEX_FIELDS(Command, Events, FromRevision, ToRevision, GameTime)}))

CommandExecutedEvent::CommandExecutedEvent(const CommandExecutedArgs& args)
    : Command(args.Command),
      Events(args.Context->Events),
      FromRevision(args.Context->FromRevision),
      ToRevision(args.Context->ToRevision),
      GameTime(args.Context->Time.Span()),
      Properties(args.Context->Properties) {}

// Needs a command, since the name is read through the pointer.
std::string CommandExecutedEvent::ToString() const { return "command: " + std::string(CommandName()); }

void PublishNextFrame(CommandExecutedEvent executed, MessageBrokerOf<ICommandExecutedEvent>& commands,
                      MessageBrokerOf<IEvent>& events) {
    PublishLater(std::move(executed), commands, events).Forget();
}

SCORVEX_RECORD_OF_REFERENCES(StrategyGameWorldStateEvent, GameWorld, CommandProcessor)
SCORVEX_RECORD_OF_REFERENCES(TacticalGameWorldStateEvent, GameWorld, CommandProcessor)

}  // namespace scorvex
