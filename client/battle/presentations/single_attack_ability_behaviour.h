#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// One attack of the owner's weapon on the main target. The weapon plays its own attack; before the blow the ability
/// names itself (the default attacks do not) and those passed by dodge; at the blow every target shows its result and
/// its death starts. A crushing weapon's kill ends in a finishing blow, which the sequence waits for.
///
/// It is also the shape that the other presentations follow:
///
///     card = GetOwnerAsCharacter();
///     InitializeAbilityParams();
///     actions = InitializeBaseCharacterActions(card.Get(), true);
///     if (!target || target->IsDead()) return actions;   // the opening alone
///     actions->Add(...);                                 // its own steps, each made with `Bind`
///     return actions;
class SingleAttackAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    SingleAttackAbilityBehaviour();

    // Animation events.
    void OnStartFinishing();
    void OnFinishingAnimationComplete();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

    /// The weapon's preparation of the blow, and the blow.
    void BeforeTheBlow();
    void AtTheBlow(bool targetHasDeath, const engine::Handle<IWeapon>& weapon);

    bool _finishingAnimationComplete = false;
};

}  // namespace scorvex
