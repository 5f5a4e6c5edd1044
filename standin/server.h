#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/web_api_messages.h"
#include "standin/web/allowances.h"
#include "standin/web/channel_limits.h"

namespace scorvex {
class Command;
class GameData;
}  // namespace scorvex

namespace scorvex::standin {

struct Traffic;

struct ServerOptions {
    /// On the loopback interface; 0 picks a free one.
    std::uint16_t Port = 0;
    /// Holds the database and the issue reports. It is made when missing.
    std::filesystem::path DataFolder;
    /// The game-data document, in JSON.
    std::string GameData;
    /// YAML that maps each code to its items, as content/promo_codes.yaml does. Empty for none.
    std::filesystem::path PromoCodesFile;
    /// What is served below `ContentAddress`. Empty for nothing.
    std::filesystem::path DeliveryFolder;
    bool Cheats = false;
    ILogManager* Logs = &NullLogManager();
    /// What the channels of a peer may cost.
    ChannelLimits Channel;
    /// Below the descriptors that a process has by default. Past it, connections make way for new ones: those that
    /// have sent nothing first, and a signed-in channel that has carried messages last.
    std::size_t MostConnections = 256;
    /// What all connections may hold together of the request bodies and WebSocket messages that are still coming. Past
    /// it, the connections whose messages have been coming the longest are closed.
    std::size_t MostBytesInFlight = 64 << 20;
    /// A rating answer holds the top of its league, at most this many rows of 256 bytes or so.
    std::size_t MostRatingRows = 1000;
    /// How many accounts may be registered from one address, and from all of them together. Accounts are free, and
    /// each that enters its city costs memory while it plays and disk for good.
    Rate RegistrationsOfAddress{.PerSecond = 1.0 / 30, .Burst = 20};
    Rate RegistrationsOfAll{.PerSecond = 0.5, .Burst = 200};
    /// Past an allowance, a registration takes the place of the oldest of the last so many accounts, of the same
    /// address or of any, that has never entered its city.
    std::size_t UnplayedAccountsReplaced = 16384;
    /// What the answers to the plain HTTP requests of one address may cost, as the bytes made for them, each of which
    /// counts `RestRequestCost` besides. Files and the game data are only counted as requests, since they are not made
    /// for the request.
    Rate RestBytesOfAddress{.PerSecond = 2 << 20, .Burst = 8 << 20};
    std::size_t RestRequestCost = 4 << 10;
    /// A peer may take any address of the loopback network, so the addresses that have asked of late share this many
    /// bytes a second between them.
    double RestBytesPerSecondOfAll = 8 << 20;
};

/// The local stand-in for the game server. It has no thread of its own: everything happens inside `Step`, by the
/// game's clock. Destroying it is as abrupt as a crash, and a new one on the same folder and port carries on.
///
/// Beside the game's protocol it has one call of its own, by which a local store has a purchase granted:
///
///     POST api/store/purchase?productId=...&transactionId=...        with the session's token in "X-Auth-Token"
///
/// The reply is an `ApiResponse<SuccessResponse>`. `Success` is false for a transaction that was granted before.
class Server {
public:
    /// Throws when the port or the data folder is taken, or the content is faulty.
    explicit Server(const ServerOptions& options);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    /// Does all that is due. It waits for the network first, for at most `longestWait` of real time.
    void Step(TimeSpan longestWait = {});

    std::uint16_t Port() const;
    /// Such as "http://127.0.0.1:4000/".
    std::string Address() const;
    std::string WebSocketAddress() const;
    /// The content-delivery address.
    std::string ContentAddress() const { return Address() + "cdn/"; }

    const scorvex::GameData& GameData() const;
    /// What clients are told, free to be changed. Nobody can log in unless its `Mode` is `Running`.
    api::ServerStatusResponse& Status();

    /// The oldest first.
    std::vector<std::string> AccountIds() const;
    /// Any status but `None` closes the account's sessions, and lets new ones only read the account.
    void SetLockState(const std::string& accountId, const api::AccountLockStateInfo& lockState);
    /// Runs a command on an account's world as the server's own. A failure changes nothing.
    void Execute(const std::string& accountId, const Shared<Command>& command);
    std::string WorldRevision(const std::string& accountId);
    /// What clients have asked of it since it started.
    const standin::Traffic& Traffic() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace scorvex::standin
