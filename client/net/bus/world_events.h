#pragma once

#include <any>
#include <vector>

#include "base/dictionary.h"
#include "base/time_span.h"
#include "client/net/bus/message_broker.h"
#include "shared/commands/command.h"

// What the owner of a world says about it on the bus.
namespace scorvex {

class CommandProcessor;
class GameWorld;
struct CommandExecutedArgs;

/// A command has run. It holds copies, so it stays good after the world has been reloaded.
struct CommandExecutedEvent final : ICommandExecutedEvent {
    explicit CommandExecutedEvent(const CommandExecutedArgs& args);

    Shared<scorvex::Command> Command;
    std::vector<AnyOf<IEvent>> Events;
    std::string FromRevision;
    std::string ToRevision;
    TimeSpan GameTime;
    Dictionary<std::string, std::any> Properties;

    const RecordType& CommandType() const { return Command->GetTable(); }
    std::string_view CommandName() const { return CommandType().Name(); }
    /// A derived class does not match.
    template <class T>
    bool CommandTypeIs() const {
        return &CommandType() == &T::Table();
    }

    std::string ToString() const;
    static const RecordType& Table();
};

/// In the next frame, publishes the command on `commands` and then its events, in order, on `events`.
void PublishNextFrame(CommandExecutedEvent executed, MessageBrokerOf<ICommandExecutedEvent>& commands,
                      MessageBrokerOf<IEvent>& events);

/// The player's world has been loaded, or loaded anew. Published on `Strategy`.
struct StrategyGameWorldStateEvent final : IUiEvent {
    Shared<scorvex::GameWorld> GameWorld;
    Shared<scorvex::CommandProcessor> CommandProcessor;
    static const RecordType& Table();
};

/// The same for a battle, on `Tactical`.
struct TacticalGameWorldStateEvent final : IUiEvent {
    Shared<scorvex::GameWorld> GameWorld;
    Shared<scorvex::CommandProcessor> CommandProcessor;
    static const RecordType& Table();
};

}  // namespace scorvex
