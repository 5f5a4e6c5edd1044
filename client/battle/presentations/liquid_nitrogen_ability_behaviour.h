#pragma once

#include "client/battle/presentations/deferred_death_ability_behaviour.h"

namespace scorvex {

/// A freezing blast that a fighter lets go as it dies: the pooled cloud goes off where the fighter stands, every
/// target shows the ability, its light and its effects, and fighters take their frozen look; then the deaths it
/// caused play, and last the owner's own.
class LiquidNitrogenAbilityBehaviour final : public DeferredDeathAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The freezing cloud, a plain effect that ends itself.
    engine::OptionalHandle<engine::Node> FrozenExplosion_template;

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    /// Gathers every follow-up event of the use by the same user and command, whatever its cause.
    std::shared_ptr<ExtractResult<EventTarget>> ExtractAbilityEffects(const WrapperPtr& evnt) override;
    std::string DeferringAbilityId() const override { return "LiquidNitrogen"; }

private:
    void ShowBlast();
};

}  // namespace scorvex
