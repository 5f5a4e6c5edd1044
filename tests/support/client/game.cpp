#include "tests/support/client/game.h"

#include <fstream>

#include "base/failures.h"
#include "client/app/application.h"
#include "client/core/game_instance.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/sockets/network_thread.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "engine/ui/screen.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/world/game_world.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {
namespace {

constexpr double FrameSeconds = 1.0 / Game::FramesPerSecond;

}  // namespace

// The base is built before the members of this class, so it may only store this callback, not run
// it yet. It runs single frames, which keeps presses independent of `WaitPace`.
Game::Game() : UiDriver([this] { Frame(); }) {
    // Errors come from two process-wide hooks, the engine's log and the game's own, and both land
    // in `errors_`. The listener that was there before is kept for the destructor to put back.
    displacedListener_ = engine::SetLogListener([this](auto message, auto context, engine::LogKind kind) {
        if (kind >= engine::LogKind::Error) errors_.push_back(fmt::format("{}: {}", context, message));
    });
    GameLogManager::Default().OnErrorCallback = [this](std::string_view message) { errors_.emplace_back(message); };

    ServerOptions = {.DataFolder = folder_ / "server",
                     .GameData = engine::ReadFile(BuildPath("shipped/gamedata.gdjs")),
                     .PromoCodesFile = SourcePath("content/promo_codes.yaml"),
                     .DeliveryFolder = BuildPath("shipped")};
    StartServer();
}

// The client goes first, then the server, then what the network thread still holds. The hooks
// capture `this`, so they are removed here, and only after the teardown, whose errors can still be
// recorded.
Game::~Game() {
    engine_.reset();
    server_.reset();
    sockets::DrainNetworkThread();
    GameLogManager::Default().OnErrorCallback = nullptr;
    GameLogManager::Default().SetLogLevelsString(GameLogManager::DefaultLogLevels());
    engine::SetLogListener(displacedListener_);
}

void Game::StartServer() {
    // A server that still runs must be stopped before this: the new one is built before the
    // assignment destroys the old one, and from the second start on both would use the same port.
    server_ = std::make_unique<standin::Server>(ServerOptions);
    // Writing the port back makes later starts reuse it, so the address stays the same across
    // `Keep` and `StartFrom`.
    ServerOptions.Port = server_->Port();
}

std::filesystem::path Game::KeptFolder(std::string_view name) { return BuildPath("kept/" + std::string(name)); }

void Game::Keep(std::string_view name) {
    if (engine_) throw InvalidOperationException("The client must quit before its state is kept.");
    StopServer();
    const std::filesystem::path kept = KeptFolder(name);
    // Files of an earlier state under this name would otherwise mix with the new copy.
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    for (const char* side : {"client", "server"}) {
        // A side that has stored nothing has no folder, such as a client that was never launched.
        if (std::filesystem::exists(folder_ / side))
            std::filesystem::copy(folder_ / side, kept / side, std::filesystem::copy_options::recursive);
    }
    // What both sides stored is dated by the game's clock, which must not go back when a road goes on from here.
    std::ofstream(kept / "clock.txt") << Clock.UtcNow().Ticks << "\n";
    StartServer();
}

void Game::StartFrom(const std::filesystem::path& kept) {
    if (engine_) throw InvalidOperationException("The client must not run while a kept state is taken up.");
    // Only the server's part is required; without a client's part the next launch starts with an
    // empty folder. Both checks come before the server is stopped, so a refused call changes
    // nothing.
    if (!std::filesystem::is_directory(kept / "server")) {
        throw InvalidOperationException(
            fmt::format("No state is kept in {}: the road that keeps it runs first.", kept.string()));
    }
    StopServer();
    for (const char* side : {"client", "server"}) {
        std::filesystem::remove_all(folder_ / side);
        if (!std::filesystem::exists(kept / side)) continue;
        std::filesystem::copy(kept / side, folder_ / side, std::filesystem::copy_options::recursive);
        // A state that the checkout holds may be read-only there; its copy is written to as the game goes on.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / side)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
    }
    // Stays 0 when there is no clock file, and the clock is then left alone.
    std::int64_t ticks = 0;
    std::ifstream(kept / "clock.txt") >> ticks;
    // The clock only moves forward: kept at 500 ticks with the clock at 300, it advances by 200;
    // kept at 300 with the clock at 500, it stays. This precedes the server's start, which so
    // begins at the right time.
    if (ticks > Clock.UtcNow().Ticks) Clock.Advance(TimeSpan::FromTicks(ticks - Clock.UtcNow().Ticks));
    StartServer();
}

