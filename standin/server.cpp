#include "standin/server.h"

#include <malloc.h>

#include "base/guid.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/world/world_formulas.h"
#include "standin/channel_api.h"
#include "standin/rest_api.h"
#include "standin/web/transports.h"

namespace scorvex::standin {
namespace {

/// A spike of traffic leaves its memory with the allocator, which keeps it for the process: what lies free past this
/// is given back, seen to every few seconds.
constexpr std::size_t MostFreeBytesKept = 32 << 20;
constexpr auto GiveBackPeriod = TimeSpan::FromSeconds(10);

void GiveBackFreeMemory() {
    if (mallinfo2().fordblks > MostFreeBytesKept) malloc_trim(0);
}

}  // namespace

/// Each part uses only those above it.
struct Server::Parts {
    explicit Parts(ServerOptions options) : Options(std::move(options)) {
        // What was coming when the process ended is lost.
        std::error_code ignored;
        std::filesystem::remove_all(IncomingFolder(), ignored);
        // What the cut log held cannot be had again, and the database is whole as it was before it: the players
        // keep all but their last moves, which a refusal to start would not give them back.
        if (const auto& lost = Storage.LostLog()) {
            Log.Error(fmt::format(
                "The database's log was cut short while the server was stopped: it holds {} pages of the {} that it "
                "held. What was stored last is lost, and the server goes on with what it held before.",
                lost->Found, lost->Stored));
        }
        Services.Add(*Data);
        Services.Add<ILogManager>(*Options.Logs);
        Battles.Restore();
    }

    const ServerOptions Options;
    ILog& Log = Options.Logs->GetLogger("Server");
    const std::unique_ptr<const scorvex::GameData> Data = ReadGameData(Options.GameData, DataFormat::Json);
    const standin::PromoCodes PromoCodes{Options.PromoCodesFile, *Data};
    ServiceContainer Services;
    standin::Storage Storage{Options.DataFolder};
    standin::Sessions Sessions{Options.Channel};
    standin::Realm Realm{*Data, Services, Storage, Sessions, Log, Options.Cheats};

    standin::Players Players{Realm};
    standin::Battles Battles{Realm, Players};
    standin::Matchmaker Matchmaker{Realm, Players, Battles};
    standin::Tournaments Tournaments{Realm, Players};

    RestApi Rest{Realm, Players, Options};
    ChannelApi Channel{Realm, Players, Battles, Matchmaker, Tournaments, PromoCodes};
    standin::Transports Transports{Sessions, Options.Channel, Log, std::bind_front(&ChannelApi::Receive, &Channel)};
    // A connection holds no more for its peer than its session does, beside the frames that keep it alive.
    WebServer Web{Options.Port,
                  {.Answer = std::bind_front(&Parts::Answer, this),
                   .Place = std::bind_front(&Parts::Place, this),
                   .Upgrade = std::bind_front(&Parts::Upgrade, this)},
                  Options.MostConnections,
                  Options.Channel.MostUnacknowledgedBytes + (1 << 20),
                  Options.MostBytesInFlight};

    Stopwatch SinceGiveBack;

    HttpResponse Answer(const HttpRequest& request) {
        if (request.Method != "POST" || request.Path != "push") return Rest.Answer(request);
        const auto grant = Storage.FindToken(request.Parameter("authToken"));
        return grant ? Transports.Poll(grant->AccountId, request) : HttpResponse{.Status = HttpStatus::Unauthorized};
    }

    /// A report, which may carry the client's logs, goes to a file as it comes; a poll may carry what a WebSocket
    /// message may.
    BodyPlace Place(const HttpRequest& head) const {
        if (head.Method != "POST") return {};
        if (head.Path == "push") return {.MostSize = api::MaxFrameSize};
        if (head.Path != "api/issuereport") return {};
        std::filesystem::create_directories(IncomingFolder());
        return {.MostSize = MaxRequestBodySize, .File = IncomingFolder() / Guid::NewGuid().ToString("N")};
    }

    std::filesystem::path IncomingFolder() const { return Options.DataFolder / "incoming"; }

    FrameListener Upgrade(const HttpRequest& request, std::weak_ptr<IWebSocket> socket) {
        const auto grant = Storage.FindToken(request.Parameter("authToken"));
        return grant && request.Path == "ws/"
                   ? Transports.Listen(grant->AccountId, request.Parameter("authToken"), std::move(socket))
                   : nullptr;
    }
};

Server::Server(const ServerOptions& options) : parts_(std::make_unique<Parts>(options)) {}

Server::~Server() = default;

void Server::Step(TimeSpan longestWait) {
    parts_->Web.Poll(longestWait);
    parts_->Matchmaker.Tick();
    parts_->Battles.Tick();
    parts_->Tournaments.Tick();
    parts_->Sessions.Tick();
    parts_->Players.Tick();
    parts_->Web.Poll();
    parts_->Storage.CheckpointWhenIdle();
    if (parts_->SinceGiveBack.Elapsed() >= GiveBackPeriod) {
        parts_->SinceGiveBack.Restart();
        GiveBackFreeMemory();
    }
}

std::uint16_t Server::Port() const { return parts_->Web.Port(); }

std::string Server::Address() const { return fmt::format("http://127.0.0.1:{}/", Port()); }

std::string Server::WebSocketAddress() const { return fmt::format("ws://127.0.0.1:{}/ws/", Port()); }

const GameData& Server::GameData() const { return *parts_->Data; }

const Traffic& Server::Traffic() const { return parts_->Realm.Traffic; }

api::ServerStatusResponse& Server::Status() { return parts_->Rest.Status; }

std::vector<std::string> Server::AccountIds() const { return parts_->Storage.AccountIds(); }

void Server::SetLockState(const std::string& accountId, const api::AccountLockStateInfo& lockState) {
    parts_->Storage.SetLockState(accountId, lockState);
    if (parts_->Storage.IsLocked(accountId)) parts_->Sessions.CloseAllOf(accountId);
}

void Server::Execute(const std::string& accountId, const Shared<Command>& command) {
    parts_->Players.Get(accountId).Execute(command);
}

std::string Server::WorldRevision(const std::string& accountId) { return parts_->Players.Get(accountId).Revision(); }

}  // namespace scorvex::standin
