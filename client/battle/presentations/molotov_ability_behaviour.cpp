/*
 * Plays a throw in which animation events and a queued sequence meet through two members. The
 * equip event puts a copy of the template in the hand and keeps it in _activeGrenade, the drop
 * event lets it go, and the completion event raises _isReadyDrop. The sequence waits first for
 * that flag and then for _activeGrenade to clear, which happens when the bottle reports that it
 * exploded. Results are shown once a use, at the break or, failing that, after both waits.
 */
#include "client/battle/presentations/molotov_ability_behaviour.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(MolotovAbilityBehaviour, BaseAbilityBehaviour, grenade_template)
SCORVEX_COMPONENT(SelfImmolationAbilytiBehaviour, MolotovAbilityBehaviour)

MolotovAbilityBehaviour::MolotovAbilityBehaviour() {
    Expose("OnEquipMolotov", [this] { OnEquipMolotov(); });
    Expose("OnDroppedMolotov", [this] { OnDroppedMolotov(); });
    Expose("OnMolotovAbilityAnimationComplete", [this] { OnMolotovAbilityAnimationComplete(); });
}

void MolotovAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    BaseAbilityBehaviour::Initialize(ability, type);
    const Molotov* bottle = grenade_template.Get();
    if (!bottle) {
        Log().Error("The grenade template is missing on " + GetNode().Name());
        return;
    }
    // Prepares the blast of the template itself, not that of a thrown copy; a template without a
    // blast is accepted silently.
    if (const scorvex::Explosion* blast = bottle->explosion_template.Get()) PrepareMolotovExplosion(&blast->GetNode());
}

SequencePtr MolotovAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // Rearmed for each use: left true from the last one, it would make ShowEffects return at once
    // and show nothing.
    shown_ = false;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](MolotovAbilityBehaviour& self) {
        // Lowered before the throw is triggered, so that a flag left up by an earlier throw cannot
        // end the first wait early.
        self._isReadyDrop = false;
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        StartThrow(*c, self._controller, UnitOf(self.World(), self.targetOrthoPosition));
        return ActionStatus::NextFrame;
    }));
    actions->Add(Bind(this, [](MolotovAbilityBehaviour& self) {
        self.PlaySound("AbilityConsumable_GrenadeWhoosh");
        if (ICharacter* c = self.card.Get()) c->SetTrigger("ThrowStuff");
        return ActionStatus::NextFrame;
    }));
    // The handle is tested before the flag, so the wait also ends if this presentation is
    // destroyed meanwhile.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<MolotovAbilityBehaviour>(this)] { return self && !self->_isReadyDrop; }));
    // Until the bottle breaks, which may come after the throw's animation.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<MolotovAbilityBehaviour>(this)] { return self && self->_activeGrenade; }));
    actions->Add(Bind(this, [](MolotovAbilityBehaviour& self) {
        // A bottle that went without breaking still leaves the targets to show.
        self.ShowEffects();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void MolotovAbilityBehaviour::OnEquipMolotov() {
    ICharacter* c = card.Get();
    const Molotov* bottle = grenade_template.Get();
    if (!ActivatedAbility() || !c || !bottle) return;
    engine::Node& copy = TakeInHand(*c, bottle->GetNode());
    auto* molotov = copy.GetComponent<Molotov>();
    if (!molotov) return;
    // From here the sequence's second wait holds. With no copy made, an empty handle lets that
    // wait pass at once.
    _activeGrenade = molotov;
    molotov->world = engine::Handle<TacticalViewInstance>(World());
    molotov->targetOrthoPosition = targetOrthoPosition;
    molotov->OnExploded.Connect(*this, [this](Grenade* g) { Explode(g); });
}

void MolotovAbilityBehaviour::OnDroppedMolotov() {
    if (!ActivatedAbility()) return;
    if (Molotov* bottle = _activeGrenade.Get()) bottle->Dropped();
}

void MolotovAbilityBehaviour::OnMolotovAbilityAnimationComplete() {
    if (ActivatedAbility()) _isReadyDrop = true;
}

void MolotovAbilityBehaviour::Release() {
    // The link is cut before the handle is cleared, as the bottle is reached through that handle.
    if (Molotov* bottle = _activeGrenade.Get()) bottle->OnExploded.Disconnect(*this);
    _activeGrenade = nullptr;
}

void MolotovAbilityBehaviour::Explode(Grenade*) {
    if (!_activeGrenade) return;
    PlaySound("AbilityMolotovStart");
    // Clears the handle that the sequence waits on, and makes a repeated call stop at the check
    // above.
    Release();
    ShowEffects();
}

void MolotovAbilityBehaviour::ShowEffects() {
    // The flag goes up even when there are no effects. Once the break has shown the results, the
    // sequence's later call therefore does nothing.
    if (std::exchange(shown_, true) || !effects) return;
    TacticalViewInstance* world = World();
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (EventTarget t : gathered) {
        const bool burnsAlready = !t.statusEffects.empty();
        auto* burning = world ? dynamic_cast<ICharacter*>(world->GetEntityByID(t.Id)) : nullptr;
        // Without a change of status to show, the fighter still burns.
        if (!burnsAlready && burning) {
            if (CharacterAnimation* animation = burning->characterAnimation()) {
                animation->PlayIdle(IdleType::Burn, IdleType::None);
            }
        }
        ShowHit(t, HitLook::Harmful(DamageType::Burn, AttackType::Attack1));
    }
}

void SelfImmolationAbilytiBehaviour::OnEquipMolotov() {
    if (!ActivatedAbility()) return;
    MolotovAbilityBehaviour::OnEquipMolotov();
    NewSoundManager::Instance().PlaySound("CoalSelfyStart", SoundsSection::Animations);
}

// Replaces the base's version and does not call it, so AbilityMolotovStart is not played; the
// release and the showing have to be repeated here.
void SelfImmolationAbilytiBehaviour::Explode(Grenade*) {
    if (!_activeGrenade) return;
    NewSoundManager::Instance().PlaySound("CoalSelfyBurn", SoundsSection::Animations);
    Release();
    ShowEffects();
}

}  // namespace scorvex
