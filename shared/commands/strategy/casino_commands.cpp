/*
 * Plays one spin of the roulette. A sector of the bet is chosen by its chance, a quantity and the
 * items are drawn for it, and the prize is credited. Only then is the roll accounted for, by
 * RollType: a free attempt is counted, the advertisement allowance is spent, or the cost is
 * subtracted. Because the prize comes first, CanRollRoulette must have confirmed beforehand that
 * the roll is allowed.
 */
#include "shared/commands/strategy/casino_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/data/strategy/casino.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/shop_events.h"

namespace scorvex {

using namespace strategy;

namespace {

/// The first free roll after a period has ended opens the next one.
void CountFreeRoll(ExecutionContext& context) {
    const auto& playerHelper = context.Get<PlayerHelper>();
    auto& player = playerHelper.GetPlayer();
    // Zero or less means that the period is over. The new one starts at this roll, not at the
    // moment the old one ran out. With 3 attempts used, a roll within the period makes 4, while
    // one after it resets to 0 and ends at 1.
    if (playerHelper.GetNextRouletteFreeRollsUpdateTime() <= TimeSpan::Zero) {
        player.RouletteFreeAttemptNumber = 0;
        player.LastRouletteFreeRollsUpdateTime = context.Time.Ticks();
    }
    ++player.RouletteFreeAttemptNumber;
}

void SpendAdvertisementRoll(ExecutionContext& context) {
    const auto& playerHelper = context.Get<PlayerHelper>();
    // The allowance is kept as a single time and not as a counter, so spending a roll means
    // storing the moved time.
    playerHelper.GetPlayer().LastAdvertisementRouletteUpdateTime =
        playerHelper.RouletteAdvertisementAllowance().LastAfterSpending(context.Time.Ticks());
}

void PayForRoll(const RouletteBet& bet, ExecutionContext& context) {
    // The event below reports this cost, after buffs, and not the price written in the bet.
    auto cost = context.Get<BuffHelper>().GetRouletteRollCost(ToItems(bet.Cost));
    Items::SubtractCost(cost, context);

    const auto& currency = bet.Cost->Item->Id;
    context.Raise(CasinoRouletteAttemptPurchasedEvent{
        .BetId = bet.Id, .CostItemId = currency, .CostItemCount = cost.GetValueOrDefault(currency)});
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(PlayRouletteCommand)

RequirementsBlock PlayRouletteCommand::GetCondition() const {
    RequireParameter(BetId, "BetId");
    // The switch in Commit has no default, so a value outside this range would give the prize
    // without charging or counting the roll.
    if (RollType < RouletteRollType::Free || RollType > RouletteRollType::Payed) {
        throw InvalidOperationException("RollType parameter is invalid.");
    }
    return RequirementsBlock().Add<Check::CanRollRoulette>(Continue, BetId, RollType);
}

void PlayRouletteCommand::Commit(ExecutionContext& context) {
    auto& random = context.Random();
    const auto& bet = context.GameData().GetRouletteBet(BetId);
    const auto& sector = Dereference(ToMagicBagOfPointers(bet.Sectors, &CaseDropSlot::Chance).Choose(random));
    // The upper bound of Next is exclusive, hence the added 1: limits of 2 and 5 call Next(2, 6),
    // which yields 2 to 5.
    const auto quantity = random.Next(sector.QuantityMin, WrappingAdd(sector.QuantityMax, 1));
    auto reward =
        Cases::Choose(sector.Type, quantity, sector.Variationality, random, context, ItemFlags::NotDroppedInRoulette);
    // Credited before the event is raised, since the event takes `reward` over by move.
    Items::AddReward(reward, context);

    switch (RollType) {
        case RouletteRollType::Free: CountFreeRoll(context); break;
        case RouletteRollType::Advertisement: SpendAdvertisementRoll(context); break;
        case RouletteRollType::Payed: PayForRoll(bet, context); break;
    }
    context.Raise(CasinoRouletteRollEvent{
        .BetId = BetId, .Reward = std::move(reward), .WonSectorType = sector.Type, .Type = RollType});
}

std::string PlayRouletteCommand::ToString() const {
    return Format("{0}, Bet Id: {1}, Roll Type: {2}.", ShortName(), BetId, RollType);
}

}  // namespace scorvex
