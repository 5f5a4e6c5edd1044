/*
 * Plays four abilities built around a prop: a poisoned dish, a thrown tray, a bomb and a box. The
 * sequence starts the animation and stops at a wait, while animation events equip, throw or blow
 * up the prop and end the wait. Hits show at different points: from an event for the dish and the
 * bomb, on arrival for the tray, which OnUpdate moves frame by frame, and from a step after the
 * wait for the box. The dish also holds deaths back until its closing event.
 */
#include "client/battle/presentations/signature/prop_strikes.h"

#include <algorithm>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(SeverePoisoningAbilityBehaviour, SignatureAbilityBehaviour, weapon_asset)
SCORVEX_COMPONENT(DinnerAbilityBehaviour, SignatureAbilityBehaviour, salver_asset)
SCORVEX_COMPONENT(LastSufferingAbilityBehaviour, SignatureAbilityBehaviour, bomb_asset, explosion)
SCORVEX_COMPONENT(BlackmarketscoreAbilityBahaviour, SignatureAbilityBehaviour, ammobox_asset, elf_ammobox_asset)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

// Started with the dish's animation; the closing event then either stops it, if somebody died, or
// has SaladEnd follow after a delay.
constexpr const char* SaladStart = "AugieantSaladStart";
constexpr const char* SaladEnd = "AugieantSaladEnd";
constexpr const char* PoisonBite = "AbilityAugieAnt";

}  // namespace

// The poisoned dish.

SeverePoisoningAbilityBehaviour::SeverePoisoningAbilityBehaviour() {
    Expose("OnSeverePoisoningHit", [this] { OnSeverePoisoningHit(); });
    Expose("OnSeverePoisoningComplete", [this] { OnSeverePoisoningComplete(); });
}

