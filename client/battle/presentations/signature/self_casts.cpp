/*
 * Scripts the looks of abilities whose animation the owner plays without aiming at a target. The
 * sequence builder prepares the use, adds a step that gives the owner's character the ability's
 * controller and hides its weapon, then parks on the "wait" suspension. The animation calls the
 * handlers that the constructors registered by name; they swap props or show hits, and the last
 * one releases "wait" so that the remaining steps can bring the weapon back. Steps and handlers
 * share the character, the prop slot and the activated mark, and the handlers do nothing while
 * that mark is down.
 */
#include "client/battle/presentations/signature/self_casts.h"

#include "client/core/services/sound/sound_manager.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(SelfEmpowerAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(SheriffAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(PrayerAbilityBehaviour, SignatureAbilityBehaviour, book_asset)
SCORVEX_COMPONENT(CarteBlancheAbilityBehaviour, SignatureAbilityBehaviour, cigar_asset, money_asset)
SCORVEX_COMPONENT(DonttouchmeConyAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

// damageAlways stays off, so an entry with 0 hit points and 0 armour points gets no number but is
// still lit and captioned.
constexpr SignatureAbilityBehaviour::HitRow Prayed{.damageType = DamageType::Fist,
                                                   .hitAnimation = false,
                                                   .lighting = Who::Every,
                                                   .positive = true,
                                                   .label = Who::Every,
                                                   .labelEffect = Caption::Positive};
/// Named on the owner, once per entry.
constexpr SignatureAbilityBehaviour::HitRow Deputised{.hitAnimation = false,
                                                      .lighting = Who::Every,
                                                      .positive = true,
                                                      .label = Who::Every,
                                                      .labelEffect = Caption::Positive,
                                                      .labelOnOwner = true};

constexpr const char* CigarLitSound = "AbilityCarteBlancheStart";
constexpr const char* CigarSmokeSound = "AbilityCarteBlancheSmoke";

/// Lights and names the owner as the ability's own.
void MarkOwner(SignatureAbilityBehaviour& self, const std::optional<AbilityIsUsedEvent>& e) {
    // The caption needs the used event, the light does not: a use without an event still lights
    // its owner.
    const std::int32_t owner = self.OwnerId();
    self.ShowAbilityLighting(owner, true);
    if (e) self.ShowAbilityHudInfo(*e, owner, Caption::Positive);
}

}  // namespace

// Empowering itself.

SelfEmpowerAbilityBehaviour::SelfEmpowerAbilityBehaviour() {
    Expose("OnEmpowerShow", [this] { OnEmpowerShow(); });
    Expose("OnEmpowerComplete", [this] { OnEmpowerComplete(); });
}

