#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/core_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "standin/server.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"

namespace scorvex::test {

struct LaunchOptions {
    /// The language of the machine, such as "ru". One that the player has chosen in the game wins.
    std::string Language = "en";
    int Width = 1280;
    int Height = 720;
    /// Without it, a first start waits at the consent window.
    bool HasConsented = true;
    /// Runs in the new engine before the first frame, as to add a service that takes the place of the usual one.
    std::function<void()> Prepare;
};

/// The whole client without a window, and a stand-in server beside it, on the packed content and a manual clock.
/// Each frame lets both sides finish with the network, so game time passes quickly and no time-out comes by chance.
///
///     test::Game game;
///     game.Play({.Language = "ru", .Width = 1024, .Height = 768});  // until the first screen has settled
///     game.Give({{"Money", 500}});
///     game.Click("TopPanel/Settings");                              // and all else that a `UiDriver` does
///     game.Settle();
///     game.Screenshot("settings-ru");                               // build/dev/screenshots/settings-ru.png
///     EXPECT_THAT(game.TakeErrors(), IsEmpty());
class Game : public UiDriver {
public:
    static constexpr int FramesPerSecond = 30;

    /// Starts the server, with no accounts. The client is not launched yet.
    Game();
    ~Game();

    // The client. Its files last from one launch to the next.

    /// Starts the client, and returns before its first frame.
    void Launch(const LaunchOptions& options = {});
    /// Launches, and runs until the session is connected.
    void LogIn(const LaunchOptions& options = {});
    /// Logs in, and runs until the start-up has handed over to a screen and that has settled; a tutorial offered
    /// on the way is skipped.
    void Play(const LaunchOptions& options = {});
    /// Runs `start`, such as `Play`. A build without the program's scenes cannot start the client: then the errors
    /// are taken and the failure's text answered, for the test to skip on.
    ///
    ///     if (const auto missing = game.MissingScenes([&] { game.Play(); })) GTEST_SKIP() << *missing;
    std::optional<std::string> MissingScenes(const std::function<void()>& start);
    /// Whether the start-up shows a new account of a test build its offer to play the tutorial or skip it.
    bool IsTutorialOffered() const;
    /// Presses the offer's "Skip", and runs until the start-up has handed over to a screen.
    void SkipTheTutorial();
    /// Ends the client as closing its window would.
    void Quit();
    std::filesystem::path DataFolder() const { return folder_ / "client"; }

    // Kept states, from which a later road goes on where an earlier one stopped.

    /// Where the state kept under that name is: `kept/<name>` in the build folder.
    static std::filesystem::path KeptFolder(std::string_view name);
    /// Copies what the client and the server have stored to that kept state, in place of what it held. The client
    /// must have quit; the server is stopped for the copy, and started again after it.
    void Keep(std::string_view name);
    /// Starts the server again on a copy of the state kept under that name, which the client's next launch finds
    /// too. Fails when no road has kept it.
    void StartFrom(std::string_view name) { StartFrom(KeptFolder(name)); }
    /// The same for a state kept in that folder, such as one that the checkout holds.
    void StartFrom(const std::filesystem::path& kept);

    /// Null early in the start-up.
    CoreService* FindCore() const;
    CoreService& Core() const;
    bool IsConnected() const;
    /// The first component of that class in the scene, switched on or not. Fails when there is none.
    template <class T>
    T& Get() const {
        return Dereference(engine::Scene::Current().FindComponent<T>(engine::Search::IncludeInactive));
    }

    // Time.

    /// Where nobody presses anything, game time may run faster: each frame of `Wait`, `WaitUntil`, `Settle` and
    /// `WaitUntilSynced` then runs this many frames' worth of it at once, on both sides. `Step` and the presses
    /// always run one frame at a time.
    int WaitPace = 1;
    /// Runs one frame of a wait, `WaitPace` frames' worth of game time.
    void WaitAMoment() { Frame(WaitPace); }
    void Wait(double seconds);
    /// Fails, naming `what` and the errors logged so far, when that much game time passes first.
    void WaitUntil(std::string_view what, const std::function<bool()>& condition, double seconds = 60);
    /// As `Wait` and `WaitUntil`, for a long wait in which nobody presses, at fewer frames a second, which cost less.
    void Idle(double seconds, int framesPerSecond = 6);
    void IdleUntil(std::string_view what, const std::function<bool()>& condition, double seconds,
                   int framesPerSecond = 6);
    /// Runs until a node is visible, and returns it.
    engine::Node& WaitFor(std::string_view path, double seconds = 60);
    /// Runs until no state transition is under way, and for a second more, which lets animations end.
    void Settle();
    /// Runs until the server has taken every command of the client.
    void WaitUntilSynced();
    /// Jumps both sides ahead, as after a sleep of the machine. A long jump makes the client reconnect.
    void Skip(TimeSpan span);

    // The server. Its accounts last from one start to the next, and so does its address.

    standin::Server& Server() const { return Dereference(server_); }
    void StopServer() { server_.reset(); }
    /// While it is set, the server takes connections and requests but answers nothing, as one under a heavy load.
    bool IsServerStalled = false;
    void StartServer();
    /// Has the server give items to the player, and runs until the client has seen them.
    void Give(const std::vector<std::pair<std::string, std::int32_t>>& items);

    /// The errors that the game and the engine have logged since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    ManualClock Clock;
    /// The helper programs that the client has asked for, such as the browser. None is really started.
    std::vector<std::vector<std::string>> Launched;
    /// What `StartServer` uses.
    standin::ServerOptions ServerOptions;

private:
    /// Runs one frame of the client and the server that lasts `frames` frames' worth of game time.
    void Frame(int frames = 1);

    ScratchFolder folder_;
    std::vector<std::string> errors_;
    engine::LogListener displacedListener_;
    std::unique_ptr<standin::Server> server_;
    std::unique_ptr<engine::Engine> engine_;
    /// The game instance that `FindCore` found last, which it answers while it lasts, as a search of the whole scene
    /// for it each time is what most of a road's frames would spend.
    mutable engine::Lifetime instance_;
};

}  // namespace scorvex::test
