/*
 * Works out which lots are on sale and at what cost, which special offers may start, and when
 * cycle rewards are due. Offers first pass a check of shop state and dates, and then their own
 * condition is run against a requirement context. Cycle reward times are in game-time ticks; they
 * are calculated and returned here, not stored. The first timer of a lot is found by going back to
 * an earlier generation time and stepping forward from it.
 */
#include "shared/world/strategy/shop_helper.h"

#include <fmt/format.h>

#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/requirement_contexts.h"

namespace scorvex {
namespace {

void RequirePositive(TimeSpan updatePeriod) {
    if (updatePeriod.Ticks <= 0) throw InvalidOperationException("Cycle Reward update period less than zero!");
}

}  // namespace

Entity& ShopHelper::Get() const {
    if (auto* entity = World().TagManager.GetEntity(SHOP_TAG)) return *entity;
    throw InvalidOperationException("Shop's entity is not found in world.");
}

std::vector<const ShopLot*> ShopHelper::GetItemsOnSale() const {
    return GameData().GetShopLots().FindAll([&](const ShopLot& lot) { return IsOnSale(lot); });
}

bool ShopHelper::IsOnSale(const ShopLot& lot) const {
    // Either is enough: an entry in the shop's unlocked set, or the item's own rule applied to the
    // player.
    return GetShop().UnlockedItems.Contains(lot.Item->Id) || lot.Item->IsUnloked(Services().Get<PlayerHelper>());
}

ItemsWithQuantity ShopHelper::GetCost(std::string_view shopLotId, std::int32_t count) const {
    const auto* lot = GameData().FindShopLot(shopLotId);
    // An unknown lot and a cycle reward both give an empty cost, so callers cannot tell the two
    // apart from the result.
    if (!lot || lot->Shop == ShopType::CycleReward) return {};
    auto cost = ToItems(lot->Cost);
    ScaleValue(cost, count);
    return cost;
}

std::vector<const SpecialOffer*> ShopHelper::GetPendingSpecialOffers() const {
    // One context serves the whole pass, so each offer is judged by the same levels, game day and
    // purchase facts.
    const SpecialOfferRequirementContext context(Services());
    return GameData().GetSpecialOffers().FindAll([&](const SpecialOffer& offer) {
        // This comes first so that the condition is not run for offers that cannot start. A
        // missing condition therefore throws only for an offer that could.
        if (!MayStart(offer)) return false;
        if (!offer.ActivationCondition) {
            throw InvalidOperationException(fmt::format("SpecialOffer '{}' has no ActivationCondition.", offer.Id));
        }
        return offer.ActivationCondition.Invoke(context);
    });
}

bool ShopHelper::MayStart(const SpecialOffer& offer) const {
    const auto& shop = GetShop();
    if (shop.ActiveSpecialOffers.Contains(offer.Id)) return false;
    const auto& completed = shop.CompletedSpecialOfferIds;
    // Completion bars one-time offers alone; others may start again once they are no longer
    // active.
    if (offer.IsOneTime && completed && completed->Contains(offer.Id)) return false;
    if (!offer.StartDate) return true;

    // Game time is added to the player's creation date to get a calendar date comparable with the
    // offer's start.
    const auto calendarNow = Services().Get<PlayerHelper>().GetPlayer().CreationDate + Time().Span();
    // Both ends are included: an offer that starts on the 10th and lasts 3 days may start up to
    // the same hour on the 13th.
    return *offer.StartDate <= calendarNow && calendarNow - *offer.StartDate <= offer.Duration;
}

TimeSpan ShopHelper::GetTimeToCycleRewardGeneration(std::string_view shopLotId) const {
    // A lot without a timer gets the largest possible time, so it reads as far from due instead of
    // ready.
    const auto timer = GetShop().CycleRewardTimers.GetValueOrDefault(shopLotId, TimeSpan::MaxValue.Ticks);
    return timer <= Now() ? TimeSpan::Zero : TimeSpan{timer - Now()};
}

std::int64_t ShopHelper::CalculateNextGenerationCycleRewardTime(std::int64_t previousGenerationTime,
                                                                TimeSpan updatePeriod) const {
    return CalculateNextGenerationCycleRewardTime(previousGenerationTime, Time().Span(), updatePeriod);
}

std::int64_t ShopHelper::CalculateNextGenerationCycleRewardTime(std::int64_t previousGenerationTime, TimeSpan gameTime,
                                                                TimeSpan updatePeriod) {
    // Zero is refused as well as negative periods, since steps of no length would make no
    // progress.
    RequirePositive(updatePeriod);
    return FirstStepAtOrAfter(previousGenerationTime, updatePeriod, gameTime.Ticks);
}

std::int64_t ShopHelper::CalculatePreviousGenerationCycleRewardTime(DateTime serverTime, TimeSpan gameTime,
                                                                    TimeSpan updatePeriod) const {
    RequirePositive(updatePeriod);  // stepping back by a period that is not positive would never end
    const auto renewalTime = GameData().ShopSettings().TimeUpdateCyclicalRewards;
    return PeriodBeforeLastRenewal(serverTime, gameTime, renewalTime, updatePeriod);
}

std::int64_t ShopHelper::GetInitCycleRewardTimer(DateTime serverTime, TimeSpan gameTime, TimeSpan updatePeriod) const {
    const auto previous = CalculatePreviousGenerationCycleRewardTime(serverTime, gameTime, updatePeriod);
    // The given game time is passed on so that both steps use the same moment; the overload
    // without it would read the helper's own clock.
    return CalculateNextGenerationCycleRewardTime(previous, gameTime, updatePeriod);
}

}  // namespace scorvex
