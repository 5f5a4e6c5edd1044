#pragma once

#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

/// Finds the record of the battle that the player has started and not yet completed.
class BattleHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    Entity* Find() const;
    Entity& Get() const;
    BattleComponent& GetBattle(const Entity& battleEntity) const;
    /// Null when the entity has none.
    StartedComponent* GetStarted(const Entity& battleEntity) const;
};

}  // namespace scorvex