SequencePtr SelfEmpowerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // Without a needed target Open answers true in every case, so its result is not looked at.
    Open(false);
    actions->Add(Bind(this, [](SelfEmpowerAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        // A prop that is not set is skipped here, while EquipProp throws for one. Free means that
        // the copy gets no parent node.
        self.PlaceProp(self.stuff, Placement::Free);
        HideWeapon(*c);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](SelfEmpowerAbilityBehaviour& self) {
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void SelfEmpowerAbilityBehaviour::OnEmpowerShow() {
    if (!ActivatedAbility()) return;
    // The owner comes first, then the gathered entries. If the event fires again, lights and
    // captions repeat but the numbers do not.
    MarkOwner(*this, abilityEvent);
    ShowHits(EmpoweredHits);
}

void SelfEmpowerAbilityBehaviour::OnEmpowerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The sheriff's hat.

SheriffAbilityBehaviour::SheriffAbilityBehaviour() {
    Expose("OnPutHatComplete", [this] { OnPutHatComplete(); });
}

SequencePtr SheriffAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(Bind(this, [](SheriffAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        // The owner is marked before the animation starts, the touched entities only after it.
        // With three entries and a used event the owner gets four captions, one here and three
        // from the Deputised row, while each entry gets its own light.
        MarkOwner(self, self.abilityEvent);
        c->SetAbilityController(self._controller);
        self.EquipProp(self.stuff, Holder::Head);
        HideWeapon(*c);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](SheriffAbilityBehaviour& self) {
        self.ShowHits(Deputised);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    // The hat stays on the head: it is no longer the use's to take away.
    actions->AddFinishAction([self = engine::Handle<SheriffAbilityBehaviour>(this)] {
        // Only the handle is emptied; the node stays under the head bone, where DestroyProp no
        // longer finds it. The presentation is held by handle because the sequence may finish
        // after it is gone.
        if (self) self->_tempAbilityStuff = nullptr;
    });
    return actions;
}

void SheriffAbilityBehaviour::OnPutHatComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The prayer.

PrayerAbilityBehaviour::PrayerAbilityBehaviour() {
    Expose("OnEquipBook", [this] { OnEquipBook(); });
    Expose("OnUnEquipBook", [this] { OnUnEquipBook(); });
    Expose("OnPrayerComplete", [this] { OnPrayerComplete(); });
}

SequencePtr PrayerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(Bind(this, [](PrayerAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        // No book is taken here: the animation's own events bring it and remove it while the
        // sequence waits.
        c->SetAbilityController(self._controller);
        HideWeapon(*c);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](PrayerAbilityBehaviour& self) {
        self.ShowEffects();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// Also reached through the base's virtual call, so the prayer's row replaces the base look there
// too.
void PrayerAbilityBehaviour::ShowEffects() { ShowHits(Prayed); }

void PrayerAbilityBehaviour::OnEquipBook() {
    if (ActivatedAbility()) EquipProp(book_asset, Holder::LeftHand);
}

void PrayerAbilityBehaviour::OnUnEquipBook() {
    if (ActivatedAbility()) DestroyProp();
}

void PrayerAbilityBehaviour::OnPrayerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// Carte blanche.

CarteBlancheAbilityBehaviour::CarteBlancheAbilityBehaviour() {
    Expose("OnEquipCigare", [this] { OnEquipCigare(); });
    Expose("OnSmokeCigare", [this] { OnSmokeCigare(); });
    Expose("OnEquipMoney", [this] { OnEquipMoney(); });
    Expose("OnFireMoney", [this] { OnFireMoney(); });
    Expose("OnHideMoney", [this] { OnHideMoney(); });
    Expose("OnCarteBlancheComplete", [this] { OnCarteBlancheComplete(); });
}

SequencePtr CarteBlancheAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // This use does not go through Open, so the character, the activated mark and the action list
    // are set up by hand. The mark must be up before the animation plays, or the handlers would
    // ignore its events.
    card = GetOwnerAsCharacter();
    SetActivatedAbility(true);
    // Captured by the steps in place of the card field, which a later use may point at another
    // character.
    const engine::Handle<ICharacter> fighter = card;
    actions = std::make_shared<SequenceOfAction>();
    actions->Add([fighter] {
        if (fighter) fighter->SetCovered(false);
        return ActionStatus::Next;
    });
    // Out of cover first, then hold until the fighter is back in its base idle. A fighter that is
    // gone ends the wait, since the condition turns false.
    actions->Add(SequenceOfAction::While([fighter] { return fighter && !fighter->IsBaseIdle(); }));
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](CarteBlancheAbilityBehaviour& self) {
        // The cigar of the previous use is still on the fighter, so it goes before the new
        // animation brings another.
        if (engine::Node* old = self._tmpCigare.Get()) old->Destroy();
        self._tmpCigare = nullptr;
        if (ICharacter* c = self.card.Get()) {
            HideWeapon(*c);
            c->SetAbilityController(self._controller);
        }
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](CarteBlancheAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (c) c->RestoreWeaponController(baseAnimationNode, 0);
        if (IDynamicObject* owner = self.Owner()) owner->OnActionComplete(&self);
        // From here on a late animation event finds the mark down and can no longer put a cigar or
        // money into the hands.
        self.SetActivatedAbility(false);
        if (IWeapon* weapon = c ? c->Weapon() : nullptr) weapon->SetVisible(true);
        return ActionStatus::Next;
    }));
    // The default look's visuals; its use sound and its report of the action's end have been played above already.
    if (isSuccessful) {
        // Success is read while the sequence is being built; a change during the animation neither
        // adds nor drops this step.
        actions->Add(Bind(this, [](CarteBlancheAbilityBehaviour& self) {
            self.ShowDefaultDisplay();
            return ActionStatus::Next;
        }));
    }
    return actions;
}

void CarteBlancheAbilityBehaviour::Cancel() {
    SignatureAbilityBehaviour::Cancel();
    // The cigar has a handle apart from the use's prop, so destroying that prop would not reach
    // it.
    if (engine::Node* cigar = _tmpCigare.Get()) cigar->Destroy();
    _tmpCigare = nullptr;
}

void CarteBlancheAbilityBehaviour::OnEquipCigare() {
    if (!ActivatedAbility()) return;
    // A repeated equip event replaces the cigar, so the handle never loses track of one still in
    // the hand.
    if (engine::Node* old = _tmpCigare.Get()) old->Destroy();
    _tmpCigare = engine::Handle<engine::Node>(Attach(cigar_asset, Holder::LeftHand));
    NewSoundManager::Instance().PlaySound(CigarLitSound, SoundsSection::Animations);
}

void CarteBlancheAbilityBehaviour::OnSmokeCigare() {
    if (!ActivatedAbility()) return;
    engine::Node* cigar = _tmpCigare.Get();
    engine::Node* holder = HolderNode(Holder::Custom);
    // Without the custom holder the cigar simply stays in the left hand; Attach would throw in
    // that case.
    if (!cigar || !holder) return;
    cigar->SetParent(holder);
    // Zeroing the local pose sets the cigar exactly on its new holder, whatever offset it had
    // before; its scale is left alone.
    cigar->SetLocalPosition({});
    cigar->SetLocalRotation({});
}

void CarteBlancheAbilityBehaviour::OnEquipMoney() {
    // Money takes the use's prop slot and the cigar its own, so hiding the money leaves the cigar
    // in place.
    if (ActivatedAbility()) EquipProp(money_asset, Holder::RightHand);
}

void CarteBlancheAbilityBehaviour::OnFireMoney() {
    if (ActivatedAbility()) NewSoundManager::Instance().PlaySound(CigarSmokeSound, SoundsSection::Animations);
}

void CarteBlancheAbilityBehaviour::OnHideMoney() {
    if (ActivatedAbility()) DestroyProp();
}

void CarteBlancheAbilityBehaviour::OnCarteBlancheComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// Don't touch me.

DonttouchmeConyAbilityBehaviour::DonttouchmeConyAbilityBehaviour() {
    Expose("OnDonttouchmeComplete", [this] { OnDonttouchmeComplete(); });
}

SequencePtr DonttouchmeConyAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // Put ahead of the opening steps that Open has just added, so a stunned owner ends the
    // sequence before any of them runs. The stun is checked when the step runs, not when the
    // sequence is built.
    actions->Insert(
        0, [fighter = card] { return fighter && fighter->IsStanned() ? ActionStatus::Finish : ActionStatus::Next; });
    actions->Add(Bind(this, [](DonttouchmeConyAbilityBehaviour& self) {
        // The hits show before the animation begins, so the wait below delays only the weapon's
        // return.
        self.ShowEffects();
        if (ICharacter* c = self.card.Get()) {
            HideWeapon(*c);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, -1, AbilityTypeEffect::Auto);
            c->SetAbilityController(self._controller);
        }
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void DonttouchmeConyAbilityBehaviour::OnDonttouchmeComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