void Game::Launch(const LaunchOptions& options) {
    if (engine_) throw InvalidOperationException("The client is running already.");
    setenv("LANGUAGE", options.Language.c_str(), true);
    MemoryLogs::StartRun({});

    engine_ = std::make_unique<engine::Engine>();
    auto& device = engine_->AddService<engine::Device>(engine::DeviceFolders::In(DataFolder()));
    // Records the command and reports success, so the client goes on as if the program had
    // started.
    device.Launch = [this](const std::vector<std::string>& command) {
        Launched.push_back(command);
        return true;
    };
    // Preferences are written before `StartClient`, so that the client finds the consent already
    // given.
    if (options.HasConsented) device.GetPreferences().SetString("newUser", "no");
    engine::Screen::Current() = {options.Width, options.Height};

    StartClient({.ShippedFolder = BuildPath("shipped"),
                 .ServerAddress = fmt::format("http://127.0.0.1:{}/", ServerOptions.Port)});
    if (options.Prepare) options.Prepare();
}

void Game::LogIn(const LaunchOptions& options) {
    Launch(options);
    WaitUntil("the session", [this] { return IsConnected(); });
}

void Game::Play(const LaunchOptions& options) {
    LogIn(options);
    const auto& machine = *Core().UiService.UiStateMachine;
    // The offer holds the start-up in its initializing state until it is answered, so waiting for
    // the state to change alone would time out on a new account.
    WaitUntil("the first screen",
              [&] { return !machine.IsCurrentState<UiInitializingState>() || IsTutorialOffered(); });
    if (IsTutorialOffered()) SkipTheTutorial();
    Settle();
}

std::optional<std::string> Game::MissingScenes(const std::function<void()>& start) {
    try {
        start();
    } catch (const ArgumentException& failure) {
        // Only the missing scene is turned into an answer; any other argument error is passed on
        // as a real failure.
        if (std::string_view(failure.what()).find("There is no scene") == std::string_view::npos) throw;
        TakeErrors();
        return failure.what();
    }
    return std::nullopt;
}

bool Game::IsTutorialOffered() const {
    const auto* core = FindCore();
    if (!core || !core->UiService.UiStateMachine) return false;
    const auto* popup = core->UiService.FindUiHelper<UiPopUpHelper>();
    // The popup canvas and its cancel button are not the offer's own, so the initializing state is
    // what tells the offer from another popup.
    return popup && core->UiService.UiStateMachine->IsCurrentState<UiInitializingState>() &&
           TryFind("UiPopupCanvas/Buttons/CancelButton") && popup->Popup().IsShown();
}

void Game::SkipTheTutorial() {
    Settle();
    Click("UiPopupCanvas/Buttons/CancelButton");
    const auto& machine = *Core().UiService.UiStateMachine;
    WaitUntil("the first screen after the skip", [&] { return !machine.IsCurrentState<UiInitializingState>(); });
}

// Needs a launched client, as `engine_` is used unchecked.
void Game::Quit() {
    engine_->Quit();
    engine_->Run();  // no frame, but the components hear that the program ends
    engine_.reset();
    // With the engine gone, these frames step only the clock, the network and the server, which
    // gives the server time to notice that the client has left.
    for (int round = 0; round < 3; ++round) Frame();
}

CoreService* Game::FindCore() const {
    if (!engine_) return nullptr;
    auto* instance = dynamic_cast<GameInstance*>(instance_.GetOwner());
    // An instance that is gone or switched off is searched for again; when none is found the cache
    // is emptied, so the next call searches too.
    if (!instance || !instance->GetNode().IsActive()) {
        instance = engine_->GetScene().FindComponent<GameInstance>();
        instance_ = instance ? instance->GetLifetime() : engine::Lifetime{};
    }
    return instance ? instance->CoreService.get() : nullptr;
}

CoreService& Game::Core() const { return Dereference(FindCore()); }

bool Game::IsConnected() const {
    const auto* core = FindCore();
    return core && core->ConnectionService.IsConnected();
}

void Game::Frame(int frames) {
    // Multiplying before dividing loses less than one tick a call. With `frames` at 3, clock and
    // client both move 0.1 s, but in a single step.
    Clock.Advance(TimeSpan::FromTicks(TimeSpan::FromSeconds(1).Ticks * frames / FramesPerSecond));
    if (engine_) engine_->Step(static_cast<float>(FrameSeconds * frames));
    // The client's requests arrive before the server steps, and the second drain brings the
    // answers back for the client's next frame.
    sockets::DrainNetworkThread();
    // Time has already passed for the client here, so its time-outs run while the server is silent
    // or stopped.
    if (!server_ || IsServerStalled) return;
    server_->Step();
    sockets::DrainNetworkThread();
}

