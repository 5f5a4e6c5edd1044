/*
 * Plays the use's sound, shows the gathered hits together with the explosion in one step, then
 * appends the owner's held-back death. The hits follow the virtual Look, so a derived presentation
 * can change them without building another sequence. Initialize has to prepare the explosion
 * before Explode asks for it by name.
 */
#include "client/battle/presentations/c4_explosion_ability.h"

#include "client/battle/entities/explosions.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(C4ExplosionAbility, DeferredDeathAbilityBehaviour, Explosion_template)

void C4ExplosionAbility::Initialize(const Shared<Ability>& ability, AbilityType type) {
    DeferredDeathAbilityBehaviour::Initialize(ability, type);
    PrepareExplosion(Explosion_template.Get());
}

SequencePtr C4ExplosionAbility::GetCustomAbilityBehaviour(const WrapperPtr&) {
    actions = std::make_shared<SequenceOfAction>();
    actions->Add(PlayUseSound());
    const ActionStatus result = Look().result;
    actions->Add(Bind(this, [result](C4ExplosionAbility& self) {
        self.ShowBlast();
        return result;
    }));
    AppendDeferredDeath(*actions);
    return actions;
}

void C4ExplosionAbility::ShowBlast() {
    if (!effects) return;
    const BlastLook look = Look();
    // Copied: a death started here may set off another blast that reaches back.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // With the default look and the blast at (3, 5), a target at (3, 5) is thrown up and one
        // at (4, 5) gets the Attack1 reaction.
        const bool onTheBlast = abilityEvent && t.position == abilityEvent->TargetPosition;
        const bool thrownUp = look.throwUp && (look.throwUpEverywhere || onTheBlast);
        ShowHit(t, {.damageType = DamageType::Explode,
                    .attackType = thrownUp ? AttackType::ThrowUp : AttackType::Attack1,
                    .lightingPositive = look.lighting ? std::optional(false) : std::nullopt});
    }
    Explode();
}

void C4ExplosionAbility::Explode() {
    if (const engine::Node* blast = Explosion_template.Get()) SetOffExplosion(blast->Name(), GetNode().Position());
}

}  // namespace scorvex
