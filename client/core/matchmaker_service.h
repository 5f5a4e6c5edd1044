#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/async/promise.h"
#include "shared/server_api/matchmaker_messages.h"
#include "shared/world/service_provider.h"

namespace scorvex {

class CoreService;
class MatchmakerClient;
struct UiServerShutdownMessageEvent;

/// The screens' front to the matchmaker room. Each request waits for the room's client; the answers come on the bus.
/// No search starts once the server has announced a shutdown.
class MatchmakerService final : public engine::Owner, public IServiceProvider {
public:
    explicit MatchmakerService(CoreService& service) : coreService_(service) {}

    void Subscribe();
    void SetMatchmakerClient(Shared<MatchmakerClient> client);

    /// Ends when the request has been sent, with the promise of the match.
    engine::Task<Promise<api::MatchmakerMatchFoundEvent>> FindGame(api::MatchType matchType);
    engine::Task<> SetMatchmakerReady();
    engine::Task<> StopSearchingMatch();
    engine::Task<> AcceptMatchRequest(bool isAccepted, std::vector<std::int32_t> playcardIds, std::int32_t carId);
    engine::Task<> RequestStatus();

    bool GetService(ServiceRequest& request) const override;

    std::string RoomId = "-1";
    bool IsServerInShutdownState = false;
    /// The map and the bot that the next search asks for; the debug menu sets them.
    Text SearchingMissionTemplate;
    Text SearchingBotTemplate;

private:
    engine::Task<> WaitForClient() const;
    void OnUiServerShutdownMessageEvent(const UiServerShutdownMessageEvent& serverMessageEvent);

    CoreService& coreService_;
    Shared<MatchmakerClient> matchmaker_;
};

}  // namespace scorvex
