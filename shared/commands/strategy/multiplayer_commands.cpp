/*
 * Takes a multiplayer match from departure to reward. Starting one hands the squad, car and room
 * to the shared battle rules, and completing or canceling it ends the battle recorded there.
 * Completion releases the items, rates a victory in stars, lets MatchPayout gather gains and
 * losses, applies them together and then raises the events with the net change. It also sets the
 * player's bonus flag, which the bonus command clears after paying. Canceling pays nothing and
 * serves campaign missions too.
 */
#include "shared/commands/strategy/multiplayer_commands.h"

#include <algorithm>

#include "base/clock.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/battles.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/mission_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// Both limits are inclusive and matter once all enemies are dead: a win in round 10 can still earn
// three stars, but no longer four.
constexpr std::int32_t LastRoundForFourStars = 9;
constexpr std::int32_t LastRoundForThreeStars = 10;

/// What a match gives and takes, gathered in full before any of it is applied.
class MatchPayout {
public:
    // Keeps references to the result and the context, so a payout must not outlive the Commit that
    // builds it. Add the parts first and call Apply once at the end: it does not empty what was
    // gathered, so a second call would pay it again.
    MatchPayout(const BattleResult& result, ExecutionContext& context)
        : result_(result),
          context_(context),
          gameData_(context.GameData()),
          helpers_(context.Get<StrategyHelpers>()),
          player_(helpers_.Player.GetPlayer()),
          isRated_(PlaysInCurrentSeason()) {}

    /// A loss never takes the score below 1.
    void AddScoreChange() {
        // An unrated match leaves the score alone, while a victory in it still pays its other
        // rewards.
        if (!isRated_) return;
        if (result_.ScoreChange > 0) reward_[ItemIds::Score] = result_.ScoreChange;
        // The loss keeps its minus sign. With a score of 30 and a change of -50, the larger of -50
        // and 1 - 30 = -29 is taken, which leaves 1. At a score of 1 nothing is lost.
        if (result_.ScoreChange < 0) cost_[ItemIds::Score] = std::max(result_.ScoreChange, 1 - helpers_.Player.Score());
    }

    void AddVictoryRewards(std::int32_t stars) {
        for (const auto& [itemId, count] : ToItems(gameData_.BattleSettings().MultiplayerMatchRewards)) {
            Increment(reward_, itemId, count);
        }
        AddNextCase();
        if (stars > 0) AddStars(stars);
        // Must follow the configured rewards and the case, since it trims the drone charges
        // gathered up to this point.
        LimitDroneCharges();
        AddPlaycardExperience(stars);
        AddMoney(stars);
    }

    /// Answers the net change.
    ItemsWithQuantity Apply() {
        Items::AddReward(reward_, context_);
        Items::SubtractCost(cost_, context_, {.SkipErrors = true});
        // Losses are stored as negative amounts, so the sum is the net change.
        return reward_ + cost_;
    }

private:
    // A player with no season yet counts as taking part, one still assigned to another season does
    // not. Without a current season, or below the required gang level, the match is unrated, which
    // switches off both the score change and the league multiplier.
    bool PlaysInCurrentSeason() const {
        const auto* season = gameData_.FindCurrentSeason();
        return season && (!player_.Season || *player_.Season == season->Id) &&
               player_.GangLevel >= gameData_.SeasonSettings().RequiredGangLevel;
    }

    // Answers 1 for an unrated match, a player without a league, an unknown league, and a
    // multiplier of zero or less, so the money formula gets a positive factor in every case.
    float LeagueMultiplier() const {
        const auto* league =
            isRated_ && !IsNullOrEmpty(player_.League) ? gameData_.FindLeague(player_.League) : nullptr;
        return league && league->MultiplayerRewardMultiplier > 0 ? league->MultiplayerRewardMultiplier : 1.0F;
    }

    // Walks through the case sequence with a counter kept on the player. A number without an entry
    // restarts at 0: if the entries run from 0 to 2, number 3 gives the case of entry 0 and leaves
    // 1 behind. The counter moves here and not in Apply, so gathering the victory rewards already
    // changes the player.
    void AddNextCase() {
        auto& number = player_.CaseSequenceNumber;
        if (!gameData_.HasCaseDropSequence(number)) number = 0;
        if (const auto* drop = gameData_.FindCaseDropSequence(number++)) Increment(reward_, drop->Case->Item->Id);
    }

