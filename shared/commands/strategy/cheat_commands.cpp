/*
 * Changes an account directly, without the usual costs and waiting: items, talents, equipment,
 * campaign progress, bot battle counters, training slots, playcard levels and leagues. Conditions
 * guard most commands, while the bot counter and league commands accept any state. The two item
 * commands share RequireItemChange and ChangeItems, and the two campaign commands write to the
 * component from Campaigns::GetOrCreate. Talent, slot and level changes raise the events of their
 * regular counterparts, with an empty cost where the event has one.
 */
#include "shared/commands/strategy/cheat_commands.h"

#include <algorithm>

#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/matchmaking.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/events/playcard_events.h"
#include "shared/events/process_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// The tracker finds its counters by these names, so changing the text would point the bot commands
// at other counters. Victories are read and written here, defeats are only read.
constexpr std::string_view VictoryTracker = "VictoryTracker";
constexpr std::string_view DefeatTracker = "DefeatTracker";

// A removal or a zero count needs nothing but a known template, as the limit on grants concerns
// positive counts.
void RequireItemChange(RequirementsBlock& conditions, const Text& itemTemplateId, std::int32_t count) {
    conditions.Add<Check::ItemTemplateIsExist>(OnCheckFailure::Continue, itemTemplateId);
    // Also a small grant, or a stack that is nearly full would wrap round.
    if (count > 0) conditions.Add<Check::ItemCountIsGrantable>(OnCheckFailure::Continue, itemTemplateId, count);
}

