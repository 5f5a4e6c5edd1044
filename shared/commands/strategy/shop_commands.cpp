/*
 * Handles what a player gets through the shop: lots and cycle rewards, special offers, real-money
 * purchases and promo codes. Commits grant items through the shared item rules, then update the
 * shop or player records and raise events where the command has one. Special offers live in a map
 * from offer id to end tick, which the refresh command fills and prunes and which buying an offer
 * takes an entry from. Both ways of buying an offer, with game currency or real money, end in the
 * same completion step.
 */
#include "shared/commands/strategy/shop_commands.h"

#include <algorithm>

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/shop_events.h"

namespace scorvex {

using namespace strategy;

namespace {

ShopComponent& ShopOf(ExecutionContext& context) { return context.Get<ShopHelper>().GetShop(); }

/// The next reward comes strictly after now: at a timer equal to now the lot could be taken again and again.
void RestartCycleTimer(const ShopLot& lot, ExecutionContext& context) {
    auto* timer = ShopOf(context).CycleRewardTimers.Find(lot.Id);
    // Lots without a running timer or without a period are ordinary purchases, and nothing is
    // restarted for them.
    if (!timer || !lot.CyclePeriod) return;
    // With a timer of 500, a period of 100 and a present time of 500, the search starts at 501, so
    // 500 itself no longer qualifies.
    const auto nextTick = context.Time.Span() + TimeSpan::FromTicks(1);
    *timer = ShopHelper::CalculateNextGenerationCycleRewardTime(*timer, nextTick, *lot.CyclePeriod);
}

/// Does nothing for an offer that is not active.
void CompleteOffer(const SpecialOffer& offer, ExecutionContext& context) {
    auto& shop = ShopOf(context);
    // Removes the entry and answers its end tick in one step. A second call for the same offer
    // finds nothing and returns, so the offer is not recorded or announced twice.
    const auto endTime = shop.ActiveSpecialOffers.Take(offer.Id);
    if (!endTime) return;

    shop.CompletedSpecialOfferIds.Ensure().Add(offer.Id);
    // Clamped because the end may have passed while the entry was still in the map: an end of 900
    // at a present time of 1000 reports zero, not -100.
    const auto timeLeft = std::max(TimeSpan::Zero, TimeSpan::FromTicks(*endTime) - context.Time.Span());
    context.Raise(SpecialOfferBoughtEvent{.SpecialOfferId = offer.Id, .TimeTillExpiration = timeLeft});
}

/// An offer with a start date ends at the same moment for everyone, however late a player meets it.
TimeSpan RemainingTime(const SpecialOffer& offer, ExecutionContext& context) {
    if (!offer.StartDate) return offer.Duration;
    // `context.Time` counts from the creation of the player, so the creation date is added to get
    // a date that can be compared with `StartDate`.
    const auto now = context.Get<PlayerHelper>().GetPlayer().CreationDate + context.Time.Span();
    // For a start on day 10 and a duration of 5 days, day 12 leaves 3 days and day 16 leaves zero.
    // Day 8 would give 7, so the end stays on day 15 there too.
    return std::max(TimeSpan::Zero, offer.Duration - (now - *offer.StartDate));
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(PurchaseItemCommand)

RequirementsBlock PurchaseItemCommand::GetCondition() const {
    RequirePositiveCount(Count);
    // The lot check is marked `Stop` because the checks after it look up the same lot and mean
    // nothing without it.
    return RequirementsBlock()
        .Add<Check::ShopSellingItem>(Stop, ShopLotId)
        .Add<Check::CouldPurchaseItem>(Continue, ShopLotId, Count)
        .Add<Check::IfItIsCycleRewardIsGenerated>(Continue, ShopLotId);
}

void PurchaseItemCommand::Commit(ExecutionContext& context) {
    const auto& lot = context.GameData().GetShopLot(ShopLotId);
    // Uses the shared price rule, so case and premium buffs apply to the charge. Pricing the lot
    // in another way here could make the charge differ from the price that was tested.
    Items::SubtractCost(Prices::OfShopLot(context, lot, Count), context);
    // A lot of 5 bought 3 times adds 15 units. The checked product fails on overflow instead of
    // wrapping to a wrong quantity.
    Items::AddItem(*lot.Item, CheckedMultiply(lot.Quantity, Count), context);
    ShopOf(context).LastPurchaseGameTime = context.Time.Ticks();
    RestartCycleTimer(lot, context);
}

std::string PurchaseItemCommand::ToString() const {
    return Format("{0}, Shop Lot Id: {1}, Count: {2}.", ShortName(), ShopLotId, Count);
}

SCORVEX_STRATEGY_COMMAND(AcceptSpecialOfferCommand)

RequirementsBlock AcceptSpecialOfferCommand::GetCondition() const {
    RequireParameter(SpecialOfferId, "SpecialOfferId");
    return RequirementsBlock()
        .Add<Check::SpecialOfferIsExist>(Continue, SpecialOfferId)
        .Add<Check::SpecialOfferCanBeAccepted>(Continue, SpecialOfferId)
        .Add<Check::SpecialOfferIsActive>(Continue, SpecialOfferId);
}

void AcceptSpecialOfferCommand::Commit(ExecutionContext& context) {
    const auto& offer = context.GameData().GetSpecialOffer(SpecialOfferId);
    Items::AddReward(ToItems(offer.SpecialOfferPurchase->Items), context);
    Items::SubtractCost(ToItems(offer.SpecialOfferPurchase->Cost), context);
    CompleteOffer(offer, context);
}

std::string AcceptSpecialOfferCommand::ToString() const {
    return Format("{0}, Special Offer Id: {1}", ShortName(), SpecialOfferId);
}

SCORVEX_STRATEGY_COMMAND(RefreshSpecialOfferCommand)

RequirementsBlock RefreshSpecialOfferCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::NeedRefreshSpecialOffers>(Continue);
}

void RefreshSpecialOfferCommand::Commit(ExecutionContext& context) { RefreshOffers(context); }

void RefreshSpecialOfferCommand::RefreshOffers(ExecutionContext& context) {
    auto& activeOffers = ShopOf(context).ActiveSpecialOffers;
    // An offer that ends exactly now counts as ended: an end tick of 1000 is dropped at 1000.
    // Dropping raises no event.
    activeOffers.RemoveWhere([&](const auto& offer) { return offer.second <= context.Time.Ticks(); });

    for (const auto* offer : context.Get<ShopHelper>().GetPendingSpecialOffers()) {
        const auto remaining = RemainingTime(*offer, context);
        // The map keeps the absolute end tick, while the event carries the time left. With 1000
        // ticks now and 300 remaining, 1300 is stored. `CompleteOffer` relies on this form when it
        // works out the time left.
        activeOffers.Add(offer->Id, (context.Time.Span() + remaining).Ticks);
        context.Raise(SpecialOfferActivatedEvent{.SpecialOfferId = offer->Id, .Duration = remaining});
    }
}

SCORVEX_STRATEGY_COMMAND(CompleteInAppPurchaseCommand)

RequirementsBlock CompleteInAppPurchaseCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::InAppPurchaseIsExist>(Continue, InAppPurchaseId);
}

void CompleteInAppPurchaseCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    const auto& purchase = context.GameData().GetInAppPurchase(InAppPurchaseId);
    // The buffed reward is both what is granted and what the event reports, so it may be moved
    // into the event only after the grant.
    auto reward = helpers.BuffHelper.GetInAppReward(ToItems(purchase.Items));
    // The player has already paid real money, so the grant is asked to skip errors instead of
    // failing the whole command.
    Items::AddReward(reward, context, {.SkipErrors = true});

