/*
 * Passes the screens' requests on to the matchmaker client, suspending each until
 * SetMatchmakerClient has supplied one. A shutdown announcement from the UI bus sets a flag that
 * holds back new searches, readiness and match answers, while stopping a search and asking for the
 * status stay possible. Subscribe has to be called for the announcements to arrive.
 */
#include "client/core/matchmaker_service.h"

#include "client/core/core_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/ui_events.h"
#include "client/net/rooms/matchmaker_client.h"
#include "engine/tasks/waits.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"

namespace scorvex {

void MatchmakerService::Subscribe() {
    MessageBroker::Ui.Receive<UiServerShutdownMessageEvent>().Subscribe(
        *this, [this](const auto& event) { OnUiServerShutdownMessageEvent(event); });
}

// The client must not be null, as it is used at once. Storing it also ends the waits of requests
// made earlier.
void MatchmakerService::SetMatchmakerClient(Shared<MatchmakerClient> client) {
    matchmaker_ = std::move(client);
    matchmaker_->RequestStatus();
    RoomId = matchmaker_->RoomId;
}

engine::Task<> MatchmakerService::WaitForClient() const {
    co_await engine::WaitUntil([this] { return matchmaker_ != nullptr; });
}

engine::Task<Promise<api::MatchmakerMatchFoundEvent>> MatchmakerService::FindGame(api::MatchType matchType) {
    if (IsServerInShutdownState) {
        // The refusal travels in the promise, so the task itself ends normally and the caller
        // meets the error where it waits for the match.
        co_return Promise<api::MatchmakerMatchFoundEvent>::FromError(
            std::make_exception_ptr(InvalidOperationException("Server is in shutdown state now")));
    }
    co_await engine::WaitUntil([this] { return coreService_.ConnectionService.IsSynced(); });
    co_await WaitForClient();
    co_return matchmaker_->FindGame(matchType, SearchingMissionTemplate, SearchingBotTemplate).LogErrors();
}

engine::Task<> MatchmakerService::SetMatchmakerReady() {
    if (IsServerInShutdownState) co_return;
    co_await WaitForClient();
    matchmaker_->SetReady(true);
    SearchingMissionTemplate.reset();
    SearchingBotTemplate.reset();
}

engine::Task<> MatchmakerService::StopSearchingMatch() {
    co_await WaitForClient();
    matchmaker_->StopSearchingMatch();
}

engine::Task<> MatchmakerService::AcceptMatchRequest(bool isAccepted, std::vector<std::int32_t> playcardIds,
                                                     std::int32_t carId) {
    co_await WaitForClient();
    // Read after the wait, so a shutdown announced in the meantime still holds the answer back.
    if (!IsServerInShutdownState) matchmaker_->AcceptMatchRequest(isAccepted, std::move(playcardIds), carId);
}

engine::Task<> MatchmakerService::RequestStatus() {
    co_await WaitForClient();
    matchmaker_->RequestStatus();
}

bool MatchmakerService::GetService(ServiceRequest& request) const { return coreService_.GetService(request); }

void MatchmakerService::OnUiServerShutdownMessageEvent(const UiServerShutdownMessageEvent& serverMessageEvent) {
    // A message can be read late from the feed, so the countdown is set against its age: five
    // minutes announced at 12:00 still count at 12:02, but not at 12:06.
    const auto age = (coreService_.ConnectionService.ServerTime - serverMessageEvent.messageServerTime).Duration();
    IsServerInShutdownState = serverMessageEvent.countDown > age;
    if (coreService_.UiService.IsBattleUiState()) return;

    const auto& gameData = coreService_.GameData();
    const auto& message = OrEmpty(serverMessageEvent.message);
    // The message may be the key of a localized string; if none is found, it is shown as it
    // stands.
    const auto* translation = gameData.FindLocalizationString(message);
    coreService_.UiService.Layer.ShowNotification(gameData.LocalizationStrings().ServerMessagePopUpTitle(),
                                                  translation ? translation->Text.Value() : message);
}

}  // namespace scorvex
