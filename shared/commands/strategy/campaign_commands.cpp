/*
 * Takes a player through campaign missions: departure, return, the tutorial shortcut and the
 * collection of the first reward. Starting hands the squad and car to Battles::Start, and
 * completing gets them back through Battles::ReleaseItems before the result is recorded. A won
 * battle and a mission completed without one both go through CompleteCampaignMission, so progress
 * is recorded in one place. That progress lives in CampaignComponent, where completion and the
 * award of the first reward are separate marks, set by separate commands.
 */
#include "shared/commands/strategy/campaign_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/battles.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/mission_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// Used by both routes to completion. The mission's Chapter is dereferenced, so it must be set.
void RaiseMissionCompleted(const CampaignMission& mission, std::string battleRoomId, MissionCompletionStatus status,
                           MissionVictoryType victoryType, ExecutionContext& context) {
    context.Raise(CampaignMissionCompletedEvent{.CampaignMissionId = mission.Id,
                                                .CampaignChapterId = mission.Chapter->Id,
                                                .BattleRoomId = std::move(battleRoomId),
                                                .CompletionStatus = status,
                                                .VictoryType = victoryType});
}

}  // namespace

// Whether the entity was found or has just been created, the component is fetched from it in the
// same way. Callers receive the live component, so what they assign to it changes the player's
// progress directly.
CampaignComponent& Campaigns::GetOrCreate(ExecutionContext& context, const std::string& campaignMissionId) {
    const auto& campaigns = context.Get<CampaignHelper>();
    const auto* entity = campaigns.Find(campaignMissionId);
    if (!entity) entity = &EntityWorldUtils::CreateCampaign(context.GameWorld().World, campaignMissionId);
    return campaigns.GetCampaign(*entity);
}

// The empty template list is what keeps experience out: the loop in CompleteCampaignMission has
// nothing to run over, so the reward stays empty. The event carries an empty room id, as there was
// no battle, and Surrender as its victory type.
void Campaigns::CompleteWithoutBattle(ExecutionContext& context, const CampaignMission& mission) {
    CompleteCampaignMissionCommand::CompleteCampaignMission(context, mission, {});
    RaiseMissionCompleted(mission, "", MissionCompletionStatus::Victory, MissionVictoryType::Surrender, context);
}

void Campaigns::DrawFirstReward(const CampaignMission& mission, GameRandom& random, ItemsWithQuantity& reward) {
    // More than one drop can be chosen, and amounts are added to what `reward` already holds:
    // drops of 5 and 3 of the same item end as 8. Both the choice and the quantities advance the
    // same generator, so changing their order changes the results that follow.
    for (const auto* drop : ToMagicBagOfPointers(mission.FirstReward, &ItemDrop::DropChance).ChooseFromAll(random)) {
        Increment(reward, drop->Item->Id, drop->DrawQuantity(random));
    }
}

SCORVEX_STRATEGY_COMMAND(StartCampaignMissionCommand)

RequirementsBlock StartCampaignMissionCommand::GetCondition() const {
    RequireParameter(CampaignMissionId, "CampaignMissionId");
    RequireParameter(BattleRoomId, "BattleRoomId");
    // Must come before the conditions, which dereference PlaycardItemIds.
    Battles::RequireSquadParameter(PlaycardItemIds);

    RequirementsBlock conditions;
    // Stop ends the checking at an unknown mission, since the checks after it look up the same id.
    // The others use Continue, so that several failures can be reported together.
    conditions.Add<Check::CampaignMissionIsExists>(Stop, CampaignMissionId)
        .Add<Check::CampaignMissionIsAvailable>(Continue, CampaignMissionId)
        .Add<Check::CanStartCampaignMission>(Continue, CampaignMissionId, *PlaycardItemIds, CarItemId)
        .Add<Check::BattleIsNotStarted>(Continue);
    Battles::RequireFreeCar(conditions, CarItemId);
    Battles::RequireFreePlaycards(conditions, *PlaycardItemIds);
    return conditions;
}

void StartCampaignMissionCommand::Commit(ExecutionContext& context) {
    // The start has to run before the event is raised, because the event is built from the
    // departure that it answers.
    const auto departure =
        Battles::Start(Dereference(CampaignMissionId), Dereference(BattleRoomId), *PlaycardItemIds, CarItemId, context);
    context.Raise(departure.Describe(
        CampaignMissionStartedEvent{.CampaignMissionId = CampaignMissionId, .BattleRoomId = BattleRoomId}));
}

std::string StartCampaignMissionCommand::ToString() const {
    return Format("{0}, Campaign Mission Id: {1}, Playcard Ids: {2}, Car Id: {3}, Battle Room Id: {4}.", ShortName(),
                  CampaignMissionId, Battles::SquadText(PlaycardItemIds), CarItemId, BattleRoomId);
}

SCORVEX_STRATEGY_COMMAND(CompleteCampaignMissionCommand)

RequirementsBlock CompleteCampaignMissionCommand::GetCondition() const {
    RequireParameter(BattleResult, "BattleResult");
    // Without a running battle there is nothing for the next two checks to compare. The map check
    // ties the reported result to the mission the squad was actually sent on.
    return RequirementsBlock()
        .Add<Check::BattleIsStarted>(Stop)
        .Add<Check::BattleIsCampaignMission>(Continue)
        .Add<Check::BattleMapIs>(Continue, BattleResult->MapId);
}