void Game::Wait(double seconds) {
    // Rounds up to whole frames and cuts the last batch: 10 frames at a `WaitPace` of 4 run as 4,
    // 4 and 2. `WaitPace` must be at least 1, or the loop never ends.
    for (int frames = static_cast<int>(std::ceil(seconds * FramesPerSecond)); frames > 0; frames -= WaitPace)
        Frame(std::min(frames, WaitPace));
}

void Game::WaitUntil(std::string_view what, const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the time left, so one that already holds costs no frame, and
    // one met by the last frame still counts.
    for (double left = seconds; !condition(); left -= FrameSeconds * WaitPace) {
        if (left <= 0) {
            throw TimeoutException(
                fmt::format("Waited {} s for {}. Errors so far:\n{}", seconds, what, Join("\n", errors_)));
        }
        Frame(WaitPace);
    }
}

void Game::Idle(double seconds, int framesPerSecond) {
    // At 6 frames a second each step covers 30 / 6 = 5 frames' worth. The division drops the
    // remainder, so 20 gives a pace of 1, and `framesPerSecond` must not be 0.
    const int pace = std::max(1, FramesPerSecond / framesPerSecond);
    for (int frames = static_cast<int>(std::ceil(seconds * FramesPerSecond)); frames > 0; frames -= pace)
        Frame(std::min(frames, pace));
}

void Game::IdleUntil(std::string_view what, const std::function<bool()>& condition, double seconds,
                     int framesPerSecond) {
    const int pace = std::max(1, FramesPerSecond / framesPerSecond);
    for (double left = seconds; !condition(); left -= FrameSeconds * pace) {
        if (left <= 0) {
            throw TimeoutException(
                fmt::format("Waited {} s for {}. Errors so far:\n{}", seconds, what, Join("\n", errors_)));
        }
        Frame(pace);
    }
}

engine::Node& Game::WaitFor(std::string_view path, double seconds) {
    WaitUntil(path, [&] { return TryFind(path) != nullptr; }, seconds);
    return Find(path);
}

void Game::Settle() {
    const auto isAtRest = [this] {
        const auto* core = FindCore();
        return !core || !core->UiService.UiStateMachine->IsInTransition();
    };
    // One state may lead straight into another, so rest is checked again after the extra second,
    // and the wait starts over if a new transition has begun.
    do {
        WaitUntil("the end of the transition", isAtRest);
        Wait(1);
    } while (!isAtRest());
}

void Game::WaitUntilSynced() {
    std::string state;
    // Each check rewrites `state`, so that a time-out can tell how far the two sides had come.
    const auto synced = [this, &state] {
        if (!IsConnected()) return (state = "the client is not connected"), false;
        const auto& strategy = Core().StrategyGameService;
        const std::string mine = strategy.GameWorld->Revision();
        const std::string theirs = Server().WorldRevision(Core().AccountId());
        const auto& instance = Core().ConnectionService.StrategyGameInstance;
        state = fmt::format("the client's world {} at revision {}, the server's at {}",
                            instance && instance->Player ? EnumName(instance->Player->GetSyncState()) : "not loaded",
                            mine, theirs);
        // The client's own flag is not enough: a change made on the server's side shows only in
        // the differing revisions.
        return strategy.IsSynced() && mine == theirs;
    };
    try {
        WaitUntil("the server to catch up", synced);
    } catch (const TimeoutException& failure) {
        throw TimeoutException(fmt::format("{} At the end, {}.", failure.what(), state));
    }
}

void Game::Skip(TimeSpan span) {
    // Only the clock takes the jump; the frame after it still steps the client by 1/30 s.
    Clock.Advance(span);
    Frame();
}

void Game::Give(const std::vector<std::pair<std::string, std::int32_t>>& items) {
    // Both worlds must agree before the server changes its own, so that the second wait ends only
    // once the client has this very change.
    WaitUntilSynced();
    const auto command = std::make_shared<ItemTransactionCommand>();
    for (const auto& [id, count] : items) command->ItemChanges.Ensure().Add(id, count);
    Server().Execute(Core().AccountId(), command);
    WaitUntilSynced();
    Step(2);  // the events follow the command
}

}  // namespace scorvex::test
