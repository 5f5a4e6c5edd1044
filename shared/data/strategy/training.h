#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

struct AbilityTemplate;

/// A talent that a playcard can learn, with the abilities it grants in battle.
struct TalentTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    ReadOnlyList<AbilityTemplate> GrantedAbilities;
};

/// The price and duration of teaching a playcard its talent number `Id`.
struct TalentTrainingTemplate final : Document {
    std::int32_t Id = 0;
    Embedded<ItemWithQuantity> CostOfTraining;
    TimeSpan Time;
};

/// Playcard training, in which a playcard earns cards of its own kind over time.
struct TrainingSettings final : Document {
    std::int32_t Id = 0;
    std::int32_t ExperiencePerHour = 0;            ///< Cards.
    std::int32_t AdvertisementTrainingLength = 0;  ///< Hours.
    Embedded<ItemWithQuantity> HourTrainingCost;
    Embedded<ItemWithQuantity> HourTrainingSpeedupCost;
    std::int32_t MaximumSlotsNumber = 0;
    std::int32_t FreeSlots = 0;
    TrainingSettingsUnlockSlotRealMoneyCostFormulaExpression UnlockSlotRealMoneyCostFormula;
    std::int32_t NumberAdvertisementTrainingPerPeriod = 0;
    TimeSpan AdvertisementTrainingUpdatePeriod;
    Text Platforms;  ///< Training is offered on a platform whose name occurs in this text.

    /// `ExperiencePerHour` as a divisor; fails unless it is positive.
    std::int32_t GetCheckedExperiencePerHour() const;
};

}  // namespace scorvex
