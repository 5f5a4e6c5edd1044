/*
 * Drives the server, the simulated clock, the client engine and every device from one loop, so
 * that tests can play whole sessions in one process. Waiting goes through StepUntil, which repeats
 * Step until a condition holds; a plain blocking wait would stop the server as well. Game data is
 * compiled from small YAML texts and given to both sides, so it must be chosen before the server
 * starts. Tokens handed out along the way are collected, and the destructor looks for them in the
 * logs and the database.
 */
#include "tests/standin/standin_fixture.h"

#include <chrono>
#include <fstream>

#include <poll.h>

#include "base/encoding.h"
#include "base/guid.h"
#include "base/wire.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "shared/ai/referee.h"
#include "shared/data/format/data_format.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "shared/world/world_formulas.h"
#include "tests/shared/commands/strategy/economy_game.h"
#include "tests/standin/loopback_socket.h"
#include "tests/support/data/game_data_fixture.h"

namespace scorvex::test {
namespace {

// Makes a YAML list entry of an id: SCORVEX_ID(Foo) gives "  - {Id: Foo}" and a line break. The
// file included inside the initializer below thus becomes adjacent literals, which the language
// joins into one string.
#define SCORVEX_ID(id) "  - {Id: " #id "}\n"
constexpr const char* KnownAbilities = "AbilityTemplate:\n"
#include "shared/data/accessors/ability_ids.def"
    ;

// The anchors hold what the weapons and fighters share, and each entry merges one and adds its own
// Id. The attack has a success chance of 1 and an effect of -1000 on fighters with 100 hit points,
// which keeps battles short.
constexpr const char* Gunplay = R"(
Global: {StartingItems: [1000000 Money, 100 RealMoney]}
AbilityTemplate:
  - Id: RangedAttack
    Type: Targeted
    ChanceOfSuccess: 1
    UseCost: 1
    TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)
    UseZoneLayer: Attack
    InheritZones: RangedWeapon
    Effects:
      - {Subject: Target, Attribute: HitPoints, ApplicationTime: Instant, ApplicationMethod: Addition, Value: -1000}
Anchors:
  - &pistol {Type: Pistol, DamageHitPoints: 100, AttackCost: 1, Accuracy: 10, MaximalAttackRange: 30, MagazineSize: 99,
             GrantedAbilities: RangedAttack}
  - &fighter {HitPoints: 100, Speed: 4, WeaponSpecialization: Pistol}
WeaponTemplate:
  - {<<: *pistol, Id: Revolver}
  - {<<: *pistol, Id: Derringer}
  - {<<: *pistol, Id: Bat}
  - {<<: *pistol, Id: Knife}
  - {<<: *pistol, Id: Luger}
PlaycardTemplate:
  - {<<: *fighter, Id: Ivan}
  - {<<: *fighter, Id: Thug}
  - {<<: *fighter, Id: Brawler}
  - {<<: *fighter, Id: Moth}
WeaponLevelTemplate: [{Id: 1, DamageMultiplierBonusPerLevel: 1}]
BattleSettings:
  AttackAbilities: RangedAttack
  FirstTurnSpeedMultiplier: 1
  TurnTime: 20s
  SkippedTurnsBeforeReducedTimer: 1
  DisconnectedTurnTime: 5s
  SkippedTurnsBeforeSurrender: 2
  ScoreGainFormulaPvP: 110
  ScoreLossFormulaPvP: -10
CampaignMission:
  - {Id: TutorialMission1, EnemiesMax: 2, EnemiesLevel: 1, Enemies: [{Playcard: Thug, RangedWeapon: Bat, RollChance: 1, Quantity: 2}]}
)";

// A square of 20 by 20 open cells. The rows are indented by six spaces because they belong to the
// block under `Grid`, which itself stands at four.
std::string OpenYard() {
    constexpr int size = 20;
    std::string yaml = "Location:\n  - Id: Yard\n    Grid: |\n";
    for (int row = 0; row < size; ++row) yaml += "      " + std::string(size, '.') + "\n";
    return yaml;
}

}  // namespace

// Compiled at the first call and then shared by every test in the process, so the reference stays
// good.
const std::string& SmallGameJson() {
    static const auto json =
        CompileGameData({EconomyGame, KnownAbilities, Gunplay, OpenYard()}, {.FormulaTypes = &WorldFormulaTypes()});
    return json;
}