SequencePtr SeverePoisoningAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // One missed entry makes the whole use a miss: a hit and a miss together give true. Without
    // effects the use counts as not missed.
    const bool missed =
        effects && std::ranges::any_of(effects->targets, [](const EventTarget& t) { return t.IsMissing; });
    if (missed) {
        // A missed dish is an ordinary blow that the target dodges.
        actions->Add(Bind(this, [](SeverePoisoningAbilityBehaviour& self) {
            if (const IDynamicObject* aimed = self.target.Get(); aimed && aimed->model()) {
                self.ShowWeaponHudInfo(aimed->model()->Id, false, true, true);
            }
            self.StartDodge(DamageType::None, AttackType::None);
            return ActionStatus::Next;
        }));
        // This branch equips no dish and adds no wait, so it does not depend on the animation
        // events. The weapon's steps come after the dodge step; without a weapon the dodge is all
        // that is added here.
        ICharacter* c = card.Get();
        if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
            if (const SequencePtr attack = weapon->Use(TargetUnitPosition())) actions->AddRange(*attack);
        }
        return actions;
    }
    actions->Add(RotateToTargetImmediately());
    const QAction start = StartAbilityAnimation();
    actions->Add(Bind(this, [start](SeverePoisoningAbilityBehaviour& self) {
        self.FaceOwner(self.target.Get());
        // The animation starts before the dish is put in the hand, and its answer is kept so that
        // the step can return it once the dish and the sound are in place.
        const ActionStatus answer = start();
        self.EquipProp(self.weapon_asset, Holder::LeftHand);
        NewSoundManager::Instance().PlaySound(SaladStart, SoundsSection::Animations);
        return answer;
    }));
    actions->Add(Suspend("wait"));
    // Shows again the weapon that OnSeverePoisoningHit hid. It must stay behind the wait, or the
    // weapon would come back before the hit hides it.
    actions->Add(Bind(this, [](SeverePoisoningAbilityBehaviour& self) {
        if (auto* fighter = dynamic_cast<ICharacter*>(self.target.Get())) {
            if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(true);
        }
        if (const IDynamicObject* aimed = self.target.Get()) {
            if (HUDLayout* hud = aimed->HUD()) hud->SetVisible(true);
        }
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void SeverePoisoningAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    const auto gathered = effects->targets;
    // Taken by value on purpose: the death is cleared in this copy only, so the entry in effects
    // keeps it. A killed target thus shows its damage at the hit, and its death starts in
    // OnSeverePoisoningComplete.
    for (EventTarget t : gathered) {
        t.deathEvent = nullptr;
        ShowHitOf(t, {.damageAlways = true,
                      .damageType = DamageType::Fist,
                      .attackType = AttackType::CutHead,
                      .lighting = Who::Every,
                      .label = Who::Every,
                      .labelEffect = Caption::Negative});
    }
}

void SeverePoisoningAbilityBehaviour::OnSeverePoisoningHit() {
    if (!ActivatedAbility()) return;
    if (auto* fighter = dynamic_cast<ICharacter*>(target.Get())) {
        if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(false);
    }
    if (const IDynamicObject* owner = Owner()) {
        NewSoundManager::Instance().PlaySoundOnPosition(PoisonBite, SoundsSection::Animations, &owner->GetNode());
    }
    ShowEffects();
}

void SeverePoisoningAbilityBehaviour::OnSeverePoisoningComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    DestroyProp();
    // Every death held back by ShowEffects starts here. One death among several entries is enough
    // to stop the opening sound and to leave the closing one out.
    bool killed = false;
    if (effects) {
        const auto gathered = effects->targets;
        for (const EventTarget& t : gathered) {
            if (!t.deathEvent) continue;
            killed = true;
            StartDeath(t.deathEvent);
        }
    }
    if (killed) {
        NewSoundManager::Instance().StopOrDestroySound(SaladStart, SoundsSection::Animations, false);
        return;
    }
    // The callback captures nothing, so by the time it runs it does not rely on the state of this
    // use.
    engine::After(*this, EndSoundAfter, [] {
        NewSoundManager::Instance().PlaySound(SaladEnd, SoundsSection::Animations);
    }).Forget();
}

// The thrown tray.

DinnerAbilityBehaviour::DinnerAbilityBehaviour() {
    Expose("OnEquipSalver", [this] { OnEquipSalver(); });
    Expose("OnDropSlaver", [this] { OnDropSlaver(); });
    Expose("OnDinnerComplete", [this] { OnDinnerComplete(); });
}

SequencePtr DinnerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // A new use begins with no flight under way, so OnUpdate leaves the tray in the hand until
    // OnDropSlaver.
    _time = 0;
    _isFire = false;
    _waitThrow = RaiseFlag();
    actions->Add(RotateToTargetImmediately());
    actions->Add(StartAbilityAnimation({.diagonal = false, .shot = false}));
    actions->Add(WaitFor(_waitThrow));
    // The target starts to dodge when the tray leaves the hand, not when it arrives.
    actions->Add(Bind(this, [](DinnerAbilityBehaviour& self) {
        self.StartDodge(DamageType::None, AttackType::None);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void DinnerAbilityBehaviour::OnEquipSalver() {
    if (ActivatedAbility()) EquipProp(salver_asset, Holder::LeftHand);
}

void DinnerAbilityBehaviour::OnDropSlaver() {
    if (!ActivatedAbility()) return;
    // Lowered before the tests below, so that the sequence goes on even when there is nothing to
    // throw.
    Lower(_waitThrow);
    engine::Node* tray = Prop();
    const IDynamicObject* aimed = target.Get();
    if (!tray || !aimed) {
        // Nothing to throw, or nobody to throw it at: the hits show at once.
        DestroyProp();
        ShowHits({.lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative});
        return;
    }
    _isFire = true;
    _time = 0;
    // Taken off the hand before the start is read, so that the hand no longer carries the tray and
    // OnUpdate alone moves it.
    tray->SetParentInPlace(nullptr);
    _startPosition = tray->Position();
    // Fixed at the throw, one unit up the second axis from the target's node: a target at (3, 0,
    // 5) gives (3, 1, 5). A target that moves later is not followed.
    _targetPos = aimed->GetNode().Position() + engine::Vec3{0, 1, 0};
}

void DinnerAbilityBehaviour::OnDinnerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

void DinnerAbilityBehaviour::OnUpdate() {
    engine::Node* tray = Prop();
    if (!ActivatedAbility() || !tray || !_isFire) return;
    // _time is the share of the way flown, not seconds, so a flight lasts 1 / _speed seconds at
    // any distance. With a speed of 2 and frames of 0.125 s it grows by 0.25 a frame, and the tray
    // arrives in the fourth.
    _time += engine::Time::Delta() * _speed;
    tray->SetPosition(engine::Lerp(_startPosition, _targetPos, _time));
    if (_time < 1) return;
    // Cleared before the hits are shown, so that the arrival is handled once.
    _isFire = false;
    DestroyProp();
    ShowHits({.lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative});
}

// The bomb.

LastSufferingAbilityBehaviour::LastSufferingAbilityBehaviour() {
    Expose("onEquipBomb", [this] { onEquipBomb(); });
    Expose("OnExplodeLastSuffering", [this] { OnExplodeLastSuffering(); });
}

void LastSufferingAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    SignatureAbilityBehaviour::Initialize(ability, type);
    const Explosion* blast = explosion.Get();
    // Without an explosion set, no pool is made; OnExplodeLastSuffering then leaves out the blast
    // but still shows the hits.
    if (!blast) return;
    // The pool has to exist before a use, because the explosion event asks it for a copy by the
    // name of this same node.
    Pool::CreatePool(&blast->GetNode(), 1, EmptyActionType::create);
    if (engine::Node* warm = WarmUp::Up(&blast->GetNode())) {
        if (auto* copy = warm->GetComponent<Explosion>()) copy->Explode();
    }
}

SequencePtr LastSufferingAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    const QAction start = StartAbilityAnimation({.diagonal = false, .shot = false});
    actions->Add(Bind(this, [start](LastSufferingAbilityBehaviour& self) {
        const ActionStatus answer = start();
        self.ShowAbilityLighting(self.OwnerId(), false);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, self.OwnerId(), Caption::Negative);
        return answer;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void LastSufferingAbilityBehaviour::onEquipBomb() {
    // Acts whether or not a use is under way, as the animation's own moment does.
    engine::Node* bomb = EquipProp(bomb_asset, Holder::RightHand);
    if (bomb) bomb->SetRotation({});
}

// The bomb leaves the hand first, then come the blast and the hits, and last the end of the wait.
void LastSufferingAbilityBehaviour::OnExplodeLastSuffering() {
    if (!ActivatedAbility()) return;
    DestroyProp();
    const Explosion* blast = explosion.Get();
    TacticalViewInstance* world = World();
    if (engine::Node* copy = blast ? Pool::GetItem(blast->GetNode().Name()) : nullptr) {
        // The parent is set before the local position, because that position is measured from the
        // parent.
        if (world) copy->SetParent(&world->GetNode());
        if (const ICharacter* c = card.Get()) copy->SetLocalPosition(c->GetNode().LocalPosition());
        copy->SetRotation({});
        if (auto* boom = copy->GetComponent<Explosion>()) boom->Explode();
    }
    if (effects) {
        // Copied: a death started here may reach back into this presentation.
        const auto gathered = effects->targets;
        const std::int32_t ownerId = OwnerId();
        // A miss wins over a critical strike: an entry with both flags passes false for critical
        // and true for missed. With owner 4 and entries 4 and 9, the reaction is off for the first
        // and on for the second.
        for (const EventTarget& t : gathered) {
            // The blow's text first; the owner, who holds the bomb, does not reel from it.
            ShowWeaponHudInfo(t.Id, !t.IsMissing && t.IsCriticalStrike, t.IsMissing, false);
            ShowHitOf(t, {.damageType = DamageType::Explode,
                          .attackType = AttackType::ThrowUp,
                          .hitAnimation = t.Id != ownerId});
        }
    }
    // Outside the test for effects, so the sequence goes on even when there are no hits to show.
    // No other handler of this class ends the wait.
    UnSuspend("wait");
}

// The dropped box.

BlackmarketscoreAbilityBahaviour::BlackmarketscoreAbilityBahaviour() {
    Expose("onDroppedBox", [this] { onDroppedBox(); });
}

SequencePtr BlackmarketscoreAbilityBahaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(RotateToTargetImmediately());
    const QAction start = StartAbilityAnimation({.diagonal = false, .shot = false});
    actions->Add(Bind(this, [start](BlackmarketscoreAbilityBahaviour& self) {
        const ICharacter* c = self.card.Get();
        const CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        // A fighter without animation data counts as standard, so ammobox_asset is the fallback;
        // any other body type gets elf_ammobox_asset.
        const bool standard = !animation || animation->bodyType == BodyType::Standart;
        self.PlaceProp(standard ? self.ammobox_asset : self.elf_ammobox_asset);
        return start();
    }));
    actions->Add(Suspend("wait"));
    // The hits show from the sequence once onDroppedBox has ended the wait, and while the box is
    // still there.
    actions->Add(Bind(this, [](BlackmarketscoreAbilityBahaviour& self) {
        self.ShowEffects();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](BlackmarketscoreAbilityBahaviour& self) {
        // Comes before the test for the fighter, so that the box is removed even if the fighter is
        // gone.
        self.DestroyProp();
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        // The weapon's controller again, without the torso's capture or the reload check of the usual restore.
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(true);
        c->RestoreWeaponController("Base Layer.Idles.Idle", 0);
        return ActionStatus::Next;
    }));
    return actions;
}

void BlackmarketscoreAbilityBahaviour::ShowEffects() {
    ShowHits({.lighting = Who::Every,
              .label = Who::Every,
              .labelEffect = Caption::Negative,
              .weaponText = Who::Every,
              .criticalAsRecorded = true});
}

void BlackmarketscoreAbilityBahaviour::onDroppedBox() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
