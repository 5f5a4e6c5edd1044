/*
 * Defines the field tables of the shop, offer, purchase and casino events, whose structs hold data
 * and no behaviour.
 */
#include "shared/events/shop_events.h"

namespace scorvex {

// The four shop refresh events have the same single field but keep separate types, so the type
// alone tells which shop was restocked.
SCORVEX_RECORD(SpecialOfferActivatedEvent, SpecialOfferId, Duration)
SCORVEX_RECORD(SpecialOfferBoughtEvent, SpecialOfferId, TimeTillExpiration)
SCORVEX_RECORD(SpecialOfferUnlockedEvent, SpecialOfferId)
SCORVEX_RECORD(InAppPurchaseCompletedEvent, InAppPurchaseId, Items, NumberOfCurrencySpent)
SCORVEX_RECORD(PromoCodeActivatedEvent, PromoCode)
SCORVEX_RECORD(TournamentPassActivatedEvent, TournamentId)
SCORVEX_RECORD(PremiumActivatedEvent, DaysAdded, TotalDaysRemaining)
SCORVEX_RECORD(CasinoRouletteAttemptPurchasedEvent, BetId, CostItemId, CostItemCount)
SCORVEX_RECORD(CasinoRouletteRollEvent, BetId, Reward, WonSectorType, Type)
SCORVEX_RECORD(WeaponShopRefreshEvent, CircleTimeLeft)
SCORVEX_RECORD(TalentShopRefreshEvent, CircleTimeLeft)
SCORVEX_RECORD(PlaycardShopRefreshEvent, CircleTimeLeft)
SCORVEX_RECORD(CarShopRefreshEvent, CircleTimeLeft)

}  // namespace scorvex