const std::string& LateSeasonsGameJson() {
    static const auto json = CompileGameData(
        {EconomyGame, KnownAbilities, Gunplay, OpenYard(),
         "SeasonSettings: {Id: 0, RequiredGangLevel: 5}\nLeague: [{Id: Bronze, FirstEntryRewards: []}]"},
        {.FormulaTypes = &WorldFormulaTypes()});
    return json;
}

namespace {

/// Game phases of a day with halts of two hours, from the midnight before the fixture's clock starts.
std::string CupGameJson(std::string_view gangLevelRanges) {
    // Doubled braces come out of the formatting as single ones; only the pair after
    // GangLevelRanges is filled in, with YAML text such as "[]".
    const auto cup = fmt::format(R"(
Tournament:
  - Id: Cup
    Name: Cup
    IsPublished: true
    StartDate: 2026-01-15
    EndDate: 2026-01-17
    GamePhasePeriod: 1d
    HaltPhasePeriod: 2h
    ShopOpenDate: 2026-01-15
    ShopCloseDate: 2026-01-18
    RewardExpirationAdditionalTime: 7d
    GangLevelRanges: {}
    Rewards: [{{RankMin: 1, RankMax: 1, Items: [100 TournamentMoney]}}, {{RankMin: 2, RankMax: 2, Items: [40 TournamentMoney]}}]
)",
                                 gangLevelRanges);
    return CompileGameData({EconomyGame, KnownAbilities, Gunplay, OpenYard(), cup},
                           {.FormulaTypes = &WorldFormulaTypes()});
}

}  // namespace

const std::string& TournamentGameJson() {
    static const auto json = CupGameJson("[]");
    return json;
}

// Levels 8 and 9 fall between the ranges and levels below 6 before them, while the second range
// has no upper end.
const std::string& LevelledTournamentGameJson() {
    static const auto json = CupGameJson("[{Id: 1, LevelMin: 6, LevelMax: 7}, {Id: 2, LevelMin: 10}]");
    return json;
}

void Addresses::PointAt(std::uint16_t port) {
    Http = fmt::format("http://127.0.0.1:{}/", port);
    WebSocket = fmt::format("ws://127.0.0.1:{}/ws/", port);
}

std::vector<std::int32_t> Device::Squad() const {
    std::vector<std::int32_t> ids;
    for (const auto& item : Helpers().Items.ListPlaycards(PlaycardsFilter::IsInSquad))
        ids.push_back(Helpers().Items.GetItem(item).Id);
    return ids;
}

std::int32_t Device::Car() const { return Helpers().Items.GetItem(Helpers().Items.ListCars().First()).Id; }

// The list of opponents includes this device's own account. If that comes first, entry 0 is taken,
// otherwise entry 1, so this suits battles between two sides.
TeamId Device::Team() const {
    const auto opponents = Battle->Opponents();
    return opponents->at(opponents->front().AccountId == Session->AccountId ? 0 : 1).Team;
}

bool Device::HasTurn() const { return Referee::TeamOnTurn(Field()) == Team(); }

std::vector<std::int32_t> Device::LivingPlaycards(TeamId team) const {
    std::vector<std::int32_t> ids;
    for (const auto& playcard : Field().Playcards.List(team)) {
        if (playcard.IsAlive()) ids.push_back(playcard.Id());
    }
    return ids;
}

// The paths in options_ are built from folder_, which must therefore be declared before it in the
// class.
StandinFixture::StandinFixture()
    : options_{.DataFolder = folder_ / "data", .PromoCodesFile = folder_ / "promo_codes.yaml", .Logs = &serverLog_} {
    MemoryLogs::StartRun({});
    MainThreadContext::GetOrCreate();
    std::ofstream(options_.PromoCodesFile) << "Hello: {WeaponParts: 7}\n";
    serverLog_.Threshold = LogSeverity::Warn;
    services_.Add<ILogManager>(NullLogManager());
    UseGameData(SmallGameJson());
}