    /// No stars are given while the star case cools down, but quests count them all the same.
    void AddStars(std::int32_t stars) {
        if (helpers_.Player.GetTimeToStarCaseUpdate(context_.Time.Ticks()) == TimeSpan::Zero) {
            Increment(reward_, ItemIds::Star, stars);
        }
        // The game data's formulas expect both counts as they stand before the reward.
        const auto held = helpers_.Items.GetQuantity(ItemIds::Star);
        context_.Raise(StarsEarnedEvent{.OldStars = held - stars, .NewStart = held, .Delta = stars});
    }

    // Fills the charges up to the free maximum and no further: with a maximum of 10, 8 held and 5
    // won, 2 are paid. A player at or above the maximum gets 0, because the inner max keeps the
    // remaining room from turning negative.
    void LimitDroneCharges() {
        auto* charges = reward_.Find(ItemIds::DroneCharge);
        if (!charges) return;
        const auto held = helpers_.Items.GetQuantity(ItemIds::DroneCharge);
        *charges = std::min(*charges, std::max(0, WrappingSubtract(helpers_.Drone.GetMaximumQuantityForFree(), held)));
    }

    // Playcard experience is paid as items under the playcard's own template id, with the same
    // number for each id listed for the result.
    void AddPlaycardExperience(std::int32_t stars) {
        const auto copies = gameData_.BattleSettings().PlaycardExperienceFormula.InvokeSafe(stars, 0, &context_.Log());
        for (const auto& templateId : Battles::PlaycardTemplateIds(result_)) Increment(reward_, templateId, copies);
    }

    void AddMoney(std::int32_t stars) {
        const auto& formula = gameData_.BattleSettings().MultiplayerMoneyRewardFormula;
        // The formula's value is rounded up before the buffs see it, so 12.1 reaches them as 13.
        // Zero or less adds no money entry.
        const auto money =
            CeilToInt(formula.InvokeSafe(stars, player_.GangLevel, LeagueMultiplier(), 0.0, &context_.Log()));
        if (money > 0) Increment(reward_, ItemIds::Money, helpers_.BuffHelper.GetMultiplayerMoneyReward(money));
    }

    const BattleResult& result_;
    ExecutionContext& context_;
    const GameData& gameData_;
    StrategyHelpers& helpers_;
    PlayerComponent& player_;
    // Initialized by PlaysInCurrentSeason, which reads gameData_ and player_. Members are
    // initialized in the order of their declaration, so this one must stay below those two.
    const bool isRated_;
    ItemsWithQuantity reward_;
    ItemsWithQuantity cost_;
};

}  // namespace

SCORVEX_STRATEGY_COMMAND(StartMultiplayerMatchCommand)

RequirementsBlock StartMultiplayerMatchCommand::GetCondition() const {
    RequireParameter(MultiplayerMapId, "MultiplayerMapId");
    RequireParameter(BattleRoomId, "BattleRoomId");
    // Has to come before the playcard condition below, which dereferences the list.
    Battles::RequireSquadParameter(PlaycardItemIds);

    RequirementsBlock conditions;
    conditions.Add<Check::MultiplayerMapExists>(Stop, MultiplayerMapId).Add<Check::BattleIsNotStarted>(Continue);
    Battles::RequireFreeCar(conditions, CarItemId);
    Battles::RequireFreePlaycards(conditions, *PlaycardItemIds);
    return conditions;
}

void StartMultiplayerMatchCommand::Commit(ExecutionContext& context) {
    const auto departure =
        Battles::Start(Dereference(MultiplayerMapId), Dereference(BattleRoomId), *PlaycardItemIds, CarItemId, context);
    context.Raise(
        departure.Describe(MultiplayerMatchStartedEvent{.MapId = MultiplayerMapId, .BattleRoomId = BattleRoomId}));
}

std::string StartMultiplayerMatchCommand::ToString() const {
    return Format("{0}, Multiplayer Map Id: {1}, Playcard Ids: {2}, Car Id: {3}, Battle Room Id: {4}.", ShortName(),
                  MultiplayerMapId, Battles::SquadText(PlaycardItemIds), CarItemId, BattleRoomId);
}

SCORVEX_STRATEGY_COMMAND(CompleteMultiplayerMatchCommand)

RequirementsBlock CompleteMultiplayerMatchCommand::GetCondition() const {
    RequireParameter(BattleResult, "BattleResult");
    return RequirementsBlock()
        .Add<Check::BattleIsStarted>(Stop)
        .Add<Check::BattleIsMultiplayerMatch>(Continue)
        .Add<Check::BattleMapIs>(Continue, BattleResult->MapId);
}

