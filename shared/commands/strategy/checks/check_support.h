/*
 * Shared helpers that fetch services and turn questions about items into a Verdict. AboutItem
 * looks the entity up by id and runs the test on it; AboutItems nests two such lookups, so one
 * missing item makes the whole answer CannotTell. The component accessors then read what the test
 * needs from the found entities.
 */
#pragma once

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/rewards.h"

// What the predicates are written with.
namespace scorvex::strategy::Check::detail {

inline const GameData& Data(Services services) { return services.Get<GameData>(); }
inline const StrategyHelpers& Helpers(Services services) { return services.Get<StrategyHelpers>(); }
inline std::int64_t Now(Services services) { return services.Get<GameTime>().Ticks(); }

inline const std::string& Required(const Text& id, std::string_view paramName) {
    RequireNotNull(id, paramName);
    return *id;
}

// CannotTell stays CannotTell, so a missing item satisfies neither a predicate nor its negation.
inline Verdict Not(Verdict verdict) { return verdict ? Verdict(!*verdict) : CannotTell; }

/// What `test` says of the item's entity; cannot tell when there is no such item.
template <class Test>
Verdict AboutItem(Services services, std::int32_t itemId, Test test) {
    const auto* entity = Helpers(services).Items.Find(itemId);
    return entity ? Verdict(test(*entity)) : CannotTell;
}

template <class Test>
Verdict AboutItems(Services services, std::int32_t firstId, std::int32_t secondId, Test test) {
    // The inner Verdict passes through the outer lookup unchanged: a missing second item stays
    // CannotTell instead of turning into false.
    return AboutItem(services, firstId, [&](const Entity& first) {
        return AboutItem(services, secondId, [&](const Entity& second) { return test(first, second); });
    });
}

inline const ItemComponent& ItemOf(const Entity& entity) { return entity.RequireComponent<ItemComponent>(); }
inline PlaycardComponent& PlaycardOf(const Entity& entity) { return entity.RequireComponent<PlaycardComponent>(); }

inline Verdict CanPay(Services services, const ItemWithQuantity& cost) {
    return HasEnoughItems(services, cost.Item->Id, cost.Quantity);
}

}  // namespace scorvex::strategy::Check::detail
