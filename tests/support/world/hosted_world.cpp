/*
 * Runs commands on one world and keeps them as bytes, so that a second world can repeat them. Both
 * constructors register the game data and the log, then create or load the world, and only then
 * build the processor, which takes its time and revision from that world. Execute notes each
 * command in Sent with the time it ran at, and Replay sets that time on its own world before it
 * runs the decoded command.
 */
#include "tests/support/world/hosted_world.h"

#include "base/digest.h"
#include "base/wire.h"
#include "shared/commands/strategy/strategy_commands.h"
#include "shared/commands/tactical/tactical_commands.h"
#include "shared/data/game_data.h"
#include "shared/world/snapshot.h"

namespace scorvex::test {
namespace {

const WireTypes& KnownTypes() {
    static const auto known = [] {
        WireTypes types;
        RegisterWorldRecords(types);
        RegisterStrategyCommands(types);
        RegisterTacticalCommands(types);
        return types;
    }();
    return known;
}

/// The snapshot read last, as read: a test that starts many worlds from one snapshot reads its bytes once. What the
/// worlds are made of is copied from it each time, so none shares anything with another.
const Value& Parsed(std::string_view snapshot) {
    // One pair for each thread. The returned reference holds a given snapshot only until this
    // thread parses a different one, which overwrites the value in place.
    thread_local std::string bytes;
    thread_local Value parsed;
    if (parsed.IsNull() || snapshot != bytes) {
        // Parsing comes before the bytes are stored: if it throws, the old bytes still go with the
        // old value.
        parsed = ParseMessagePack(snapshot);
        bytes = snapshot;
    }
    return parsed;
}

}  // namespace

HostedWorld::HostedWorld(const GameData& gameData, const char* worldType, int seed) {
    AddServices(gameData);
    const auto id = Md5Hex(std::to_string(seed));
    Services.Create({.GameWorldId = id, .Revision = id, .WorldType = worldType});
    CreateProcessor();
}

HostedWorld::HostedWorld(const GameData& gameData, std::string_view snapshot) {
    AddServices(gameData);
    SerializableGameWorld read;
    ReadWireValue(MutableRefTo(read), Parsed(snapshot), &KnownTypes());
    Services.Load(read);
    CreateProcessor();
}

void HostedWorld::AddServices(const GameData& gameData) {
    Log.Threshold = LogSeverity::Warn;
    Services.Add(gameData);
    Services.Add<ILogManager>(Log);
}

void HostedWorld::CreateProcessor() {
    processor_ = std::make_unique<CommandProcessor>(Services, World().Time, World().Revision(),
                                                    [this](CommandProcessor&, const CommandExecutedArgs& args) {
                                                        // A failed command leaves the world without the
                                                        // bookkeeping and the update below.
                                                        if (!args.IsSuccessful()) return;
                                                        World().OnCommandExecuted(args);
                                                        World().World.Update();
                                                    });
}

ExecutionResult HostedWorld::Execute(const Shared<Command>& command) {
    // Encoded before the command runs, with the time it starts at. If Execute throws, Sent stays
    // as it was.
    SentCommand sent{ToMessagePack(command), World().Time.Span()};
    auto result = processor_->Execute(command);
    Sent.push_back(std::move(sent));
    return result;
}

void HostedWorld::Replay(const SentCommand& command) {
    World().Time = GameTime(command.GameTime);
    processor_->Execute(FromMessagePack<Shared<Command>>(command.Bytes, &KnownTypes()));
}

std::string HostedWorld::Snapshot() const { return ToMessagePack(SerializableGameWorld(World())); }

}  // namespace scorvex::test