// The devices go first, two engine steps let their closing work run, and then the server goes, so
// that the database is read only after its user has gone.
StandinFixture::~StandinFixture() {
    devices_.clear();
    engine_.Step(2);
    server_.reset();

    auto traces = MemoryLogs::Contents() + Join("\n", serverLog_.Lines, &RecordingLog::Line::Message);
    // Prints at most the last 4000 characters: of 10000 it starts at 6000, of 1000 at 0. This
    // comes before the database is appended, which keeps binary data out of the output.
    if (HasFailure()) fmt::print("{}\n", traces.substr(traces.size() - std::min<std::size_t>(traces.size(), 4000)));
    std::ifstream database(options_.DataFolder / "standin.sqlite", std::ios::binary);
    traces.append(std::istreambuf_iterator<char>(database), {});
    for (const auto& token : tokens_) {
        // A token could turn up as it was issued, escaped as in an address, or as the raw bytes
        // behind its Base64.
        for (const auto& form : {token, EscapeUriData(token), std::string(ByteView(FromBase64(token)).AsText())}) {
            EXPECT_FALSE(Contains(traces, form)) << "A token is in a log or in the database.";
        }
    }
    MemoryLogs::StartRun({});
}

// The text goes to the server through options_ and the parsed form to the clients, so both sides
// play by the same data. Call it before StartServer.
void StandinFixture::UseGameData(const std::string& json) {
    options_.GameData = json;
    gameData_ = ReadGameData(json, DataFormat::Json);
    services_.Add(std::as_const(*gameData_));
}

void StandinFixture::StartServer() {
    // The old server must be gone before the new one opens the same data folder and port.
    server_.reset();
    server_ = std::make_unique<standin::Server>(options_);
    // Keeping the port makes a restart ask for the same one, so addresses already given to devices
    // still hold.
    options_.Port = server_->Port();
}

// One frame: the server, the test's own hook, the clock, the engine, and last the worlds of the
// devices. The clock moves by frameTime_ however long the frame really took, so 1000 frames of 100
// ms make 100 simulated seconds.
void StandinFixture::Step() {
    // The client's sockets have a thread of their own, which the clock must not leave too far behind.
    if (server_) {
        server_->Step(TimeSpan::FromMilliseconds(1));
    } else {
        // With no server in this process, polling no descriptors simply sleeps for a millisecond,
        // which gives a separate program time to work.
        poll(nullptr, 0, 1);
    }
    if (eachFrame_) eachFrame_();
    clock_.Advance(frameTime_);
    engine_.Step();
    for (auto& device : devices_) {
        // A device may have joined a room whose world is not loaded yet, hence both checks.
        if (device.City && device.City->GameWorld) device.City->GameWorld->World.Update();
        if (device.Battle && device.Battle->GameWorld) device.Battle->GameWorld->World.Update();
    }
}

// The condition is tested before the first step, so one that already holds costs no frame. The
// limit is in real time, since the simulated clock may run far faster.
void StandinFixture::StepUntil(const std::function<bool()>& condition) {
    // Only a guard against a hang: a whole bot battle under the sanitizers on a busy machine may take a minute.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) throw TimeoutException("It never happened.");
        Step();
    }
}

// Ends on the first frame at or past the span: 250 ms with frames of 100 ms takes three steps.
void StandinFixture::Pass(TimeSpan span) {
    const Stopwatch watch;
    StepUntil([&] { return watch.Elapsed() >= span; });
}

// Waits for the promise either way; an empty answer means that it succeeded.
std::string StandinFixture::FailureIn(const Promise<>& promise) {
    StepUntil([&] { return promise.IsCompleted(); });
    return FailureMessage(promise.UnwrappedError());
}

// Gives a device with keys and addresses but no account; Register comes next. Callers hold on to
// the reference, so devices_ must be a container that leaves its elements in place as it grows.
Device& StandinFixture::NewDevice(std::uint16_t port) {
    auto& device = devices_.emplace_back(Device{.KeyId = Guid::NewGuid().ToString()});
    device.Settings->PointAt(port);
    device.Rest = std::make_shared<ServerApi>(device.Settings);
    return device;
}

void StandinFixture::Register(Device& device) {
    device.Session = Await(device.Rest->Register(device.Keys.PublicKey, device.KeyId, nullptr));
    tokens_.push_back(device.Session->AuthToken);
}

// Signs in to the same account with the key pair from Register, over a fresh ServerApi. The old
// session is disposed of first, and EnterCity replaces the city, so what a test reads afterwards
// came from the server.
void StandinFixture::LogIn(Device& device) {
    if (device.Session) device.Session->Dispose();
    device.Rest = std::make_shared<ServerApi>(device.Settings);
    device.Session = Await(device.Rest->RsaAuthenticate(device.KeyId, device.Keys.PrivateKey));
    tokens_.push_back(device.Session->AuthToken);
    EnterCity(device);
}