void CompleteCampaignMissionCommand::Commit(ExecutionContext& context) {
    const auto& result = *BattleResult;
    const auto& mission = context.GameData().GetCampaignMission(result.MapId);
    // Comes before any reward is given. The battle it answers is still needed below for the room
    // id and the completion event.
    const auto& battle = Battles::ReleaseItems(result, context);

    // The three outcomes stay distinguishable in the completion event: a victory carries the
    // experience given, which may be empty, a defeat an empty reward, and a draw none at all.
    Shared<ItemsWithQuantity> reward;  // stays absent after a draw
    if (result.IsVictory()) {
        reward = CompleteCampaignMission(context, mission, Battles::PlaycardTemplateIds(result));
    } else if (result.CompletionStatus == MissionCompletionStatus::Defeat) {
        // A defeat ends the run of victories, just as CompleteCampaignMission resets the counter
        // of losses after a win. A draw resets neither of them here.
        context.Get<EventsTracker>().ResetCounterValue("PveVictorySteak");
        reward = ItemsWithQuantity();
    }

    RaiseMissionCompleted(mission, battle.BattleRoomId, result.CompletionStatus, result.VictoryType, context);
    // `reward` is moved away here and must not be read afterwards.
    Battles::RaiseCompleted(result, battle, std::move(reward), 0, context);
    Battles::GenerateMissionTrackedEvents(result, context);
}

ItemsWithQuantity CompleteCampaignMissionCommand::CompleteCampaignMission(
    ExecutionContext& context, const CampaignMission& campaignMissionTemplate,
    const std::vector<std::string>& playcardsTemplates) {
    const auto& mission = campaignMissionTemplate;
    auto& campaign = Campaigns::GetOrCreate(context, mission.Id);
    context.Get<EventsTracker>().ResetCounterValue("PveLoseSteak");
    // Add answers true only for a mission that was not yet in the set, so a replay does not move
    // the last completed mission. With m1 and m2 done and m2 last, winning m1 again leaves m2
    // last, and its first reward can still be collected.
    if (campaign.CompletedMissionIds.Add(mission.Id)) campaign.LastCompletedMissionId = mission.Id;

    ItemsWithQuantity reward;
    // Experience is credited as a quantity of the playcard's own template id. At 20 experience,
    // templates a and b give a: 20 and b: 20, and a template listed twice gets 40.
    if (mission.PlaycardExperience > 0) {
        for (const auto& templateId : playcardsTemplates) Increment(reward, templateId, mission.PlaycardExperience);
    }
    // The reward is credited here, so callers should only report the answer and not add it again.
    Items::AddReward(reward, context);
    return reward;
}

std::string CompleteCampaignMissionCommand::ToString() const {
    return Format("{0}, Battle Result: {1}.", ShortName(), BattleResult);
}

SCORVEX_STRATEGY_COMMAND(CompleteTutorialMissionCommand)

RequirementsBlock CompleteTutorialMissionCommand::GetCondition() const {
    RequireParameter(CampaignMissionId, "CampaignMissionId");
    Battles::RequireSquadParameter(PlaycardItemIds);

    RequirementsBlock conditions;
    // The car is checked with ItemIsNotOccupied directly, where StartCampaignMissionCommand goes
    // through RequireFreeCar.
    conditions.Add<Check::CampaignMissionIsExists>(Stop, CampaignMissionId)
        .Add<Check::CampaignMissionIsTutorial>(Continue, CampaignMissionId)
        .Add<Check::CampaignMissionIsAvailable>(Continue, CampaignMissionId)
        .Add<Check::CanStartCampaignMission>(Continue, CampaignMissionId, *PlaycardItemIds, CarItemId)
        .Add<Check::BattleIsNotStarted>(Continue)
        .Add<Check::ItemIsNotOccupied>(Continue, CarItemId);
    Battles::RequireFreePlaycards(conditions, *PlaycardItemIds);
    return conditions;
}

void CompleteTutorialMissionCommand::Commit(ExecutionContext& context) {
    // The squad and car serve the conditions only. They are not passed on, so this command neither
    // occupies them nor gives them experience.
    Campaigns::CompleteWithoutBattle(context, context.GameData().GetCampaignMission(CampaignMissionId));
}

SCORVEX_STRATEGY_COMMAND(GetCampaignMissionRewardCommand)

RequirementsBlock GetCampaignMissionRewardCommand::GetCondition() const {
    RequireParameter(CampaignMissionId, "CampaignMissionId");
    // The mission must be both completed and the last one completed, so a first reward has to be
    // collected before another first completion takes that place.
    return RequirementsBlock()
        .Add<Check::CampaignMissionIsExists>(Stop, CampaignMissionId)
        .Add<Check::CampaignMissionIsCompleted>(Continue, CampaignMissionId)
        .Add<Check::CampaignMissionIsLatsCompleted>(Continue, CampaignMissionId)
        .Add<Check::CampaignMissionHasAwaitingReward>(Continue, CampaignMissionId);
}

void GetCampaignMissionRewardCommand::Commit(ExecutionContext& context) {
    const auto& campaigns = context.Get<CampaignHelper>();
    const auto& mission = context.GameData().GetCampaignMission(CampaignMissionId);
    const auto* campaign = campaigns.Find(mission.Id);
    if (!campaign) return;

    ItemsWithQuantity reward;
    // The contents are drawn at collection, not when the mission was won.
    Campaigns::DrawFirstReward(mission, context.Random(), reward);
    // As the conditions require this to be the last completed mission, the last awarded and last
    // completed ids now agree.
    campaigns.GetCampaign(*campaign).LastAwardedMissionId = mission.Id;
    Items::AddReward(reward, context);
}

}  // namespace scorvex
