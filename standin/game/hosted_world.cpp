/*
 * Keeps a world as a checkpoint plus the list of commands run since, so that any state in between
 * can be rebuilt by replay. A client's update goes through `Accept`, which checks its place in the
 * revision chain, its hash and its time before it reaches `Execute`. A command that corrupts the
 * world sets `isDamaged_`, after which `Execute` refuses to run until `Repair` or `RollBack` has
 * reloaded the checkpoint.
 */
#include "standin/game/hosted_world.h"

#include "base/guid.h"
#include "base/wire.h"
#include "shared/commands/command_processor.h"
#include "shared/commands/journal.h"
#include "shared/data/game_data.h"
#include "shared/server_api/message_registry.h"
#include "shared/world/snapshot.h"

namespace scorvex::standin {
namespace {

/// How far a client's clock may have run ahead of ours.
constexpr auto ClockTolerance = TimeSpan::FromSeconds(30);

}  // namespace

HostedWorld::HostedWorld(const IServiceProvider& parent, std::string snapshot)
    : services_(&parent), checkpoint_(std::move(snapshot)) {
    RollBack();
}

std::string HostedWorld::Empty(const GameData& gameData, const char* worldType) {
    // One new id serves as the world's id and as its first revision, so the chain of each new
    // world starts at a point of its own.
    const auto id = Guid::NewGuid().ToString("N");
    SerializableGameWorld snapshot;
    snapshot.Info =
        GameWorldInfo{.GameWorldId = id, .GameDataVersion = gameData.Version, .Revision = id, .WorldType = worldType};
    snapshot.World.Ensure().Entities.Ensure();
    return ToMessagePack(snapshot);
}

ExecutionResult HostedWorld::Execute(const Shared<Command>& command, TimeSpan now) {
    if (isDamaged_) throw GameWorldCorruptionException();
    auto& world = World();
    // Game time never runs backwards: with the world at 8 s, a command given at 5 s runs at 8 s,
    // and 8 s is what gets recorded.
    const auto time = std::max(now, world.Time.Span());
    CommandProcessor processor(services_, world.Time, world.Revision(),
                               [&](CommandProcessor&, const CommandExecutedArgs& args) {
                                   if (args.IsSuccessful()) world.OnCommandExecuted(args);
                               });
    try {
        // It runs on a copy: a commit may write to its parameters, and clients must get them as they were.
        auto result = processor.Execute(AnyRecord(command).Clone().Share<Command>(), time);
        world.Time.SetSpan(time);
        world.World.Update();
        // Reached only when nothing above has thrown, so a replay meets no command that failed
        // halfway.
        updates_.push_back({result.FromRevision, result.ToRevision(), time, command});
        return result;
    } catch (const GameWorldCorruptionException&) {
        isDamaged_ = true;
        throw;
    }
}

void HostedWorld::Accept(const WorldUpdate& claimed, TimeSpan now) {
    if (claimed.FromRevision != World().Revision())
        throw RefusalException("The update does not follow the latest one.");
    if (claimed.ToRevision != Journal::ComputeHash(claimed.FromRevision, *claimed.Command)) {
        throw RefusalException("The update's revision is not that of its command.");
    }
    const auto earliest = World().Time.Span();
    // With the world at 100 s and `now` at 90 s, times from 100 to 120 s pass. With `now` at 60 s
    // the limit would be 90 s, so `max` raises it to 100 s and exactly that time still passes.
    if (claimed.GameTime < earliest || claimed.GameTime > std::max(earliest, now + ClockTolerance)) {
        throw RefusalException("The update's game time is out of range.");
    }
    try {
        Execute(claimed.Command, claimed.GameTime);
    } catch (const GameWorldCorruptionException&) {
        Repair();
        throw;
    }
}

void HostedWorld::Repair() {
    if (!isDamaged_) return;
    // Moved out first, because `RollBack` clears the list and each `Execute` below fills it again.
    const auto updates = std::move(updates_);
    RollBack();
    for (const auto& update : updates) Execute(update.Command, update.GameTime);
}

std::string HostedWorld::Snapshot() const { return ToMessagePack(SerializableGameWorld(World())); }

void HostedWorld::SetCheckpoint(std::string snapshot) {
    // The loaded world stays as it is, so the snapshot must match it, or a later `RollBack` would
    // land in another state.
    checkpoint_ = std::move(snapshot);
    updates_.clear();
}

void HostedWorld::RollBack() {
    services_.Load(FromMessagePack<SerializableGameWorld>(checkpoint_, &api::MessageTypes()));
    updates_.clear();
    isDamaged_ = false;
}

}  // namespace scorvex::standin