void StandinFixture::EnterCity(Device& device) {
    device.City = Await(device.Session->JoinPlayerRoomAsync(*gameData_));
    // A failed assertion leaves only this function: the caller goes on, with no new matchmaker
    // joined.
    ASSERT_EQ(FailureIn(device.City->LoadWorld(services_)), "");
    device.Matchmaker = Await(device.Session->JoinMatchmakerAsync());
}

Device& StandinFixture::NewPlayer() {
    if (!server_) StartServer();
    auto& device = NewDevice(server_->Port());
    Register(device);
    EnterCity(device);
    return device;
}

// Waits until the client calls itself up to date and its revision equals the server's. It asks
// server_ directly, so it needs the server in this process.
void StandinFixture::Sync(Device& device) {
    StepUntil([&] {
        return device.City->GetSyncState() == SyncState::Actual &&
               device.City->GameWorld->Revision() == server_->WorldRevision(device.Session->AccountId);
    });
}

// Sends a request as raw text from a chosen loopback address and returns the body alone. Step runs
// between reads, as the server can answer only when this loop drives it.
std::string StandinFixture::Ask(std::string_view request, std::uint32_t from) {
    const auto socket = LoopbackSocket::ConnectFrom(server_->Port(), from);
    socket.Send(request);
    std::string answer;
    for (;;) {
        const bool isOpen = socket.Receive(answer);
        const auto end = answer.find("\r\n\r\n");
        if (end != answer.npos) {
            const auto headers = answer.substr(0, end);
            const auto at = ToLower(headers).find("content-length:");
            // The 15 is the length of "content-length:"; without that header the body counts as
            // empty. If the headers end at 100 and the size is 20, the body starts at 104 and is
            // whole at 124 bytes.
            const auto size = at == headers.npos ? 0 : std::stoul(headers.substr(at + 15));
            if (answer.size() >= end + 4 + size) return answer.substr(end + 4, size);
        }
        // Checked after the parsing, so an answer that arrives together with the closing of the
        // connection still counts.
        if (!isOpen) throw IOException("The server has closed the connection before it answered.");
        Step();
    }
}

// Registers without a client or device, under a new key id at each call, so one public key can be
// tried repeatedly. A refusal is returned like a success; only a result adds a token for the
// destructor to look for.
api::ApiResponse<api::AuthenticateResponse> StandinFixture::RegisterAs(const std::string& publicKey,
                                                                       std::uint32_t from) {
    const auto answer = Ask(fmt::format("PUT /api/account?keyId={}&rsaPublicKey={} HTTP/1.1\r\nHost: x\r\n"
                                        "Content-Length: 0\r\n\r\n",
                                        Guid::NewGuid().ToString("N"), EscapeUriData(publicKey)),
                            from);
    auto reply = FromMessagePack<api::ApiResponse<api::AuthenticateResponse>>(answer);
    if (reply.Result) tokens_.push_back(OrEmpty(reply.Result->AuthToken));
    return reply;
}

void StandinFixture::Search(Device& device) { Await(device.Matchmaker->FindGame(api::MatchType::TwoPlayers)); }

void StandinFixture::AcceptMatch(Device& device) {
    Await(device.Matchmaker->AcceptMatchRequest(true, device.Squad(), device.Car()));
}

// Needs a city already entered, since the room's id is asked for there.
void StandinFixture::EnterBattle(Device& device) {
    const auto roomId = Await(device.City->RequestBattleRoom()).BattleRoomId;
    device.Battle = Await(device.Session->JoinBattleRoomAsync(roomId, *gameData_));
    ASSERT_EQ(FailureIn(device.Battle->LoadWorld(services_)), "");
}

void StandinFixture::Begin(std::initializer_list<Device*> devices) {
    for (auto* device : devices) {
        EnterBattle(*device);
        device->Matchmaker->SetReady(true);
    }
    // Waits in a loop of its own: inside the first one, the wait for a round would hold up devices
    // that have not yet entered or said that they are ready.
    for (auto* device : devices) StepUntil([&] { return device->Field().Grid.GetMission().Round > 0; });
}

}  // namespace scorvex::test
