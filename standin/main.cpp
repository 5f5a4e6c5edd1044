// scorvex-standin: a local game server, so that the client has something to play against.

#include <csignal>
#include <fstream>

#include <CLI/CLI.hpp>

#include "standin/server.h"

namespace {

using namespace scorvex;
namespace fs = std::filesystem;

// The signal handler sets this and the loop in `Serve` reads it. A handler may portably store to
// little else, so keep any other work out of it.
volatile std::sig_atomic_t isStopping = 0;

/// Warnings and worse, on the standard error.
class ConsoleLog final : public ILog, public ILogManager {
public:
    bool IsEnabled(LogSeverity severity) const override { return severity >= LogSeverity::Warn; }
    ILog& GetLogger(std::string_view) override { return *this; }

private:
    void Write(LogSeverity, std::string_view message) override {
        std::fputs(fmt::format("scorvex-standin: {}\n", message).c_str(), stderr);
    }
};

fs::path DefaultDataFolder() {
    const auto* data = std::getenv("XDG_DATA_HOME");
    const auto* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset. With HOME=/home/me the result is
    // /home/me/.local/share/scorvex-standin; with XDG_DATA_HOME=/data it is /data/scorvex-standin.
    return (data && *data ? fs::path(data) : fs::path(home ? home : ".") / ".local/share") / "scorvex-standin";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw IOException(fmt::format("Cannot read {}.", path.string()));
    return {std::istreambuf_iterator<char>(file), {}};
}

void Serve(const standin::ServerOptions& options) {
    standin::Server server(options);
    // Set once the server is built, so a signal during loading still ends the process at once.
    // Later, the step under way finishes and the server is destroyed normally.
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { isStopping = 1; });
    // Writing to a connection that its peer has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    fmt::print("{}\n", server.Address());
    // Standard output into a pipe is buffered, so a parent process waiting for the address would
    // not see it without this.
    std::fflush(stdout);
    while (!isStopping) server.Step(TimeSpan::FromMilliseconds(50));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("A local game server for Scorvex. The first line that it prints is its address.", "scorvex-standin");
    try {
        ConsoleLog log;
        standin::ServerOptions options{.Logs = &log};
        std::string dataFolder = DefaultDataFolder();
        // Two levels up from the executable: /opt/game/bin/scorvex-standin gives /opt/game.
        std::string contentFolder = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        app.add_option("--port", options.Port, "The port on 127.0.0.1; 0 picks a free one")->capture_default_str();
        app.add_option("--data-dir", dataFolder, "Where accounts and issue reports are kept")->capture_default_str();
        app.add_option("--content-dir", contentFolder, "Holds shipped/ and promo_codes.yaml")->capture_default_str();
        app.add_flag("--cheats", options.Cheats, "Accept cheat commands");
        app.parse(argc, argv);

        // The paths are derived after parsing, since the options may have replaced either folder.
        options.DataFolder = dataFolder;
        options.DeliveryFolder = fs::path(contentFolder) / "shipped";
        options.GameData = ReadFile(options.DeliveryFolder / "gamedata.gdjs");
        options.PromoCodesFile = fs::path(contentFolder) / "promo_codes.yaml";
        Serve(options);
    } catch (const CLI::ParseError& failure) {
        // Asking for help also arrives here as an exception, and `exit` prints the text and
        // returns 0 for it.
        return app.exit(failure);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        return 1;
    }
    return 0;
}
