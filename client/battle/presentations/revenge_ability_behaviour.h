#pragma once

#include "client/battle/presentations/single_attack_ability_behaviour.h"

namespace scorvex {

/// The single attack of a fighter that strikes back as it dies: its own death waits until the counter-attack
/// ("Revenge") that the same blow caused has played, and ends it.
class RevengeAbilityBehaviour final : public SingleAttackAbilityBehaviour {
public:
    static const RecordType& Table();

    SequencePtr Use(const WrapperPtr& evt) override;
    /// What the queue plays for the owner's death: nothing while a counter-attack waits, which then plays it.
    SequencePtr DeferredDeath(const WrapperPtr& e);

protected:
    void OnCreated() override;

private:
    SequencePtr _deferredDeath;
};

}  // namespace scorvex
