// The shop, offers and purchases, cases, tournaments and the roulette.

#include <algorithm>

#include "shared/commands/strategy/checks/check_support.h"
#include "shared/data/strategy/casino.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"

namespace scorvex::strategy::Check {

using namespace detail;

namespace {

// An unknown lot gives CannotTell, so the test may rely on having a lot and judges only its terms.
template <class Test>
Verdict AboutLot(Services services, const Text& shopLotId, Test test) {
    const auto* lot = Data(services).FindShopLot(shopLotId);
    return lot ? Verdict(test(*lot)) : CannotTell;
}

// The case is reached in two steps: the item by its id, then the case template by the item's
// template id. An item that is not a case fails the second step and gives CannotTell.
template <class Test>
Verdict AboutCase(Services services, std::int32_t caseItemId, Test test) {
    return AboutItem(services, caseItemId, [&](const Entity& item) {
        const auto* caseTemplate = Data(services).FindCaseTemplate(ItemOf(item).TemplateId);
        return caseTemplate ? Verdict(test(*caseTemplate)) : CannotTell;
    });
}

/// The client picks the count, so its products must not wrap around to a bargain.
bool IsSaneOrder(Services services, const ShopLot& lot, std::int64_t count) {
    // The 64-bit count keeps the product from wrapping. A count of 2,000,000 at 2,000 each is
    // 4,000,000,000, which is above INT32_MAX and refused; in 32 bits it would have become
    // -294,967,296. A lot without a cost has a price of 0, and std::abs makes the sign irrelevant.
    const auto price = lot.Cost ? std::abs(count * lot.Cost->Quantity) : 0;
    // The comparison with true matters because the answer may also be CannotTell: only a definite
    // yes lets the order through.
    return price <= INT32_MAX && ItemCountIsGrantable(services, lot.Item->Id, std::abs(count * lot.Quantity)) == true;
}

}  // namespace

Verdict ShopSellingItem(Services services, const Text& shopLotId) {
    return AboutLot(services, shopLotId, [&](const ShopLot& lot) { return Helpers(services).Shop.IsOnSale(lot); });
}

// A count below 1 is a caller's mistake and throws before the lot is looked up.
Verdict CouldPurchaseItem(Services services, const Text& shopLotId, std::int32_t count) {
    if (count <= 0) throw ArgumentOutOfRangeException("count");
    return AboutLot(services, shopLotId, [&](const ShopLot& lot) {
        // A cycle reward can be taken only one at a time, whatever the player could afford.
        if (count > 1 && lot.Shop == ShopType::CycleReward) return false;
        // The size of the order is checked before its price is computed, so Prices::OfShopLot is
        // not reached with a count whose products are out of range.
        return IsSaneOrder(services, lot, count) &&
               Each::HasEnoughItems(services, Prices::OfShopLot(services, lot, count));
    });
}

// Applies to cycle rewards only; lots of every other shop type pass at once. A cycle reward passes
// when no waiting time is left.
Verdict IfItIsCycleRewardIsGenerated(Services services, const Text& shopLotId) {
    return AboutLot(services, shopLotId, [&](const ShopLot& lot) {
        return lot.Shop != ShopType::CycleReward ||
               Helpers(services).Shop.GetTimeToCycleRewardGeneration(lot.Id) <= TimeSpan::Zero;
    });
}

bool SpecialOfferIsExist(Services services, const Text& specialOfferId) {
    return Data(services).HasSpecialOffer(specialOfferId);
}

// A refresh is due for either of two reasons: an active offer has ended, or a pending one is
// waiting to be activated. The current time is captured once, so all offers are measured against
// the same moment.
bool NeedRefreshSpecialOffers(Services services) {
    const auto& shop = Helpers(services).Shop;
    const auto& active = shop.GetShop().ActiveSpecialOffers;
    const auto hasEnded = [now = Now(services)](const auto& offer) { return now >= offer.second; };
    return std::any_of(active.begin(), active.end(), hasEnded) || !shop.GetPendingSpecialOffers().empty();
}

// An offer that is unknown, has no purchase, or has a purchase without a cost gives CannotTell.
// The conditions run in that order because each one dereferences what the one before has tested.
Verdict SpecialOfferCanBeAccepted(Services services, const Text& specialOfferId) {
    const auto* offer = Data(services).FindSpecialOffer(specialOfferId);
    if (!offer || !offer->SpecialOfferPurchase || !offer->SpecialOfferPurchase->Cost) return CannotTell;
    return CanPay(services, *offer->SpecialOfferPurchase->Cost);
}

bool SpecialOfferIsActive(Services services, const Text& specialOfferId) {
    const auto& active = Helpers(services).Shop.GetShop().ActiveSpecialOffers;
    const auto* end = active.Find(Required(specialOfferId, "specialOfferId"));
    // The end is exclusive: an offer ending at 500 is active at 499 and no longer at 500, the same
    // moment at which NeedRefreshSpecialOffers begins to report it.
    return end && Now(services) < *end;
}

bool InAppPurchaseIsExist(Services services, const Text& inAppPurchaseId) {
    return Data(services).HasInAppPurchase(inAppPurchaseId);
}

// A missing code counts as not used, so this check does not show that a code was supplied.
bool IsPromoCodeNotUsed(Services services, const Text& promoCode) {
    return !promoCode || !Helpers(services).Player.GetPlayer().UsedPromoCodes.Contains(*promoCode);
}

// Daily cases and other cases have separate limits. Any daily opening that still exists, even a
// finished one, blocks another daily case. For the rest only unfinished openings count, against a
// limit of 1, or 2 with premium. With one finished and one unfinished opening, a premium player
// may open another (1 < 2) and others may not (1 < 1).
Verdict CouldOpenAnotherCase(Services services, std::int32_t caseItemId) {
    return AboutCase(services, caseItemId, [&](const CaseTemplate& caseTemplate) {
        const auto& helpers = Helpers(services);
        std::int32_t dailyCount = 0;
        std::int32_t busyCount = 0;
        for (const auto& entity : helpers.Processes.List(ProcessType::CaseOpen)) {
            const auto& opening = helpers.Processes.GetProcess(entity);
            const auto& item = helpers.Items.GetItem(Processes::SingleInvolvedItemId(opening));
            // The daily kind is tested first, so a daily opening never takes up a place among the
            // ordinary ones.
            if (Data(services).GetCaseTemplate(item.TemplateId).Kind == CaseKind::Daily) {
                ++dailyCount;
            } else if (!opening.IsFinished(services.Get<GameTime>())) {
                ++busyCount;
            }
        }
        if (caseTemplate.Kind == CaseKind::Daily) return dailyCount == 0;
        return busyCount < (helpers.Player.HasPremium() ? 2 : 1);
    });
}

Verdict CouldOpenCaseWithBoost(Services services, std::int32_t caseItemId) {
    return AboutCase(services, caseItemId, [&](const CaseTemplate& caseTemplate) {
        // The opening has not begun, so none of its time has passed and the full time to open is
        // given for both arguments of the boost cost.
        const auto time = caseTemplate.TimeToOpen;
        return Each::HasEnoughItems(services, Helpers(services).Processes.GetBoostCost(time, time));
    });
}

Verdict HasEnoughStarsForCase(Services services) {
    const auto& settings = Data(services).CaseSettings();
    if (!settings.StarCase || !settings.StarCaseCost) return CannotTell;
    return CanPay(services, *settings.StarCaseCost);
}

// Relies on the remaining time being exactly zero once the cooldown is over. Without a configured
// star case there is no cooldown to speak of, hence CannotTell.
Verdict StarCaseCooldownPassed(Services services) {
    if (!Data(services).CaseSettings().StarCase) return CannotTell;
    return Helpers(services).Player.GetTimeToStarCaseUpdate(Now(services)) == TimeSpan::Zero;
}

// Two present ids are compared without regard to case, so "Cup" and "cup" are the same tournament.
// If just one is missing they differ and the result is true; if both are missing they are equal
// and it is false.
bool IsNotInTournament(Services services, const Text& tournamentId) {
    const auto& current = Helpers(services).Player.GetPlayer().TournamentId;
    return current && tournamentId ? !EqualsIgnoreCase(*current, *tournamentId) : current != tournamentId;
}

Verdict HasEnoughTournamentPointsForCase(Services services) {
    const auto& settings = Data(services).TournamentSettings();
    if (!settings.TournamentCase || !settings.TournamentCaseCost) return CannotTell;
    return CanPay(services, *settings.TournamentCaseCost);
}

bool CanRollRoulette(Services services, const Text& betId, RouletteRollType type) {
    const auto& helpers = Helpers(services);
    // Every type other than these two is paid for. Such a roll may use any bet, and its cost
    // passes through the buffs before it is compared with the player's items.
    if (type != RouletteRollType::Free && type != RouletteRollType::Advertisement) {
        const auto cost = ToItems(Data(services).GetRouletteBet(betId).Cost);
        return Each::HasEnoughItems(services, helpers.BuffHelper.GetRouletteRollCost(cost));
    }
    const auto& freeBet = Data(services).CasinoSettings().FreeBet;
    // Rolls that cost nothing are tied to the configured free bet, so they cannot be spent on
    // another one. If no free bet is configured, every named bet is refused here.
    if (betId != (freeBet ? Text(freeBet->Id) : std::nullopt)) return false;
    const auto& player = helpers.Player;
    return (type == RouletteRollType::Free ? player.GetRouletteFreeRolls() : player.GetRouletteAdvertisementRolls()) >
           0;
}

}  // namespace scorvex::strategy::Check
