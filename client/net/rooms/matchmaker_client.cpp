/*
 * Turns the exchange of messages with the matchmaker into two promises, one for a found match and
 * one for a created battle. FindGame and AcceptMatchRequest store a fresh promise and send a
 * request; the answer comes later through Handle, which settles the stored promise and publishes
 * the event on the bus. Being dropped from the queue, or StopSearchingMatch, fails whichever
 * promises are stored. Continuations may run while a promise is being settled, so the members can
 * change in the middle of a method.
 */
#include "client/net/rooms/matchmaker_client.h"

#include "base/log.h"
#include "client/net/bus/message_broker.h"

namespace scorvex {
namespace {

// Both take a copy, since a continuation may start the next search.

void Fail(std::optional<Promise<>> promise, const std::exception_ptr& failure) {
    // Empty when nothing has been asked for yet or the search was stopped. The Try form leaves a
    // promise that is already settled as it is, for instance when a drop follows a found match.
    if (promise) promise->TrySetFailed(failure);
}

template <class T>
void Complete(std::optional<Promise<T>> promise, const T& event) {
    if (promise) promise->TrySetResult(event);
}

}  // namespace

MatchmakerClient::MatchmakerClient(PlayerApi& playerApi) : RoomClient(Id, playerApi, typeid(MatchmakerClient)) {}

Promise<api::MatchmakerMatchFoundEvent> MatchmakerClient::FindGame(api::MatchType matchType, Text missionTemplateId,
                                                                   Text botTemplateId) {
    // Stored before the request goes out, so that Handle finds it whenever the answer comes.
    findGamePromise_.emplace();
    SendEvent(api::FindMatchRequest{.Type = matchType,
                                    .MissionTemplateId = std::move(missionTemplateId),
                                    .BotTemplateId = std::move(botTemplateId)});
    return *findGamePromise_;
}

Promise<api::MatchmakerBattleIsCreatedEvent> MatchmakerClient::AcceptMatchRequest(bool isAccepted,
                                                                                  SharedList<std::int32_t> playcardIds,
                                                                                  std::int32_t carId) {
    acceptMatchPromise_.emplace();
    SendEvent(api::AcceptMatchRequest{.IsAccepted = isAccepted, .PlaycardIds = std::move(playcardIds), .CarId = carId});
    return *acceptMatchPromise_;
}

void MatchmakerClient::SetReady(bool isReady) { SendEvent(api::SetReadyRequest{.IsReady = isReady}); }

void MatchmakerClient::RequestStatus() { SendEvent(api::GetMatchingStatusRequest()); }

void MatchmakerClient::StopSearchingMatch() {
    // A continuation may drop the last outside reference to the room, and the lines below still
    // use it.
    const auto self = weak_from_this().lock();
    const auto failure = std::make_exception_ptr(InvalidOperationException("Stopped by player."));
    // Moved out of the member before it fails, so a drop event that arrives after the stop finds
    // no old promise here.
    Fail(std::exchange(acceptMatchPromise_, std::nullopt), failure);
    Fail(std::exchange(findGamePromise_, std::nullopt), failure);
    SendEvent(api::StopSearchingMatchRequest());
}

void MatchmakerClient::EmitEvent(const AnyOf<IEvent>& eventToEmit) { MessageBroker::Matchmaker.Publish(eventToEmit); }

bool MatchmakerClient::Handle(const AnyRecord& message) {
    const auto publish = [&] { EmitEvent(AnyOf<IEvent>(message)); };
    if (const auto* found = message.As<api::MatchmakerMatchFoundEvent>()) {
        log_.DebugFormat("MatchmakerMatchFoundEvent event received. {0}.", message);
        // Listeners on the bus hear of the match before the promise is settled; for a drop, below,
        // the promises fail first.
        publish();
        Complete(findGamePromise_, *found);
    } else if (message.Is<api::MatchmakerDroppedFromQueueEvent>()) {
        log_.DebugFormat("MatchmakerDroppedFromQueueEvent event received.  {0}.", message);
        const auto failure = std::make_exception_ptr(
            InvalidOperationException(Format("User has been dropped from matchmaking. {0}.", message)));
        Fail(findGamePromise_, failure);
        Fail(acceptMatchPromise_, failure);
        publish();
    } else if (message.Is<api::MatchmakerStatusEvent>()) {
        log_.DebugFormat("MatchmakerStatusEvent event received. {0}", message);
        publish();
    } else if (const auto* created = message.As<api::MatchmakerBattleIsCreatedEvent>()) {
        log_.DebugFormat("MatchmakerBattleIsCreatedEvent event received. {0}.", message);
        publish();
        Complete(acceptMatchPromise_, *created);
    } else {
        return false;
    }
    return true;
}

}  // namespace scorvex
