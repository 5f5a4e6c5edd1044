#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "shared/commands/command.h"
#include "shared/commands/execution_context.h"
#include "shared/server_api/world_update.h"
#include "shared/world/game_world.h"
#include "shared/world/world_services.h"

namespace scorvex::standin {

/// A client has asked for something that it may not have. The text is safe to show it.
class RefusalException final : public Exception {
public:
    using Exception::Exception;
};

using api::WorldUpdate;

/// The update that a client claims, which the world has yet to check.
inline WorldUpdate Claimed(const api::WorldUpdateLink& link) {
    if (!link.Command) throw RefusalException("The update holds no command.");
    return {OrEmpty(link.FromRevision), OrEmpty(link.ToRevision), link.GameTime, link.Command};
}

/// The event that tells a room's members of an update; both kinds of room have one of this shape.
template <class Event>
Event Announcement(const WorldUpdate& update) {
    return {{}, update.FromRevision, update.ToRevision, update.GameTime, Clock::UtcNow(), update.Command};
}

/// The true copy of a world. It remembers a checkpoint and the commands since, so no failure has to be final.
class HostedWorld {
public:
    /// The provider answers the game data and the logs.
    HostedWorld(const IServiceProvider& parent, std::string snapshot);
    /// The snapshot of a world on which no command has run.
    static std::string Empty(const GameData& gameData, const char* worldType);

    /// Replaced by `Repair` and `RollBack`.
    GameWorld& World() const { return services_.World(); }
    const IServiceProvider& Services() const { return services_; }

    /// Runs a command at `now`, or at the world's time if that is later. After a failure, call `Repair`.
    ExecutionResult Execute(const Shared<Command>& command, TimeSpan now);
    /// Runs a client's command, if it continues the chain at a plausible time. A failure leaves the world as it was.
    void Accept(const WorldUpdate& claimed, TimeSpan now);
    /// Undoes a command that has failed halfway, if one has.
    void Repair();

    /// What has run since the checkpoint.
    const std::vector<WorldUpdate>& Updates() const { return updates_; }
    /// The world as it is now, in its wire form.
    std::string Snapshot() const;
    void SetCheckpoint(std::string snapshot);
    /// Returns to the checkpoint.
    void RollBack();

private:
    WorldServices services_;
    std::string checkpoint_;
    std::vector<WorldUpdate> updates_;
    bool isDamaged_ = false;
};

template <std::derived_from<Command> TCommand>
Shared<Command> Share(TCommand command) {
    return std::make_shared<TCommand>(std::move(command));
}

}  // namespace scorvex::standin
