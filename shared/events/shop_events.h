#pragma once

// Shops, offers, purchases and the casino.

#include "base/time_span.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"

namespace scorvex {

/// An offer opened, for `Duration` from now.
struct SpecialOfferActivatedEvent final : IEvent {
    Text SpecialOfferId;
    TimeSpan Duration;
    static const RecordType& Table();
};

/// The player took an active offer.
struct SpecialOfferBoughtEvent final : IEvent {
    Text SpecialOfferId;
    TimeSpan TimeTillExpiration;
    static const RecordType& Table();
};

/// An offer became available.
struct SpecialOfferUnlockedEvent final : IEvent {
    Text SpecialOfferId;
    static const RecordType& Table();
};

/// A real-money purchase was granted; `Items` include the effect of buffs.
struct InAppPurchaseCompletedEvent final : ITrackedEvent {
    Text InAppPurchaseId;
    Shared<ItemsWithQuantity> Items;
    std::int32_t NumberOfCurrencySpent = 0;
    static const RecordType& Table();
};

/// A promo code was redeemed.
struct PromoCodeActivatedEvent final : IEvent {
    Text PromoCode;
    static const RecordType& Table();
};

/// The player activated a pass for the current tournament.
struct TournamentPassActivatedEvent final : IEvent {
    Text TournamentId;
    static const RecordType& Table();
};

/// The player spent premium days. The days remaining are rounded up.
struct PremiumActivatedEvent final : IEvent {
    std::int32_t DaysAdded = 0;
    std::int32_t TotalDaysRemaining = 0;
    static const RecordType& Table();
};

/// The player paid for a spin.
struct CasinoRouletteAttemptPurchasedEvent final : IEvent {
    Text BetId;
    Text CostItemId;
    std::int32_t CostItemCount = 0;
    static const RecordType& Table();
};

/// The roulette stopped and paid out.
struct CasinoRouletteRollEvent final : ITrackedEvent {
    Text BetId;
    Shared<ItemsWithQuantity> Reward;
    CaseDropType WonSectorType{};
    RouletteRollType Type{};
    static const RecordType& Table();
};

/// The weapon shop renewed its stock.
struct WeaponShopRefreshEvent final : IEvent {
    TimeSpan CircleTimeLeft;
    static const RecordType& Table();
};

/// The talent shop renewed its stock.
struct TalentShopRefreshEvent final : IEvent {
    TimeSpan CircleTimeLeft;
    static const RecordType& Table();
};

/// The playcard shop renewed its stock.
struct PlaycardShopRefreshEvent final : IEvent {
    TimeSpan CircleTimeLeft;
    static const RecordType& Table();
};

/// The car shop renewed its stock.
struct CarShopRefreshEvent final : IEvent {
    TimeSpan CircleTimeLeft;
    static const RecordType& Table();
};

}  // namespace scorvex