// A count of zero passes both branches and changes nothing.
void ChangeItems(std::string_view itemTemplateId, std::int32_t count, ExecutionContext& context) {
    if (count < 0) Items::SubtractItem(itemTemplateId, count, context, {.SkipErrors = true});
    if (count > 0) Items::AddItem(itemTemplateId, count, context, {.SkipErrors = true});
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(AddItemCheatCommand)

RequirementsBlock AddItemCheatCommand::GetCondition() const {
    RequirementsBlock conditions;
    RequireItemChange(conditions, ItemTemplateId, Count);
    return conditions;
}

void AddItemCheatCommand::Commit(ExecutionContext& context) {
    ChangeItems(Dereference(ItemTemplateId), Count, context);
}

std::string AddItemCheatCommand::ToString() const {
    return Format("{0}, Item Template Id: {1}, Count: {2}.", ShortName(), ItemTemplateId, Count);
}

SCORVEX_STRATEGY_COMMAND(AddItemsCheatCommand)

RequirementsBlock AddItemsCheatCommand::GetCondition() const {
    // A null list is refused here because the loop dereferences it. An empty list passes and leads
    // to no change.
    if (!Items) throw InvalidOperationException("Items should be not null.");

    RequirementsBlock conditions;
    // The entries are checked one by one but gathered in a single block, so the conditions of the
    // whole list are known before Commit changes the first item.
    for (const auto& [itemTemplateId, count] : *Items) RequireItemChange(conditions, itemTemplateId, count);
    return conditions;
}

void AddItemsCheatCommand::Commit(ExecutionContext& context) {
    for (const auto& [itemTemplateId, count] : *Items) ChangeItems(itemTemplateId, count, context);
    // Empties the context's whole event list, including what other code had put there before this
    // command.
    if (GenerateNoEvents) context.Events.clear();
}

std::string AddItemsCheatCommand::ToString() const {
    const auto entryText = [](const auto& entry) { return Format("[{0}: {1}]", entry.first, entry.second); };
    return Format("{0}, Items: {1}.", ShortName(), Items ? Join(", ", *Items, entryText) : "");
}

SCORVEX_STRATEGY_COMMAND(AddTalentCheatCommand)

RequirementsBlock AddTalentCheatCommand::GetCondition() const {
    // Both items must exist before their types can be read, hence Stop for the first two checks.
    return RequirementsBlock()
        .Add<Check::ItemIsExists>(Stop, PlaycardItemId)
        .Add<Check::ItemIsExists>(Stop, TalentItemId)
        .Add<Check::ItemTypeIs>(Continue, PlaycardItemId, ItemType::Playcard)
        .Add<Check::ItemTypeIs>(Continue, TalentItemId, ItemType::Talent);
}

void AddTalentCheatCommand::Commit(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& playcard = items.GetPlaycard(PlaycardItemId);
    // The talent item serves only to name the template; this command does not use it up.
    const auto& talentId = items.GetItem(TalentItemId).TemplateId;
    // Captures the playcard by reference and so counts afresh at each call, before and after the
    // talent is added.
    const auto talentCount = [&] { return static_cast<std::int32_t>(playcard.TalentTemplateIds.size()); };

    // The events are those of a training that takes no time.
    const auto raise = [&](auto event, std::int32_t talentNumber) {
        // The four event types share these field names, which lets one generic lambda fill them
        // all. An event without one of the fields would not compile.
        event.PlaycardItemId = PlaycardItemId;
        event.PlaycardTemplateId = playcard.TemplateId;
        event.TalentTemplateId = talentId;
        event.TalentNumber = talentNumber;
        context.Raise(std::move(event));
    };
    // Raised before the talent is added, hence the 1 on top. With 2 talents it announces number 3,
    // and after the Add the count itself is 3, so all four events carry the same number.
    raise(TalentTrainingProcessStartedEvent{}, talentCount() + 1);
    playcard.TalentTemplateIds.Add(talentId);
    raise(PlaycardGotTalentEvent{}, talentCount());
    raise(TalentTrainingCompleteEvent{}, talentCount());
    raise(TalentTrainingProcessFinishedEvent{}, talentCount());
}

std::string AddTalentCheatCommand::ToString() const {
    return Format("{0}, Playcard Item Id: {1}, Talent Item Id: {2}.", ShortName(), PlaycardItemId, TalentItemId);
}

SCORVEX_STRATEGY_COMMAND(CompleteCampaignMissionCheatCommand)

RequirementsBlock CompleteCampaignMissionCheatCommand::GetCondition() const {
    // Completing this mission moves the last completed mark, and a first reward can be collected
    // only for the mission under that mark. Rewards still waiting must therefore be collected
    // first.
    return RequirementsBlock()
        .Add<Check::CampaignMissionIsExists>(Continue, CampaignMissionId)
        .Add<Check::CampaignMissionIsAvailable>(Continue, CampaignMissionId)
        .Add<Check::AllCampaignRewardsIsCollected>(Continue, CampaignMissionId);
}

void CompleteCampaignMissionCheatCommand::Commit(ExecutionContext& context) {
    const auto& mission = context.GameData().GetCampaignMission(CampaignMissionId);
    // Set here as well because CompleteWithoutBattle moves the mark only for a mission not yet in
    // the completed set. This way a mission that was already completed becomes the last one too.
    Campaigns::GetOrCreate(context, mission.Id).LastCompletedMissionId = mission.Id;
    Campaigns::CompleteWithoutBattle(context, mission);
}

std::string CompleteCampaignMissionCheatCommand::ToString() const {
    return Format("{0}, Map Id: {1}.", ShortName(), CampaignMissionId);
}

SCORVEX_STRATEGY_COMMAND(EquipItemsCheatCommand)

RequirementsBlock EquipItemsCheatCommand::GetCondition() const {
    if (!ItemsToEquip || ItemsToEquip->empty()) {
        throw InvalidOperationException("ItemsToEquip should be not null or empty.");
    }

    RequirementsBlock conditions;
    // The sign of the item id carries the direction: the pair 12 and 40 puts item 40 on playcard
    // 12, and the pair 12 and -40 takes it off.
    for (const auto& [playcardItemId, signedItemId] : *ItemsToEquip) {
        // The lowest 32-bit value has no positive counterpart, so it comes back unchanged and
        // still negative.
        const auto itemId = WrappingAbs(signedItemId);
        conditions.Add<Check::ItemIsExists>(Stop, playcardItemId)
            .Add<Check::ItemTypeIs>(Stop, playcardItemId, ItemType::Playcard)
            .Add<Check::PlaycardCanEquipItem>(Continue, playcardItemId, itemId)
            .Add<Check::ItemIsExists>(Stop, itemId);
        // An item to be taken off is expected to be worn, so this check applies only to putting
        // on. Zero counts as putting on.
        if (signedItemId >= 0) conditions.Add<Check::ItemIsNotEquipped>(Continue, itemId);
        conditions.Add<Check::ItemIsNotOccupied>(Continue, itemId);
    }
    return conditions;
}

void EquipItemsCheatCommand::Commit(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto& items = context.Get<ItemsHelper>();
    // The conditions were checked against the state before the first pair, but the pairs are
    // applied one after another, each seeing what the earlier ones changed.
    for (const auto& [playcardItemId, signedItemId] : *ItemsToEquip) {
        const auto itemId = WrappingAbs(signedItemId);
        const auto slot = Playcards::SlotFor(gameData.GetItemTemplate(items.GetItem(itemId).TemplateId), gameData);
        // An item whose template belongs to no slot is passed over without an error, and the
        // remaining pairs are still handled.
        if (slot == ItemSlot::None) continue;

        if (signedItemId < 0) {
            // The item id has served to find the slot, and it is the slot that is emptied.
            Playcards::UnequipItemInSlot(playcardItemId, slot, context);
        } else if (ItemsFilter::IsNotEquiped(items.Get(itemId))) {  // an earlier pair may have taken the last unit
            Playcards::Wear(playcardItemId, itemId, context);
        }
    }
}

std::string EquipItemsCheatCommand::ToString() const {
    const auto pairText = [](const auto& pair) {
        return Format("Item Id: {0}, Playcard Id: {1}", pair.second, pair.first);
    };
    return Format("{0}, Items: ({1}).", ShortName(), ItemsToEquip ? Join(", ", *ItemsToEquip, pairText) : "");
}

SCORVEX_STRATEGY_COMMAND(ReturnStartBotsCommand)

RequirementsBlock ReturnStartBotsCommand::GetCondition() const { return RequirementsBlock::Empty(); }

void ReturnStartBotsCommand::Commit(ExecutionContext& context) {
    // Defeats are left as they are: after 3 victories and 2 defeats the two counters add up to 2,
    // not to 0.
    context.Get<EventsTracker>().ChangeCounterValue(VictoryTracker, 0);
}

SCORVEX_STRATEGY_COMMAND(SkipStartBotsCommand)

RequirementsBlock SkipStartBotsCommand::GetCondition() const { return RequirementsBlock::Empty(); }

void SkipStartBotsCommand::Commit(ExecutionContext& context) {
    const auto forcedBattles = context.GameData().MatchmakingSettings().GetForcedBotBattles();
    // The last element is read through rbegin below, which needs a container that is not empty.
    if (forcedBattles.empty()) throw InvalidOperationException("MatchmakingSettings.ForcedBotBattles holds no number.");

    auto& tracker = context.Get<EventsTracker>();
    const auto victories = static_cast<std::int32_t>(tracker.GetCounterValue(VictoryTracker));
    const auto defeats = static_cast<std::int32_t>(tracker.GetCounterValue(DefeatTracker));
    // Raises the victories until, together with the defeats, they reach the last forced battle. If
    // that is 10, with 3 victories and 4 defeats, 10 - 4 = 6 is stored. With 8 victories the
    // larger 8 stays, so the counter is never lowered.
    tracker.ChangeCounterValue(VictoryTracker, std::max(victories, WrappingSubtract(*forcedBattles.rbegin(), defeats)));
}

SCORVEX_STRATEGY_COMMAND(UnlockCampaignMissionCommand)

RequirementsBlock UnlockCampaignMissionCommand::GetCondition() const {
    RequireParameter(CampaignMissionId, "CampaignMissionId");
    return RequirementsBlock().Add<Check::CampaignMissionIsExists>(Stop, CampaignMissionId);
}

void UnlockCampaignMissionCommand::Commit(ExecutionContext& context) {
    const auto& mission = context.GameData().GetCampaignMission(CampaignMissionId);
    // A mission that requires no other has nothing to unlock, so progress is left untouched and no
    // campaign is created for it.
    if (mission.RequiredMissions.empty()) return;

    auto& campaign = Campaigns::GetOrCreate(context, mission.Id);
    // Of several required missions, the first one becomes the last completed. Giving both fields
    // the same id records its first reward as already awarded.
    campaign.LastCompletedMissionId = campaign.LastAwardedMissionId = mission.RequiredMissions.front().Id;
    // The set is rebuilt and not extended, so unlocking an early mission also takes back later
    // progress. If m1 to m4 are done and m1 and m2 precede m3, unlocking m3 leaves just m1 and m2
    // completed.
    campaign.CompletedMissionIds.clear();
    for (const auto* previous : CampaignHelper::GetPreviousMissions(mission)) {
        campaign.CompletedMissionIds.Add(previous->Id);
    }
}

SCORVEX_STRATEGY_COMMAND(UnlockTrainingSlotCheatCommand)

RequirementsBlock UnlockTrainingSlotCheatCommand::GetCondition() const {
    // Checked for both forms of the command, and it is what bounds the single step, since Commit
    // adds 1 without comparing it with the maximum.
    return RequirementsBlock().Add<Check::SlotsLimitNotExceeded>(Continue);
}

void UnlockTrainingSlotCheatCommand::Commit(ExecutionContext& context) {
    // `slots` refers to the player's own field, so the old count has to be copied before the
    // assignment overwrites it for the event.
    auto& slots = context.Get<PlayerHelper>().GetPlayer().TrainingSlots;
    const auto oldCount = slots;
    slots = All ? context.GameData().TrainingSettings().MaximumSlotsNumber : oldCount + 1;
    context.Raise(
        UnlockTrainingSlotEvent{.OldSlotCount = oldCount, .NewSlotCount = slots, .Cost = ItemsWithQuantity()});
}

std::string UnlockTrainingSlotCheatCommand::ToString() const { return Format("{0}, All: {1}.", ShortName(), All); }

SCORVEX_STRATEGY_COMMAND(UpgradePlaycardCheatCommand)

RequirementsBlock UpgradePlaycardCheatCommand::GetCondition() const {
    // The type check also uses Stop, unlike in most other conditions here, so nothing further is
    // checked on an item that is not a playcard.
    return RequirementsBlock()
        .Add<Check::ItemIsExists>(Stop, PlaycardItemId)
        .Add<Check::ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
        .Add<Check::ItemIsNotOccupied>(Continue, PlaycardItemId);
}

void UpgradePlaycardCheatCommand::Commit(ExecutionContext& context) {
    auto& playcard = context.Get<ItemsHelper>().GetPlaycard(PlaycardItemId);
    // Kept for the event, as the level is overwritten next. The number of level templates is the
    // highest level allowed: with 20 of them, a request for 35 gives 20, and 0 or -3 gives 1. A
    // request below the current level lowers it.
    const auto originalLevel = playcard.Level;
    // Levels start at 1: below it a playcard would have no level template to be read by.
    playcard.Level = std::max(1, std::min(Level, context.GameData().GetPlaycardLevelTemplates().Count()));
    context.Raise(PlaycardUpgradedEvent{.PlaycardItemId = PlaycardItemId,
                                        .PlaycardTemplateId = playcard.TemplateId,
                                        .OriginalLevel = originalLevel,
                                        .NewLevel = playcard.Level,
                                        .UpgradeCost = ItemsWithQuantity()});
}

std::string UpgradePlaycardCheatCommand::ToString() const {
    return Format("{0}, Playcard Item Id: {1}, Level: {2}.", ShortName(), PlaycardItemId, Level);
}

SCORVEX_STRATEGY_COMMAND(UpdateLeagueCheat)

RequirementsBlock UpdateLeagueCheat::GetCondition() const { return RequirementsBlock::Empty(); }

void UpdateLeagueCheat::Commit(ExecutionContext& context) {
    const auto& playerHelper = context.Get<PlayerHelper>();
    auto& player = playerHelper.GetPlayer();
    player.Season = Season;
    player.League = League;
    // A league the player has already passed leaves the best league as it is. Without a league the
    // best one is cleared too, and testing for that first keeps the null value from being
    // dereferenced.
    if (!League || !playerHelper.HasPassedLeague(*League)) player.BestLeagueId = League;
}

}  // namespace scorvex
