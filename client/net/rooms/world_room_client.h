#pragma once

#include "client/net/bus/connection_states.h"
#include "client/net/bus/message_broker.h"
#include "client/net/rooms/room_client.h"
#include "shared/commands/command_processor.h"
#include "shared/server_api/world_update.h"
#include "shared/world/game_world.h"

namespace scorvex {

struct SerializableGameWorld;

/// A room with a world that is kept in step with the server's. Commands that run on its processor go to the server;
/// the server's updates are replayed in the order of their revisions; and when the chain of revisions breaks, the
/// world is loaded anew.
class WorldRoomClient : public RoomClient {
public:
    using SyncState = scorvex::SyncState;

    bool IsCheatsEnabled = false;
    /// Absent until the first snapshot, and replaced by each reload. A replaced world stays in memory only while
    /// something still holds it (a copy of this pointer, a `KeptEntity`), and its helpers read the current one.
    Shared<scorvex::GameWorld> GameWorld;
    Shared<scorvex::CommandProcessor> CommandProcessor;

    SyncState GetSyncState() const { return syncState_; }

    /// Succeeds with the first snapshot, and never fails. The room answers for the world, its clock and its helpers,
    /// and asks the provider for the rest: the game data and the logs. The provider must outlive the room's worlds,
    /// unless it is an `engine::Owner`; then it is asked only while it lives.
    virtual Promise<> LoadWorld(const IServiceProvider& iServiceProvider);
    /// Asks for the server's world. A forced reload refuses all commands until that has come.
    virtual void ReloadWorld(bool force) = 0;

    void EmitEvent(const AnyOf<IEvent>& eventToEmit) override { events_.Publish(eventToEmit); }

protected:
    using WorldUpdate = api::WorldUpdate;

    WorldRoomClient(std::string roomId, PlayerApi& playerApi, const std::type_info& type,
                    MessageBrokerOf<ICommandExecutedEvent>& commands, MessageBrokerOf<IEvent>& events);

    virtual void ChangeSyncState(SyncState state) { syncState_ = state; }
    virtual void SendGameWorldUpdate(const WorldUpdate& update) = 0;
    /// Asks for whatever has happened since the world's revision.
    virtual void RequestMissedUpdates() = 0;
    virtual void PublishWorldState() = 0;

    void OnGameWorldState(const SerializableGameWorld& snapshot, TimeSpan gameTime, bool isCheatsEnabled);
    template <class UpdateEvent>
    void OnGameWorldUpdate(const UpdateEvent& event) {
        if (IsReloading()) return;
        events_.Publish(event);
        Accept({Dereference(event.FromRevision), Dereference(event.ToRevision), event.Timestamp, event.Command});
    }

    /// Disposes the processor, so that the next snapshot is taken whatever its revision, and forgets the chain.
    void AbandonWorld();
    bool HasUpdateFrom(const std::string& revision) const;

    void OnConnectionLost() override;
    void OnConnectionEstablished() override;
    void Release() override;

private:
    class Worlds;
    template <class T>
    using ByRevision = Dictionary<std::string, T, IgnoreCaseHash, IgnoreCaseEqual>;

    bool IsReloading() const { return syncState_ == SyncState::Conflict || syncState_ == SyncState::Error; }
    void Rebuild(const SerializableGameWorld& snapshot);
    void Accept(const WorldUpdate& update);
    void Remember(const WorldUpdate& update);
    void ForgetChain();
    std::optional<WorldUpdate> NextUpdate() const;
    void TryApplyUpdates();
    void OnCommandExecuted(const CommandExecutedArgs& args);
    void LogExecuted(const CommandExecutedArgs& args) const;
    void AdvanceClockTo(TimeSpan gameTime);
    void StartOver(SyncState reason);

    MessageBrokerOf<ICommandExecutedEvent>& commands_;
    MessageBrokerOf<IEvent>& events_;
    std::shared_ptr<Worlds> worlds_;
    Promise<> loadPromise_;
    /// By the revision that each leads to.
    ByRevision<WorldUpdate> worldUpdates_;
    /// From each known revision to the next.
    ByRevision<std::string> worldUpdatesChains_;
    SyncState syncState_ = SyncState::Created;
    bool lostConnection_ = false;
};

}  // namespace scorvex
