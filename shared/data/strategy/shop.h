#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

/// One lot on sale for an in-game currency, or a free reward that renews.
struct ShopLot final : Document {
    std::string Id;
    ShopType Shop{};
    DocumentReference<ItemTemplate> Item;
    LocalizedString NameOverride;
    DocumentReference<ItemIconSet> ItemIconOverride;
    std::int32_t Quantity = 0;
    Embedded<ItemWithQuantity> Cost;
    std::optional<TimeSpan> CyclePeriod;  ///< Present exactly for a cycle reward.

    bool HasCycleTimer() const { return Shop == ShopType::CycleReward && CyclePeriod >= TimeSpan::Zero; }
};

/// The renewal time of cycle rewards, the odds of duplicate playcards and the colours of rarities.
struct ShopSettings final : Document {
    std::int32_t Id = 0;
    TimeSpan TimeUpdateCyclicalRewards;  ///< Time of day.
    ShopSettingsPlaycardDuplicateDropChanceFormulaExpression PlaycardDuplicateDropChanceFormula;
    Text CommonRarityUiColor;
    Text UnCommonRarityUiColor;
    Text RareRarityUiColor;
};

}  // namespace scorvex
