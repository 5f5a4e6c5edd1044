/*
 * Moves a player into, through and out of a season by changing the season, league, best league and
 * score. The change command sets the season and league from the score, and the finish and cancel
 * commands both clear them through one shared helper. Finishing also pays a reward and levels the
 * score, which has to happen while the league is still known. Each command checks its ids and
 * conditions first, and its commit then changes the player and raises events for listeners.
 */
#include "shared/commands/strategy/season_commands.h"

#include <utility>

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/player_events.h"

namespace scorvex {

using namespace strategy;

namespace {

void RequireId(const Text& id, std::string_view name) { RequireParameter(!IsNullOrEmpty(id), name); }

/// Takes the player out of the season and its league.
void FinishSeason(ExecutionContext& context) {
    auto& player = context.Get<PlayerHelper>().GetPlayer();
    player.Season.reset();
    // `std::exchange` empties the league and hands the old one to the event in one step. The event
    // names no new season or league, which marks the player as having left.
    context.Raise(PlayerLeagueChangedEvent{.PreviousLeagueId = std::exchange(player.League, std::nullopt),
                                           .FirstEntryReward = ItemsWithQuantity()});
}

void AddUnlockedItemsEvent(const League& league, ExecutionContext& context) {
    // Compares addresses, so `league` must be the game data's own object: an equal copy would
    // match no item.
    Items::AnnounceUnlocked([&](const ItemTemplate& item) { return item.UnlockLeague.Get() == &league; }, context);
}

/// Every slot gives, whatever its chance.
ItemsWithQuantity GetLeagueReward(const LeagueHelper& leagues, ExecutionContext& context) {
    auto& random = context.Random();
    ItemsWithQuantity reward;
    for (const auto& slot : leagues.GetLeagueRewards()) {
        // The upper bound of the draw is exclusive, hence the added 1: a slot from 2 to 4 calls
        // `Next(2, 5)` and can give 2, 3 or 4.
        const auto quantity = random.Next(slot.QuantityMin, WrappingAdd(slot.QuantityMax, 1));
        // A slot that draws nothing is passed over: failing here would leave the player in a season that never ends.
        if (quantity < 1) continue;
        reward = reward +
                 Cases::Choose(slot.Type, quantity, slot.Variationality, random, context, ItemFlags::NotDroppedInCase);
    }
    return reward;
}

/// Sets the score to the league's trim score, which may also raise it.
void ResetRating(const LeagueHelper& leagues, ExecutionContext& context) {
    const auto* league = leagues.PlayerLeague();
    // With a trim score of 1000, a score of 1250 gives a change of -250 and a score of 900 gives
    // +100. Without a league the target is 0, so the whole score is taken.
    auto change = CheckedSubtract(league ? league->TrimScore : 0, leagues.Player().Score());
    Items::ModifyItems(ItemIds::Score, change, context);
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(CancelSeasonCommand)

RequirementsBlock CancelSeasonCommand::GetCondition() const {
    RequireId(SeasonId, "SeasonId");
    return RequirementsBlock()
        .Add<Check::ThisIsSeasonOfPlayer>(Continue, SeasonId)
        .Add<Check::PlayerSeasonIsFinished>(Continue)
        .Add<Check::PlayerIsOutOfLeague>(Continue);
}

void CancelSeasonCommand::Commit(ExecutionContext& context) {
    // Clears the season and league first, so the league event goes out before the cancel event.
    FinishSeason(context);
    context.Raise(PlayerSeasonCanceledEvent{.SeasonId = SeasonId});
}

std::string CancelSeasonCommand::ToString() const { return Format("{0}, for season id: {1}.", ShortName(), SeasonId); }

SCORVEX_STRATEGY_COMMAND(ChangeSeasonAndLeagueCommand)

RequirementsBlock ChangeSeasonAndLeagueCommand::GetCondition() const {
    RequireId(CurrentSeasonId, "CurrentSeasonId");
    return RequirementsBlock()
        .Add<Check::SeasonIsExist>(Continue, CurrentSeasonId)
        .Add<Check::IsSeasonsUnlocked>(Continue)
        .Add<Check::CanChangeLeagueForThisSeason>(Continue, CurrentSeasonId);
}

void ChangeSeasonAndLeagueCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    auto& player = helpers.Player.GetPlayer();
    const auto& season = context.GameData().GetSeason(CurrentSeasonId);
    const auto* league = helpers.Leagues.FindLeagueForScore(season);
    // A score that fits no league leaves the player as before and raises nothing.
    if (!league) return;
    // A player without a season may enter any. One who has a season goes on only if it is the same
    // season and the league differs: in season A and league 1, a command for season B or for
    // league 1 again does nothing, while league 2 of season A goes through.
    if (!IsNullOrEmpty(player.Season) && (player.Season != season.Id || player.League == league->Id)) return;

    // Built before the player is changed, since `PreviousLeagueId` has to hold the league being
    // left.
    PlayerLeagueChangedEvent event{.SeasonId = season.Id, .LeagueId = league->Id, .PreviousLeagueId = player.League};
    player.Season = season.Id;
    player.League = league->Id;
    // Returning to a league passed before changes the current league but pays no entry reward,
    // announces no unlocked items and leaves `BestLeagueId` alone.
    if (!helpers.Player.HasPassedLeague(league->Id)) {
        player.BestLeagueId = league->Id;
        event.FirstEntryReward = ToItems(league->FirstEntryRewards);
        Items::AddReward(*event.FirstEntryReward, context);
        AddUnlockedItemsEvent(*league, context);
    }
    context.Raise(std::move(event));
}

SCORVEX_STRATEGY_COMMAND(FinishSeasonCommand)

RequirementsBlock FinishSeasonCommand::GetCondition() const {
    RequireId(SeasonId, "SeasonId");
    RequireId(LeagueId, "LeagueId");
    // Zero is the field's default, so a command whose place was not filled in is turned away here.
    RequireParameter(Place != 0, "Place");
    return RequirementsBlock()
        .Add<Check::SeasonIsExist>(Continue, SeasonId)
        .Add<Check::ThisIsSeasonOfPlayer>(Continue, SeasonId)
        .Add<Check::PlayerSeasonIsFinished>(Continue)
        .Add<Check::LeagueIsExist>(Continue, LeagueId)
        .Add<Check::PlayerInThisLeague>(Continue, LeagueId);
}

void FinishSeasonCommand::Commit(ExecutionContext& context) {
    const auto& leagues = context.Get<LeagueHelper>();
    // A winning place earns the rewards listed for that place; any other place draws from the
    // league's reward slots.
    auto reward =
        leagues.IsSeassonWinner(Place) ? ToItems(leagues.GetSeasonRewards(Place)) : GetLeagueReward(leagues, context);
    Items::AddReward(reward, context);
    // Must run before `FinishSeason`, which clears the league: afterwards no trim score would be
    // found and the score would drop to 0. It also runs after the reward, so score gained from the
    // reward is levelled too.
    ResetRating(leagues, context);
    FinishSeason(context);
    context.Raise(PlayerSeasonFinishedEvent{
        .SeasonId = SeasonId, .LeagueId = LeagueId, .Place = Place, .Reward = std::move(reward)});
}

std::string FinishSeasonCommand::ToString() const {
    return Format("{0}, for season id: {1}, league id: {2}.", ShortName(), SeasonId, LeagueId);
}

}  // namespace scorvex
