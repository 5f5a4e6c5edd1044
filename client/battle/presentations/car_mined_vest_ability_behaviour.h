#pragma once

#include "client/battle/presentations/deferred_death_ability_behaviour.h"

namespace scorvex {

/// A car's mined vest blowing up with its dying owner: the pooled blast goes off where the owner stands, every target
/// shows its damage (the owner without a hit reaction) and its effects, the deaths it caused start, and the owner's
/// held-back death plays last, once.
class CarMinedVestAbilityBehaviour final : public DeferredDeathAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The blast's template.
    engine::OptionalHandle<engine::Node> explotion;

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    void ShowBlast();
};

}  // namespace scorvex
