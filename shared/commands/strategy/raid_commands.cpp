/*
 * Sends drones on timed raids and pays the loot when they are over. Starting a raid draws its type
 * from a rotation counted on the player, creates a process that stores the location and type, and
 * takes one drone charge. Completing it reads both ids back from that process, deletes it and
 * draws the loot. The process is thus the link between the two commands, and the second needs
 * nothing but its id.
 */
#include "shared/commands/strategy/raid_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/process_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// A raid whose location and type have no reward entry still runs, for this short time, instead of
// failing.
constexpr TimeSpan DurationWithoutReward = TimeSpan::FromSeconds(1);

/// A type stays in the rotation until it has come up once more than its quantity.
std::vector<const RaidType*> TypesLeftInRotation(ExecutionContext& context) {
    // A type not drawn yet reads as 0. With a quantity of 2, the counts 0, 1 and 2 pass and 3 does
    // not, so it can come up three times in one rotation. Leaving out quantities of zero or less
    // keeps the weights in GetRandomRaidType positive.
    const auto& timesDrawn = context.Get<PlayerHelper>().RaidCounterByType();
    return context.GameData().GetRaidTypes().FindAll([&](const RaidType& type) {
        return type.Quantity > 0 && timesDrawn.GetValueOrDefault(type.Id) <= type.Quantity;
    });
}

/// One of the reward's drops, or nothing.
ItemsWithQuantity DrawLoot(const RaidReward* reward, GameRandom& random) {
    // Both cases are settled first, because the choice below needs at least one drop.
    if (!reward || reward->ItemDrop.empty()) return {};
    const auto* drop = ToMagicBagOfPointers(reward->ItemDrop, &ItemDrop::DropChance).Choose(random);
    return {{drop->Item->Id, drop->DrawQuantity(random)}};
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(StartRaidCommand)

RequirementsBlock StartRaidCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<Check::LocationIsExists>(Continue, LocationId)
        .Add<Check::HaveRaids>(Continue)
        .Add<Check::RaidRequiredGangIsAvailable>(Continue, LocationId)
        .Add<Check::HasEnoughItems>(Continue, ItemIds::DroneCharge, 1)
        .Add<Check::RaidLimitNotExceeded>(Continue, LocationId);
}

void StartRaidCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    const auto& locationId = Dereference(LocationId);
    // This also counts the draw for the player, so it must run once per raid.
    const auto& type = GenerateNextRaidType(context);
    const auto* reward = helpers.RaidHelper.GetRaidReward(locationId, type.Id);
    const auto duration = reward ? reward->TimeToComplete : DurationWithoutReward;

    const auto start = context.Time.Span();
    const auto& entity =
        EntityWorldUtils::CreateRaidProcess(context.GameWorld().World, helpers.Processes.GetNextProcessId(), locationId,
                                            type.Id, start.Ticks, (start + duration).Ticks);
    Items::SubtractItem(ItemIds::DroneCharge, 1, context);

    const auto& process = Processes::RaiseStarted(entity, context);
    // Asked for after the new process was created, so that the event's number can include this
    // raid.
    const auto runningRaids = helpers.Processes.GetRunning(ProcessType::Raid);
    context.Raise(RaidStartedEvent{.LocationId = locationId,
                                   .RaidTypeId = type.Id,
                                   .RaidProcessId = process.Id,
                                   .StartTime = process.StartTime,
                                   .EndTime = process.EndTime,
                                   .Duration = duration.Ticks,
                                   .CurrentNumberRaids = static_cast<std::int32_t>(runningRaids.size())});
}

const RaidType& StartRaidCommand::GenerateNextRaidType(ExecutionContext& context) {
    const auto& player = context.Get<PlayerHelper>();
    // Once every type is used up, the counters are cleared and a new rotation begins. The list is
    // then built afresh below, since the one tested here would still be empty.
    if (TypesLeftInRotation(context).empty()) player.RaidCounterByType().clear();

    const auto& type = GetRandomRaidType(TypesLeftInRotation(context), context);
    player.IncrementRaidCounter(type.Id);
    return type;
}

const RaidType& StartRaidCommand::GetRandomRaidType(const std::vector<const RaidType*>& raidTypes,
                                                    ExecutionContext& context) {
    std::int32_t total = 0;
    for (const auto* type : raidTypes) total = CheckedAdd(total, type->Quantity);

    // Picks a type in proportion to its full Quantity, not to what is left of it in the rotation.
    // The upper bound is exclusive, hence the added 1. With quantities 3 and 2 the roll lies
    // between 1 and 5: 1 to 3 choose the first type, while a 4 drops to 1, then to -1, and chooses
    // the second.
    auto roll = context.Random().Next(1, CheckedAdd(total, 1));
    for (const auto* type : raidTypes) {
        roll -= type->Quantity;
        if (roll <= 0) return *type;
    }
    // With positive quantities the roll is used up by the last type at the latest, so this is
    // reached when there was none to choose from.
    throw InvalidOperationException("Can't choose from empty list.");
}

std::string StartRaidCommand::ToString() const { return Format("{0}, Location Id: {1}.", ShortName(), LocationId); }

SCORVEX_STRATEGY_COMMAND(CompleteRaidCommand)

RequirementsBlock CompleteRaidCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<Check::ProcessIsExists>(Stop, RaidProcessId)
        .Add<Check::ProcessTypeIs>(Continue, RaidProcessId, ProcessType::Raid)
        .Add<Check::ProcessIsFinished>(Continue, RaidProcessId);
}

void CompleteRaidCommand::Commit(ExecutionContext& context) {
    using namespace EntityWorldUtils::ProcessParams;
    auto& helpers = context.Get<StrategyHelpers>();
    auto& entity = helpers.Processes.Get(RaidProcessId);
    const auto& process = helpers.Processes.GetProcess(entity);
    // The ids are copied out of the parameters, so they do not depend on the process once its
    // entity is deleted.
    const auto locationId = GetAndCastValueOrDefault<std::string>(process.Parameters, LOCATION_ID);
    const auto raidTypeId = GetAndCastValueOrDefault<std::string>(process.Parameters, RAID_TYPE_ID);

    // The process is still read after this, for the finished event and the raid's times, so
    // deletion must leave the component readable until Commit ends.
    entity.Delete();
    Processes::RaiseFinished(process, context);

    // The reward is looked up again in the current game data, not remembered from the start. If
    // there is none, the loot is empty and the raid still completes.
    auto loot = DrawLoot(helpers.RaidHelper.GetRaidReward(locationId, raidTypeId), context.Random());
    Items::AddReward(loot, context);
    // Duration here is the time from start to collection, unlike the planned one in the started
    // event: a raid planned for 60 minutes and collected after 90 reports 90.
    context.Raise(RaidCompletedEvent{.LocationId = locationId,
                                     .RaidTypeId = raidTypeId,
                                     .RaidProcessId = RaidProcessId,
                                     .StartTime = process.StartTime,
                                     .EndTime = process.EndTime,
                                     .Duration = CheckedSubtract(context.Time.Ticks(), process.StartTime),
                                     .Reward = std::move(loot)});
}

std::string CompleteRaidCommand::ToString() const {
    return Format("{0}, Mission Process Id: {1}.", ShortName(), RaidProcessId);
}

}  // namespace scorvex
