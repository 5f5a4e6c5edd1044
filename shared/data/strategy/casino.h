#pragma once

#include <cstdint>
#include <string>

#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

/// One bet of the roulette: the price of a paid spin and the sectors of the wheel.
struct RouletteBet final : Document {
    std::string Id;
    Embedded<ItemWithQuantity> Cost;
    ReadOnlyList<CaseDropSlot> Sectors;
};

/// The bets on offer, and the spins that come free or for an advertisement.
struct CasinoSettings final : Document {
    std::int32_t Id = 0;
    std::int32_t FreeRollCount = 0;
    TimeSpan FreeRollsUpdatePeriod;
    std::int32_t AdvertisementRollCount = 0;
    TimeSpan AdvertisementRollsUpdatePeriod;
    ReadOnlyList<RouletteBet> Bets;
    DocumentReference<RouletteBet> FreeBet;  ///< The only bet of free and advertisement spins.
};

}  // namespace scorvex