void CompleteMultiplayerMatchCommand::Commit(ExecutionContext& context) {
    const auto& result = *BattleResult;
    const auto& battle = Battles::ReleaseItems(result, context);
    // GetRewardStars does not ask who won, so anything but a victory is set to 0 here.
    const auto stars = result.IsVictory() ? GetRewardStars(result) : 0;

    MatchPayout payout(result, context);
    payout.AddScoreChange();
    if (result.IsVictory()) {
        payout.AddVictoryRewards(stars);
        context.Get<EventsTracker>().ResetCounterValue("PvpLoseSteak");
    } else if (result.CompletionStatus == MissionCompletionStatus::Defeat) {
        // A result that is neither a victory nor a Defeat leaves both counters as they are.
        context.Get<EventsTracker>().ResetCounterValue("PvpVictorySteak");
    }
    auto netReward = payout.Apply();

    auto& player = context.Get<PlayerHelper>().GetPlayer();
    player.LastBattleTime = Clock::UtcNow().Ticks;
    // Set whatever the outcome. It is a flag and not a count, so two matches finished without
    // collecting in between unlock a single bonus.
    player.MultiplayerBonusRewardIsAvailable = true;

    context.Raise(MultiplayerMatchCompletedEvent{.MapId = result.MapId,
                                                 .BattleRoomId = battle.BattleRoomId,
                                                 .CompletionStatus = result.CompletionStatus,
                                                 .VictoryType = result.VictoryType});
    // Moves netReward away, so nothing after this call may read it.
    Battles::RaiseCompleted(result, battle, std::move(netReward), stars, context);
    Battles::GenerateMissionTrackedEvents(result, context);
}

// A victory by surrender gives one star for each survivor. Otherwise no dead enemy gives 0, some
// give 1 and all give at least 2. With all enemies dead, a squad of four earns 4 if nobody fell by
// round 9, 3 with three survivors by round 10, and 2 with two survivors, since 2 is not more than
// 4 / 2.
std::int32_t CompleteMultiplayerMatchCommand::GetRewardStars(const scorvex::BattleResult& result) {
    const auto squadSize = std::ssize(result.Playcards);
    const auto survivors = squadSize - std::ranges::count_if(result.Playcards, &PlaycardResult::IsDead);
    if (result.VictoryType == MissionVictoryType::Surrender) return static_cast<std::int32_t>(survivors);

    // The test is true for an empty list, so a result without enemies goes on to the ratings for a
    // full win.
    if (!std::ranges::all_of(result.Enemies, &PlaycardResult::IsDead)) {
        return std::ranges::any_of(result.Enemies, &PlaycardResult::IsDead) ? 1 : 0;
    }
    if (survivors == squadSize && result.Round <= LastRoundForFourStars) return 4;
    return survivors > squadSize / 2 && result.Round <= LastRoundForThreeStars ? 3 : 2;
}

std::string CompleteMultiplayerMatchCommand::ToString() const {
    // GetCondition is what demands the result, so the text has to cope with a missing one.
    if (!BattleResult) return ShortName();
    return Format("{0}, Map Id: {1}, Status?: {2}, Mission Result: {3}.", ShortName(), BattleResult->MapId,
                  BattleResult->CompletionStatus, BattleResult);
}

SCORVEX_STRATEGY_COMMAND(CancelBattleCommand)

RequirementsBlock CancelBattleCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::BattleIsStarted>(Continue);
}

void CancelBattleCommand::Commit(ExecutionContext& context) {
    const auto& battle = Battles::End(context);
    // The map id decides which event is raised: one that names a campaign mission cancels that
    // mission, and any other counts as a multiplayer match.
    if (context.GameData().HasCampaignMission(battle.MapId)) {
        context.Raise(
            CampaignMissionCanceledEvent{.CampaignMissionId = battle.MapId, .BattleRoomId = battle.BattleRoomId});
    } else {
        context.Raise(MultiplayerMatchCanceledEvent{.MapId = battle.MapId, .BattleRoomId = battle.BattleRoomId});
    }
}

SCORVEX_STRATEGY_COMMAND(ReceiveMultiplayerBonusRewardCommand)

RequirementsBlock ReceiveMultiplayerBonusRewardCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::CanGetMultiplayerMatchBonusReward>(Continue);
}

void ReceiveMultiplayerBonusRewardCommand::Commit(ExecutionContext& context) {
    auto reward = ToItems(context.GameData().BattleSettings().MultiplayerMatchBonusReward);
    Items::AddReward(reward, context);
    context.Get<PlayerHelper>().GetPlayer().MultiplayerBonusRewardIsAvailable = false;
    context.Raise(MultiplayerMatchBonusRewardReceivedEvent{.Reward = std::move(reward)});
}

}  // namespace scorvex
