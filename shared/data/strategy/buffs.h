#pragma once

#include <optional>
#include <string>

#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct AbilityTemplate;

/// The bounds of one economic multiplier, and how several buffs on it combine.
struct BuffCoefficient final : Document {
    CoefficientId Id{};
    float MinimumValue = 0;
    float MaximumValue = 0;
    scorvex::CombinationMethod CombinationMethod{};
};

/// An advantage that changes one coefficient; receiving its token item starts it.
struct Buff final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    std::optional<TimeSpan> Duration;  ///< Absent: without end.
    DocumentReference<BuffCoefficient> Coefficient;
    float CoefficientValue = 0;
    ReadOnlyList<AbilityTemplate> Abilities;
};

}  // namespace scorvex
