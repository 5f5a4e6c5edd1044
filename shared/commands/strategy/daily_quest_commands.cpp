/*
 * Replaces a player's daily quests once per period and pays out those that are completed. A
 * refresh first moves the period's start, then withdraws all old quests, and finally creates the
 * quests of the first set that suits the player. Completion withdraws a single quest and grants
 * its reward. Both commands share Withdraw, which keeps quest entities and event counters in step:
 * a quest's counter runs only while its entity exists.
 */
#include "shared/commands/strategy/daily_quest_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/quests.h"
#include "shared/events/player_events.h"
#include "shared/world/strategy/requirement_contexts.h"

namespace scorvex {

using namespace strategy;

namespace {

/// Moves the start of the period forward by as many whole periods as have passed.
void SkipToCurrentPeriod(ExecutionContext& context) {
    auto& start = context.Get<PlayerHelper>().GetPlayer().LastDailyQuestRefreshTime;
    const auto now = context.Time.Ticks();
    const auto period = context.GameData().DailyQuestSettings().UpdatePeriod.Ticks;
    // Keeps the rhythm of the periods instead of restarting it at the current time. With a start
    // of 1000, a period of 100 and now at 1250, the remainder is 50 and the new start is 1200, so
    // the next refresh is due at 1300. A start in the future is left alone.
    if (start < now) start = now - CheckedRemainder(CheckedSubtract(now, start), period);
}

/// Deletes the quest and stops its counter.
void Withdraw(Entity& quest, ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    helpers.Player.EventsTracker().DisableAndResetDailyQuestTracker(helpers.DailyQuests.GetDailyQuest(quest).Id);
    quest.Delete();
}

// The first match wins, so the order of the sets in the game data matters. A set without an
// activation condition suits every player, and an empty set is passed over even when its condition
// holds.
const DailyQuestSet* FindSetForPlayer(ExecutionContext& context) {
    const DailyQuestRequirementContext player(context);
    return context.GameData().GetDailyQuestSets().Find([&](const DailyQuestSet& set) {
        return (!set.ActivationCondition || set.ActivationCondition.Invoke(player)) && !set.Quests.empty();
    });
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(RefreshDailyQuestsCommand)

RequirementsBlock RefreshDailyQuestsCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::CouldRefreshDailyQuests>(Continue);
}

void RefreshDailyQuestsCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    SkipToCurrentPeriod(context);

    // Old quests go before new ones are created. In the other order, a quest that appears in both
    // sets would have its fresh counter disabled and reset by Withdraw.
    for (auto& quest : helpers.DailyQuests.List()) {
        Withdraw(quest, context);
        context.Raise(DailyQuestDiscardedEvent{.DailyQuestId = helpers.DailyQuests.GetDailyQuest(quest).Id});
    }

    const auto* set = FindSetForPlayer(context);
    // The old quests are already gone and the period has moved on, so a player whom no set suits
    // has no daily quests until the next refresh.
    if (!set) return;
    for (const auto& quest : set->Quests) {
        EntityWorldUtils::CreateDailyQuest(context.GameWorld().World, quest.Id, context.Time.Ticks());
        helpers.Player.EventsTracker().EnableDailyQuestTracker(quest.Id);
        context.Raise(DailyQuestBecameAvailableEvent{.DailyQuestId = quest.Id});
    }
}

SCORVEX_STRATEGY_COMMAND(CompleteDailyQuestsCommand)

RequirementsBlock CompleteDailyQuestsCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<Check::DailyQuestIsAvailable>(Continue, DailyQuestId)
        .Add<Check::IsNotExpiredDailyQuests>(Continue)
        .Add<Check::DailyQuestCanBeCompleted>(Continue, DailyQuestId);
}

void CompleteDailyQuestsCommand::Commit(ExecutionContext& context) {
    const auto& dailyQuests = context.Get<DailyQuestsHelper>();
    const auto& quest = context.GameData().GetDailyQuest(DailyQuestId);
    // Must be read before Withdraw, which resets the counter; the event below would otherwise not
    // report the value that completed the quest.
    const auto counter = static_cast<std::int32_t>(dailyQuests.GetCounterValue(quest.Id));

    // Only the entity is deleted. The quest variable refers to the template in the game data, so
    // its reward and target can still be read afterwards.
    Withdraw(dailyQuests.Get(quest.Id), context);
    Items::AddReward(ToItems(quest.Reward, context.Random()), context);
    context.Raise(DailyQuestCompleteEvent{
        .DailyQuestId = quest.Id, .Counter = counter, .CountToComplete = quest.CountToComplete});
}

}  // namespace scorvex
