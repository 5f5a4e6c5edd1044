#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

/// One slot of a case or sector of the roulette: a kind of goods, how many and how likely.
struct CaseDropSlot final : Document {
    std::int32_t Id = 0;
    CaseDropType Type{};
    std::int32_t QuantityMin = 0;
    std::int32_t QuantityMax = 0;
    std::optional<std::int32_t>
        Variationality;  ///< Different templates to give; absent: every unit is drawn on its own.
    float Chance = 0;    ///< A probability in a case, a weight on the roulette.
};

/// A box of random goods.
struct CaseTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    CaseKind Kind{};
    TimeSpan TimeToOpen;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel1;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel2;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel3;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel4;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel5;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel6;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel7;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel8;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel9;
    ReadOnlyList<CaseDropSlot> DropSlotsLevel10;
    bool IsOpen = false;  ///< Opened on receipt, never stored.

    /// The slots rolled for a player level: the table of that level, else the nearest one below it down to level
    /// 2, else that of level 1; any level outside 2 to 10 takes those of level 1.
    const ReadOnlyList<CaseDropSlot>& GetDropSlots(std::int32_t playerLevel) const;
};

/// The case given for the multiplayer win at position `Id`, counted from 0, of a repeating sequence.
struct CaseDropSequence final : Document {
    std::int32_t Id = 0;
    DocumentReference<CaseTemplate> Case;
};

/// The star case and the storage of cases.
struct CaseSettings final : Document {
    std::int32_t Id = 0;
    Embedded<ItemWithQuantity> StarCaseCost;
    DocumentReference<CaseTemplate> StarCase;
    std::int32_t CaseStorageCapacity = 0;
    std::int32_t PremiumAdditionalCaseStorageCapacity = 0;
    TimeSpan StarCaseUpdatePeriod;
};

}  // namespace scorvex