    const auto sellsPurchase = [&](const SpecialOffer& offer) { return offer.InAppPurchase.Get() == &purchase; };
    // A purchase that no offer sells matches nothing and completes none. The match is by address,
    // so `purchase` must stay a reference into the game data.
    if (const auto* offer = context.GameData().GetSpecialOffers().Find(sellsPurchase)) CompleteOffer(*offer, context);

    auto& player = helpers.Player.GetPlayer();
    player.LastInAppPurchaseTime = context.Time.Ticks();
    player.LastInAppPurchaseId = purchase.Id;
    context.Raise(InAppPurchaseCompletedEvent{.InAppPurchaseId = InAppPurchaseId,
                                              .Items = std::move(reward),
                                              .NumberOfCurrencySpent = purchase.ApproximateCost});
}

std::string CompleteInAppPurchaseCommand::ToString() const {
    return Format("{0}, In-App Purchase Id: {1}", ShortName(), InAppPurchaseId);
}

SCORVEX_STRATEGY_COMMAND(ActivatePromoCodeCommand)

RequirementsBlock ActivatePromoCodeCommand::GetCondition() const {
    // The commit dereferences both the reward and the code, so a command that lacks either is
    // refused here.
    RequireParameter(Reward, "Reward");
    RequireParameter(PromoCode, "PromoCode");
    return RequirementsBlock().Add<Check::IsPromoCodeNotUsed>(Continue, PromoCode);
}

void ActivatePromoCodeCommand::Commit(ExecutionContext& context) {
    // A copy is granted, so that the command keeps the bytes from which its revision was made.
    Items::AddReward(ItemsWithQuantity(*Reward), context, {.SkipErrors = true});
    // Records the code as used by this player, which is what the condition's check on repeated use
    // depends on.
    context.Get<PlayerHelper>().GetPlayer().UsedPromoCodes.Add(Dereference(PromoCode));
    context.Raise(PromoCodeActivatedEvent{.PromoCode = PromoCode});
}

std::string ActivatePromoCodeCommand::ToString() const {
    return Format("{0}, Promo Code: {1}, Reward: {2}", ShortName(), PromoCode, Reward);
}

}  // namespace scorvex
