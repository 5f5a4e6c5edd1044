#pragma once

#include "client/battle/presentations/deferred_death_ability_behaviour.h"

namespace scorvex {

/// A placed C4 charge going off: every target shows the blast's damage (thrown up on the blast's own cell), the
/// charge's pooled explosion goes off where it lies, and the charge's held-back death follows.
class C4ExplosionAbility : public DeferredDeathAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The blast's template.
    engine::OptionalHandle<engine::Node> Explosion_template;

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;
    /// Sets a pooled copy of the blast off at the owner.
    void Explode();

protected:
    /// How one member of the family shows its blast.
    struct BlastLook {
        /// Every damaged target is thrown up, or only one on the blast's own cell.
        bool throwUpEverywhere = false;
        /// Thrown up at all.
        bool throwUp = true;
        bool lighting = true;
        ActionStatus result = ActionStatus::Next;
    };
    virtual BlastLook Look() const { return {}; }
    std::string DeferringAbilityId() const override { return "C4Explosion"; }

    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    void ShowBlast();
};

}  // namespace scorvex
