/*
 * Keeps a local copy of a game world in step with the server's. Snapshots build a world and its
 * command processor; after that, updates form a chain from revision to revision and run on the
 * processor when the world reaches their starting point. Commands of the player run on the same
 * processor, and OnCommandExecuted sends on those that the chain does not know yet. When the chain
 * forks or an update fails, StartOver sets the state and asks for a new snapshot.
 */
#include "client/net/rooms/world_room_client.h"

#include "base/log.h"
#include "client/net/bus/world_events.h"
#include "shared/events/player_events.h"
#include "shared/world/snapshot.h"

namespace scorvex {

/// The provider of a room's worlds. Each world lives while anything holds it, the room included, and keeps the provider
/// alive; its helpers read the room's current world. So a reload lets the world it replaces go once nothing points into
/// it, even in the middle of a command, and a screen that must keep something across a reload holds its world or an id.
class WorldRoomClient::Worlds final : public IServiceProvider, public std::enable_shared_from_this<Worlds> {
public:
    explicit Worlds(const IServiceProvider& parent) : parent_(parent) {
        // A world can keep this provider alive longer than the parent, so the parent's lifetime is
        // noted where it has one and checked before each use.
        if (const auto* owner = dynamic_cast<const engine::Owner*>(&parent)) parentLifetime_ = owner->GetLifetime();
    }

    // World and processor live and die as one: the pointers that the room hands out share
    // ownership of this whole object.
    struct Loaded {
        std::shared_ptr<const Worlds> Provider;  // first, so that it goes last
        std::unique_ptr<scorvex::GameWorld> World;
        std::unique_ptr<scorvex::CommandProcessor> Processor;
    };

    /// After a failure the current world stays.
    std::shared_ptr<Loaded> Load(const SerializableGameWorld& snapshot,
                                 scorvex::CommandProcessor::CommandExecutedHandler handler) {
        // Both parts are built before anything is changed, so an exception from either leaves
        // `current_` and its processor untouched.
        auto world = snapshot.ToGameWorld(*this);
        auto processor =
            std::make_unique<scorvex::CommandProcessor>(*this, world->Time, world->Revision(), std::move(handler));
        if (const auto current = current_.lock()) current->Processor->Dispose();
        auto loaded = std::make_shared<Loaded>(shared_from_this(), std::move(world), std::move(processor));
        // Held weakly, since Loaded already holds the provider; two strong references would keep
        // both alive for good.
        current_ = loaded;
        return loaded;
    }

