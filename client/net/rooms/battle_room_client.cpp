/*
 * Sorts the messages of one battle into handlers, publishes them on the `Tactical` bus and keeps
 * the local world in step with the server's. A heartbeat with a revision that the known updates do
 * not lead on from starts a reload, which only sends a request. The answer comes back later
 * through `Handle` as a world state and, like the updates, goes to the base class.
 */
#include "client/net/rooms/battle_room_client.h"

#include "base/log.h"
#include "client/net/bus/world_events.h"

namespace scorvex {

using namespace api::battle_room;

BattleRoomClient::BattleRoomClient(std::string roomId, PlayerApi& playerApi)
    : WorldRoomClient(std::move(roomId), playerApi, typeid(BattleRoomClient), MessageBroker::TacticalCommand,
                      MessageBroker::Tactical) {}

// Serves joining and leaving alike, since both events have a `PlayerAccountId` and a table that
// gives the name for the log.
template <class PresenceEvent>
void BattleRoomClient::OnPresenceChanged(const PresenceEvent& event) {
    log_.DebugFormat("{0} event received. Account Id: {1}.", PresenceEvent::Table().Name(), event.PlayerAccountId);
    MessageBroker::Tactical.Publish(event);
}

// False means that no type here matched and nothing was done with the message.
bool BattleRoomClient::Handle(const AnyRecord& message) {
    if (const auto* initialization = message.As<api::BattleInitializationEvent>()) {
        OnInitialization(*initialization);
    } else if (const auto* state = message.As<GameWorldStateEvent>()) {
        OnGameWorldState(*state->GameWorld, state->GameTime, state->IsCheatsEnabled);
    } else if (const auto* update = message.As<GameWorldUpdateEvent>()) {
        OnGameWorldUpdate(*update);
    } else if (const auto* heartbeat = message.As<api::BattleHeartbeatEvent>()) {
        OnHeartbeat(*heartbeat);
    } else if (const auto* resolution = message.As<api::BattleResolutionEvent>()) {
        OnResolution(*resolution);
    } else if (const auto* connection = message.As<api::BattlePlayerConnectionEvent>()) {
        OnPresenceChanged(*connection);
    } else if (const auto* disconnection = message.As<api::BattlePlayerDisconnectionEvent>()) {
        OnPresenceChanged(*disconnection);
    } else {
        return false;
    }
    return true;
}

void BattleRoomClient::OnInitialization(const api::BattleInitializationEvent& event) {
    if (log_.IsInfoEnabled()) {
        std::string opponents;
        if (event.Opponents) {
            for (const auto& opponent : *event.Opponents) opponents += "\r\n" + TextOf(opponent);
        }
        log_.InfoFormat("BattleInitializationEvent event received. Opponents:{0}.", opponents);
    }
    MessageBroker::Tactical.Publish(event);
    // A repeated introduction is still published, but `Opponents` goes on answering from the
    // first.
    if (!initialization_) initialization_ = event;
}

void BattleRoomClient::OnHeartbeat(const api::BattleHeartbeatEvent& event) {
    MessageBroker::Tactical.Publish(event);
    // Without a world there is nothing to compare, and an equal revision means that it is current.
    if (!GameWorld || GameWorld->Revision() == event.WorldRevision) return;
    // A revision that the chain leads on from means that our own commands are still on their way.
    if (!HasUpdateFrom(Dereference(event.WorldRevision))) ReloadWorld(false);
}

void BattleRoomClient::OnResolution(const api::BattleResolutionEvent& event) {
    log_.DebugFormat("{0} event received. WinningTeam: {1}.", "BattleResolutionEvent", event.WinningTeam);
    MessageBroker::Tactical.Publish(event);
    // Every resolution is published, but only the first one settles the promise.
    Resolution.TrySetResult(event);
}

void BattleRoomClient::ReloadWorld(bool force) {
    if (GameWorld) {
        log_.WarnFormat(force ? "Battle GameWorld revision '{0}' is out of sync. Requesting state from server."
                              : "Battle GameWorld revision '{0}' is stale. Requesting actual state from server.",
                        GameWorld->Revision());
    }
    // The warning above reads the world's revision, so it has to come before this.
    if (force) AbandonWorld();
    // With a world at revision "r7", an unforced reload sends "r7" as the last known revision. A
    // forced one, or one without a world, sends none.
    RequestWorldState(force || !GameWorld ? Text() : GameWorld->Revision());
}

// Call this only while there is a world, as its revision is read without a check.
void BattleRoomClient::RequestMissedUpdates() { RequestWorldState(GameWorld->Revision()); }

void BattleRoomClient::RequestWorldState(Text lastKnownRevision) {
    // `IsInitialization` depends on whether a world is held at this moment, not on the revision
    // passed in.
    SendEvent(GameWorldStateRequest{.LastKnownRevision = std::move(lastKnownRevision), .IsInitialization = !GameWorld});
}

void BattleRoomClient::SendGameWorldUpdate(const WorldUpdate& update) {
    SendEvent(GameWorldUpdateRequest{{}, update.Link()});
}

void BattleRoomClient::PublishWorldState() {
    MessageBroker::Tactical.Publish(
        TacticalGameWorldStateEvent{.GameWorld = GameWorld, .CommandProcessor = CommandProcessor});
}

}  // namespace scorvex
