#pragma once

#include <functional>

#include "client/battle/entities/grenades.h"
#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A fighter throws a grenade from its pool at the target cell; the grenade flies, lies a moment and goes off, and
/// only then do the targets show what it did: thrown up on the target cell, struck around it. The throw's sequence
/// waits for the blast, so that its damage and deaths are shown within the use.
class GrenadeAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    GrenadeAbilityBehaviour();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    // Animation events.
    void OnDroppedGrenade();
    void OnGrenadeAbilityAnimationComplete();

    /// The grenade went off.
    void Explode(Grenade* g);

    /// Set by the template; pooled by its name.
    engine::OptionalHandle<Grenade> grenade_template;

    engine::Handle<Grenade> _activeGrenade;
    bool _isReadyDrop = false;
    /// What the blast shows.
    std::function<void()> executeAction;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// The targets, as the blast shows them.
    void ShowBlast();
    bool blastShown_ = false;
};

/// The grenade of a fighter who dies with one in hand ("ExplosivesExpert"): when its death comes up in the queue with
/// that use waiting behind it, the throw plays first, and the death inside it, before the weapon comes back.
class GrenadeSuicideAbilityBehaviour : public GrenadeAbilityBehaviour {
public:
    static const RecordType& Table();

    SequencePtr Use(const WrapperPtr& evt) override;
    /// What the queue plays for the owner's death.
    SequencePtr DeferredDeath(const WrapperPtr& e);

protected:
    void OnCreated() override;

private:
    SequencePtr _deferredDeath;
};

}  // namespace scorvex
