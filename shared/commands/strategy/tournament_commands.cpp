/*
 * Moves a player in and out of tournaments and handles what is spent there. The three commands
 * meet in the player record and the item purses: the first stores the tournament id and clears the
 * tournament currencies, the second stores a pass expiry and reports the stored id, and the third
 * trades a cost for a reward. In each, GetCondition lists the requirements and Commit makes the
 * changes.
 */
#include "shared/commands/strategy/tournament_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/events/shop_events.h"

namespace scorvex {

using namespace strategy;

SCORVEX_STRATEGY_COMMAND(SetCurrentTournamentCommand)

RequirementsBlock SetCurrentTournamentCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::IsNotInTournament>(Continue, TournamentId);
}

void SetCurrentTournamentCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    // A null or empty id skips the clearing, so leaving a tournament does not touch the
    // currencies; entering the next one does.
    if (!IsNullOrEmpty(TournamentId)) {
        for (const std::string_view currency : {ItemIds::TournamentMoney, ItemIds::TournamentPoint}) {
            const auto held = helpers.Items.GetQuantity(currency);
            if (held > 0) Items::SubtractItem(currency, held, context, {.Flags = ItemFlags::None, .SkipErrors = true});
        }
    }
    helpers.Player.GetPlayer().TournamentId = TournamentId;
}

std::string SetCurrentTournamentCommand::ToString() const {
    return Format("{0}, Tournament Id: {1}.", ShortName(), TournamentId.value_or("<null>"));
}

SCORVEX_STRATEGY_COMMAND(ActivateTournamentPassCommand)

RequirementsBlock ActivateTournamentPassCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::HasEnoughItems>(Continue, ItemIds::TournamentPass, 1);
}

void ActivateTournamentPassCommand::Commit(ExecutionContext& context) {
    auto& player = context.Get<PlayerHelper>().GetPlayer();
    const auto passTime = context.GameData().TournamentSettings().TournamentPassTime;
    // Counts from now, not from the old expiry: with a pass time of 24 hours and 5 hours left, the
    // player ends up with 24 hours, not 29.
    player.TournamentPassExpirationTime = (context.Time.Span() + passTime).Ticks;
    Items::SubtractItem(ItemIds::TournamentPass, 1, context);
    context.Raise(TournamentPassActivatedEvent{.TournamentId = player.TournamentId});
}

std::string ActivateTournamentPassCommand::ToString() const { return ShortName() + "."; }

SCORVEX_STRATEGY_COMMAND(GetTournamentCaseCommand)

RequirementsBlock GetTournamentCaseCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::HasEnoughTournamentPointsForCase>(Continue);
}

void GetTournamentCaseCommand::Commit(ExecutionContext& context) {
    const auto& settings = context.GameData().TournamentSettings();
    // Override rewards replace the case altogether, so TournamentCase is dereferenced only when
    // there are none. The cost below is charged either way.
    if (settings.OverrideRewards.empty()) {
        Cases::Open(*settings.TournamentCase, context);
    } else {
        Items::AddReward(ToItems(settings.OverrideRewards), context);
    }
    Items::SubtractCost(ToItems(settings.TournamentCaseCost), context);
}

std::string GetTournamentCaseCommand::ToString() const { return ShortName() + "."; }

}  // namespace scorvex
