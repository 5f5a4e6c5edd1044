/*
 * Builds the sequence a reload plays: the fighter leaves cover and turns busy, comes to its base
 * idle, gets the sound and the caption, then runs the steps of its own reload. The defensive
 * stance inherits that sequence, and the other classes registered here add no steps.
 */
#include "client/battle/presentations/reload_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(ReloadAbilityBehaviour, BaseAbilityBehaviour)
SCORVEX_COMPONENT(DefensiveAbilityBehaviour, ReloadAbilityBehaviour)
SCORVEX_COMPONENT(JetpackAbilityBehaviour, BaseAbilityBehaviour)
SCORVEX_COMPONENT(AdditionalStepAbilityBehaviour, BaseAbilityBehaviour)
SCORVEX_COMPONENT(Jetpack, engine::Component)

SequencePtr ReloadAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    const engine::Handle<ICharacter> fighter = card;
    actions = std::make_shared<SequenceOfAction>();
    actions->Add([fighter] {
        if (fighter) {
            fighter->SetCovered(false);
            fighter->SetBusy(true);
        }
        return ActionStatus::Next;
    });
    // The wait also ends when the fighter is gone, so a destroyed fighter cannot hold the sequence
    // here.
    actions->Add(SequenceOfAction::While([fighter] { return fighter && !fighter->IsBaseIdle(); }));
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](ReloadAbilityBehaviour& self) {
        const IDynamicObject* owner = self.Owner();
        if (self.abilityEvent && owner && owner->model()) {
            self.ShowAbilityHudInfo(*self.abilityEvent, owner->model()->Id, AbilityTypeEffect::Positive);
        }
        return ActionStatus::Next;
    }));
    // This call runs while the sequence is being built, not when playback gets here; only the
    // steps it returns play after the caption. A null or empty result takes the other branch.
    const SequencePtr reload = fighter->Reload(*abilityEvent);
    if (reload && reload->Count() > 0) {
        actions->AddRange(*reload);
    } else {
        // A melee weapon, or a dead fighter, has no reload to report the end: without this the fighter stays busy,
        // and its next action waits for ever.
        actions->AddFinishAction([fighter] {
            if (!fighter) return;
            fighter->SetBusy(false);
            fighter->OnActionComplete(nullptr);
        });
    }
    return actions;
}

}  // namespace scorvex
