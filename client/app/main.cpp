// scorvex: the game client.

#include <filesystem>

#include <CLI/CLI.hpp>

#include "client/app/application.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/render/window.h"

namespace {

namespace fs = std::filesystem;
using namespace scorvex;

/// The packed content lies beside the program's folder, as the build leaves it.
fs::path ShippedFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "shipped"; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Scorvex, a game of gangs and turn-based tactics.", "scorvex");
    std::string server;
    std::string dataFolder;
    app.add_option("--server", server, "The game server's address, in place of the one in settings.json");
    app.add_option("--data-dir", dataFolder, "Where the game keeps its settings and progress (default: under XDG)");
    // CLI11 reports a request for help by an exception as well. app.exit prints the fitting text
    // and gives the exit code, which is 0 for help and not 0 for a bad argument.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        return app.exit(failure);
    }

    try {
        // An empty string means that the option was not given. The log started below goes into the
        // same data folder, so --data-dir moves both.
        const auto folders = dataFolder.empty() ? engine::DeviceFolders::ForApplication("scorvex")
                                                : engine::DeviceFolders::In(dataFolder);
        MemoryLogs::StartRun(folders.Data.string());
        GameLogManager::Default().OnErrorCallback = [](std::string_view message) {
            fmt::print(stderr, "scorvex: {}\n", message);
        };

        // Living inside the try block, the engine is destroyed before the handler below prints the
        // failure. The services are added before StartClient, so the client finds the device and
        // the window in place.
        engine::Engine engine;
        engine.AddService<engine::Device>(folders);
        engine.AddService<engine::Window>(engine::WindowOptions{.Title = "Scorvex", .Width = 1280, .Height = 720});
        StartClient({.ShippedFolder = ShippedFolder(), .ServerAddress = server});
        engine.Run();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "scorvex: {}\n", failure.what());
        return 1;
    }
    return 0;
}
