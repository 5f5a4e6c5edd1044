#pragma once

#include <gmock/gmock.h>

#include "client/net/rest/server_api.h"
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/matchmaker_client.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "shared/data/game_data.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/rsa_keys.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "standin/server.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/base/recording_log.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {

/// The economy's small game, with pistols that reach across the map and kill with one shot.
const std::string& SmallGameJson();
/// The same, where the seasons open to a gang of level 5, one above a new account's, and the first league gives nothing
/// on entry.
const std::string& LateSeasonsGameJson();
/// The same with one tournament, which runs when the clock starts.
const std::string& TournamentGameJson();
/// The same tournament, for gang levels 6 and 7 and from 10 on.
const std::string& LevelledTournamentGameJson();

struct Addresses final : IServerSettings {
    std::string Http;
    std::string WebSocket;

    void PointAt(std::uint16_t port);
    std::string GetServerAddressOrDefault() const override { return Http; }
    std::string GetServerWebSocketAddressOrDefault() const override { return WebSocket; }
};

/// One player's device, made of the client's own session and rooms.
struct Device {
    std::shared_ptr<Addresses> Settings = std::make_shared<Addresses>();
    RsaKeyPair Keys = RsaKeyPair::Generate();
    std::string KeyId;
    std::shared_ptr<ServerApi> Rest;
    Shared<PlayerApi> Session;
    Shared<PlayerRoomClient> City;
    Shared<MatchmakerClient> Matchmaker;
    Shared<BattleRoomClient> Battle;

    StrategyHelpers& Helpers() const { return City->GameWorld->Strategy(); }
    std::int32_t Quantity(std::string_view templateId) const { return Helpers().Items.GetQuantity(templateId); }
    std::vector<std::int32_t> Squad() const;
    std::int32_t Car() const;

    TacticalHelpers& Field() const { return Battle->GameWorld->Tactical(); }
    TeamId Team() const;
    bool HasTurn() const;
    std::vector<std::int32_t> LivingPlaycards(TeamId team) const;
};

/// A server and its clients in one process, over real sockets, under a manual clock.
class StandinFixture : public testing::Test {
protected:
    StandinFixture();
    ~StandinFixture() override;

    /// Starts the server by `options_`; a second call is a crash and a restart on the same port.
    void StartServer();
    void UseGameData(const std::string& json);

    void Step();
    void StepUntil(const std::function<bool()>& condition);
    void Pass(TimeSpan span);

    template <class T>
    T Await(const Promise<T>& promise) {
        StepUntil([&] { return promise.IsCompleted(); });
        return promise.GetResult();
    }
    /// The message of the promise's failure; empty after success.
    std::string FailureIn(const Promise<>& promise);

    /// A device that knows the server and has no account yet.
    Device& NewDevice(std::uint16_t port);
    void Register(Device& device);
    /// Starts over, as the client does after a restart.
    void LogIn(Device& device);
    void EnterCity(Device& device);
    /// A registered device with its world loaded.
    Device& NewPlayer();
    /// Waits until both ends of the player's world stand at one revision.
    void Sync(Device& device);

    /// A request written by hand, from an address of the loopback network such as 0x7f000002; the body of the answer.
    std::string Ask(std::string_view request, std::uint32_t from = 0x7f000001);
    /// Registers an account as a peer may, under a new key id for a key that may serve many.
    api::ApiResponse<api::AuthenticateResponse> RegisterAs(const std::string& publicKey,
                                                           std::uint32_t from = 0x7f000001);

    void Search(Device& device);
    void AcceptMatch(Device& device);
    void EnterBattle(Device& device);
    /// Tells the server that the battle is loaded, and waits for its start.
    void Begin(std::initializer_list<Device*> devices);

    std::vector<std::string> ServerErrors() const { return serverLog_.Messages(LogSeverity::Error); }

    ManualClock clock_;
    TestEngine engine_;
    ScratchFolder folder_;
    RecordingLog serverLog_;
    standin::ServerOptions options_;
    std::unique_ptr<standin::Server> server_;
    TimeSpan frameTime_ = TimeSpan::FromMilliseconds(20);
    std::function<void()> eachFrame_;
    std::unique_ptr<GameData> gameData_;

    /// What the clients' worlds are loaded with.
    ServiceContainer services_;

private:
    std::vector<std::string> tokens_;
    std::deque<Device> devices_;
};

}  // namespace scorvex::test
