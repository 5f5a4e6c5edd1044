#pragma once

#include "client/battle/entities/grenades.h"
#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A fighter throws a bottle of fire at the target cell: the bottle is made in the hand, flies, breaks into flames
/// that stay on the floor a while, and the targets burn. The throw's sequence waits for the flames, so that their
/// damage and deaths are shown within the use.
class MolotovAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    MolotovAbilityBehaviour();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;
    void ShowEffects() override;

    // Animation events.
    virtual void OnEquipMolotov();
    /// The bottle broke.
    virtual void Explode(Grenade* g);
    virtual void OnDroppedMolotov();
    void OnMolotovAbilityAnimationComplete();

    /// Set by the template; copied at each throw.
    engine::OptionalHandle<Molotov> grenade_template;

    engine::Handle<Molotov> _activeGrenade;
    bool _isReadyDrop = false;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    /// Lets go of the bottle that broke.
    void Release();

private:
    bool shown_ = false;
};

/// A fighter sets itself alight: the molotov's throw at its own feet, with the sounds of its own fire.
class SelfImmolationAbilytiBehaviour : public MolotovAbilityBehaviour {
public:
    static const RecordType& Table();

    void OnEquipMolotov() override;
    void Explode(Grenade* g) override;
};

}  // namespace scorvex
