#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/commands/command_processor.h"
#include "shared/world/world_services.h"
#include "tests/support/base/recording_log.h"

namespace scorvex::test {

/// A command as it travels to whoever replays it.
struct SentCommand {
    std::string Bytes;
    TimeSpan GameTime;
};

/// A world of either type with its processor, as a client or the server keeps one.
class HostedWorld {
public:
    /// An empty world. The seed changes every random draw.
    HostedWorld(const GameData& gameData, const char* worldType, int seed);
    /// The world that `Snapshot` wrote.
    HostedWorld(const GameData& gameData, std::string_view snapshot);

    /// Runs a command at the world's time, and adds it to `Sent`.
    ExecutionResult Execute(const Shared<Command>& command);
    /// Runs a command that another world has sent.
    void Replay(const SentCommand& command);

    std::string Snapshot() const;

    const GameData& Data() const { return Services.Get<GameData>(); }
    GameWorld& World() const { return Services.World(); }
    std::vector<std::string> Errors() const { return Log.Messages(LogSeverity::Error); }

    RecordingLog Log;
    WorldServices Services;
    std::vector<SentCommand> Sent;

private:
    void AddServices(const GameData& gameData);
    void CreateProcessor();

    std::unique_ptr<CommandProcessor> processor_;
};

}  // namespace scorvex::test