    bool GetService(ServiceRequest& request) const override {
        // The current world answers first, and the parent is asked only for what the world does
        // not offer.
        if (const auto current = current_.lock(); current && current->World->OfferServices(request)) return true;
        return (!parentLifetime_ || parentLifetime_->IsAlive()) && parent_.GetService(request);
    }

private:
    const IServiceProvider& parent_;
    std::optional<engine::Lifetime> parentLifetime_;
    std::weak_ptr<Loaded> current_;
};

WorldRoomClient::WorldRoomClient(std::string roomId, PlayerApi& playerApi, const std::type_info& type,
                                 MessageBrokerOf<ICommandExecutedEvent>& commands, MessageBrokerOf<IEvent>& events)
    : RoomClient(std::move(roomId), playerApi, type), commands_(commands), events_(events) {}

// Loading.

Promise<> WorldRoomClient::LoadWorld(const IServiceProvider& iServiceProvider) {
    if (syncState_ != SyncState::Created)
        throw InvalidOperationException(className_ + " is already loading or loaded.");
    // Needed before StartOver, because Rebuild refuses a snapshot while there is no provider.
    worlds_ = std::make_shared<Worlds>(iServiceProvider);
    StartOver(SyncState::Loading);
    return loadPromise_;
}

void WorldRoomClient::StartOver(SyncState reason) {
    // The state is set before the reload, which logs it and, in the player's room, retries a
    // failed request only while it is Loading.
    ChangeSyncState(reason);
    ReloadWorld(true);
}

void WorldRoomClient::AbandonWorld() {
    if (CommandProcessor) CommandProcessor->Dispose();
    ForgetChain();
}

void WorldRoomClient::OnGameWorldState(const SerializableGameWorld& snapshot, TimeSpan gameTime, bool isCheatsEnabled) {
    log_.DebugFormat("{0} event received. Info: {1}, Cheats: {2}, Time: {3}", "GameWorldStateEvent", snapshot.Info,
                     isCheatsEnabled, gameTime);
    // Comes before the comparison of revisions, so a changed cheat mode is announced even when the
    // world stays the same.
    if (std::exchange(IsCheatsEnabled, isCheatsEnabled) != isCheatsEnabled) {
        EmitEvent(CheatModeChangedEvent{.CheatModeEnabled = isCheatsEnabled});
    }
    // An equal revision means that the world is up to date, unless its processor was disposed by
    // AbandonWorld: after a conflict at r7, a snapshot of r7 must still replace the world. The
    // processor is set whenever GameWorld is, since Rebuild sets both.
    if (GameWorld && GameWorld->Revision() == snapshot.Info->Revision && !CommandProcessor->IsDisposed()) {
        return log_.Debug("GameWorld revisions equal");
    }

    Rebuild(snapshot);
    // A battle too: left in Conflict or Error, it would pass over every update of the server until the player's own
    // next command.
    ChangeSyncState(SyncState::Actual);
    AdvanceClockTo(gameTime);
    // Later snapshots come through here too, when the promise has long been completed.
    loadPromise_.TrySetCompleted();
    PublishWorldState();
}

void WorldRoomClient::Rebuild(const SerializableGameWorld& snapshot) {
    if (!worlds_) throw InvalidOperationException("A world has arrived before one was asked for.");
    const auto loaded = worlds_->Load(
        snapshot,
        engine::WhileAlive(*this, [this](auto&, const CommandExecutedArgs& args) { OnCommandExecuted(args); }));
    // Only after a successful load, as the remembered updates belong to the replaced world's
    // revisions.
    ForgetChain();
    GameWorld = std::shared_ptr<scorvex::GameWorld>(loaded, loaded->World.get());
    CommandProcessor = std::shared_ptr<scorvex::CommandProcessor>(loaded, loaded->Processor.get());
}

void WorldRoomClient::AdvanceClockTo(TimeSpan gameTime) {
    // The clock never goes back here: at 90 seconds, a time of 85 changes nothing and 95 moves it
    // to 95.
    if (gameTime > GameWorld->Time.Span()) GameWorld->Time.SetSpan(gameTime);
}

// The chain of revisions.

bool WorldRoomClient::HasUpdateFrom(const std::string& revision) const {
    return worldUpdatesChains_.Contains(revision);
}

void WorldRoomClient::Remember(const WorldUpdate& update) {
    // An update from r1 to r2 is stored as r1 to r2 in the first map and under r2 in the second,
    // so NextUpdate takes two lookups from the world's revision.
    worldUpdatesChains_[update.FromRevision] = update.ToRevision;
    worldUpdates_[update.ToRevision] = update;
}

void WorldRoomClient::ForgetChain() {
    worldUpdatesChains_.clear();
    worldUpdates_.clear();
}

std::optional<api::WorldUpdate> WorldRoomClient::NextUpdate() const {
    const auto* next = worldUpdatesChains_.Find(GameWorld->Revision());
    const auto* update = next ? worldUpdates_.Find(*next) : nullptr;
    // A copy, because running the update may start a reload that clears both maps.
    return update ? std::optional(*update) : std::nullopt;
}

void WorldRoomClient::Accept(const WorldUpdate& update) {
    const auto* known = worldUpdatesChains_.Find(update.FromRevision);
    // Two different successors of one revision mean that the histories have parted: the world went
    // from r1 to r2 by the player's command, but the server went from r1 to r3. If both say r2,
    // the update is already known and is not run again.
    if (known && *known != update.ToRevision) return StartOver(SyncState::Conflict);
    if (!known) ChangeSyncState(SyncState::Behind);
    // Before it runs, since that is how `OnCommandExecuted` tells it from a command of our own.
    Remember(update);
    TryApplyUpdates();
}

void WorldRoomClient::TryApplyUpdates() {
    if (!GameWorld) return;
    // Updates may wait for their turn: with the world at r1, one from r2 to r3 stays stored until
    // the one from r1 to r2 arrives, and then both run.
    while (const auto update = NextUpdate()) {
        const auto processor = CommandProcessor;  // a reload may come while it runs
        try {
            processor->Execute(update->Command, update->GameTime, update->ToRevision);
        } catch (...) {
            log_.WarnFormat(
                "Failed to apply world update from revision '{0}' to revision '{1}' by command '{2}':\r\n{3}",
                update->FromRevision, update->ToRevision, update->Command, std::current_exception());
            return StartOver(SyncState::Error);
        }
    }
    // Conflict and Error are left alone here, as a snapshot is on its way.
    if (syncState_ == SyncState::Ahead || syncState_ == SyncState::Behind) ChangeSyncState(SyncState::Actual);
}

void WorldRoomClient::OnCommandExecuted(const CommandExecutedArgs& args) {
    // Keeps the room alive to the end of the handler, even if something called below lets go of
    // it.
    const auto self = weak_from_this().lock();
    if (FailureAs<GameWorldCorruptionException>(args.Error)) return StartOver(SyncState::Error);
    // A command that failed in an ordinary way is neither sent nor published.
    if (!args.IsSuccessful()) return;

    const auto& context = *args.Context;
    GameWorld->OnCommandExecuted(args);
    LogExecuted(args);
    AdvanceClockTo(context.Time.Span());
    // An update of the server was remembered by Accept before it ran, so it is found here and not
    // sent back. A command of the player is not in the chain yet: it is sent, remembered and puts
    // the room Ahead until the server confirms it.
    if (!HasUpdateFrom(context.FromRevision)) {
        const WorldUpdate own{context.FromRevision, context.ToRevision, context.Time.Span(), args.Command};
        SendGameWorldUpdate(own);
        Remember(own);
        ChangeSyncState(SyncState::Ahead);
    }
    PublishNextFrame(CommandExecutedEvent(args), commands_, events_);
}

void WorldRoomClient::LogExecuted(const CommandExecutedArgs& args) const {
    // Spares the work of turning all events into text when nobody would read it.
    if (!log_.IsInfoEnabled()) return;
    std::string events;
    for (const auto& event : args.Context->Events) events += (events.empty() ? "    " : "\n    ") + event.ToString();
    log_.InfoFormat("command: <color=navy>{0}</color> ({1}) has been executed.{2}{2}Events: {2}{3}{2}",
                    args.Command->GetTable().Name(), args.Command, "\n", events);
}

// The connection.

void WorldRoomClient::OnConnectionLost() {
    // Before the first world there is no revision to catch up from.
    if (GameWorld) lostConnection_ = true;
}

void WorldRoomClient::OnConnectionEstablished() {
    // The flag is cleared as it is read, so one loss leads to one request, and the very first
    // connection to none.
    if (std::exchange(lostConnection_, false) && !IsAbandoned()) RequestMissedUpdates();
}

void WorldRoomClient::Release() {
    // Listeners of `Disposed` run while the processor is still usable; it is disposed only
    // afterwards.
    RoomClient::Release();
    if (CommandProcessor) CommandProcessor->Dispose();
}

}  // namespace scorvex
