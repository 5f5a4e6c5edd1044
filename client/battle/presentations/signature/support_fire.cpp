/*
 * Plays abilities in which the owner fires in support, and shows the outcome on the entries as
 * help. GetCustomAbilityBehaviour queues the steps, and animation events exposed by name in the
 * constructors do the rest: they equip, fire, show hits and release the key "wait". Combat support
 * shows its hits from a timer started by the shot, stun bullets straight from an event, and cover
 * fire from a queued step after the release. Handlers ignore events that come outside a use; the
 * blast's timer makes no such check and works on what it captured at the shot.
 */
#include "client/battle/presentations/signature/support_fire.h"

#include "client/core/services/sound/sound_manager.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(CombatSupportAbilityBehaviour, SignatureAbilityBehaviour, explosion_asset, weapon_asset)
SCORVEX_COMPONENT(TeamStunBulletsAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(CoverFireAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// Help, all of it: green light and caption on every entry.
constexpr SignatureAbilityBehaviour::HitRow Supported{.damageType = DamageType::Explode,
                                                      .attackType = AttackType::ThrowUp,
                                                      .hitAnimation = false,
                                                      .lighting = Who::Every,
                                                      .positive = true,
                                                      .label = Who::Every,
                                                      .labelEffect = Caption::Positive};
// Setting `damage` to None is what leaves the numbers out; the light and the caption are the same
// as in the other rows.
constexpr SignatureAbilityBehaviour::HitRow Stunning{.damage = Who::None,
                                                     .lighting = Who::Every,
                                                     .positive = true,
                                                     .label = Who::Every,
                                                     .labelEffect = Caption::Positive};
constexpr SignatureAbilityBehaviour::HitRow Covered{.damageType = DamageType::Smoke,
                                                    .lighting = Who::Every,
                                                    .positive = true,
                                                    .label = Who::Every,
                                                    .labelEffect = Caption::Positive};

void PlayAnimationSound(const char* sound) { NewSoundManager::Instance().PlaySound(sound, SoundsSection::Animations); }

}  // namespace

// Combat support.

CombatSupportAbilityBehaviour::CombatSupportAbilityBehaviour() {
    Expose("OnEquipWeaponCombatSupport", [this] { OnEquipWeaponCombatSupport(); });
    Expose("OnShotCombatSupport", [this] { OnShotCombatSupport(); });
    Expose("OnCompleteCombatSupport", [this] { OnCompleteCombatSupport(); });
}

SequencePtr CombatSupportAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // When Open refuses, the sequence goes back without any animation steps added here.
    if (!Open(true)) return actions;
    AddAnimationSteps(Facing::ToTarget);
    return actions;
}

void CombatSupportAbilityBehaviour::OnEquipWeaponCombatSupport() {
    if (!ActivatedAbility()) return;
    PlayAnimationSound("WhitelnchrStart");
    // Stays empty when the template sets no weapon. The asset is a weapon component while the hand
    // takes a node, hence the step through GetNode.
    engine::OptionalHandle<engine::Node> launcher;
    if (weapon_asset) launcher = &weapon_asset->GetNode();
    EquipProp(launcher, Holder::RightHand);
}

void CombatSupportAbilityBehaviour::OnShotCombatSupport() {
    if (!ActivatedAbility()) return;
    PlayAnimationSound("WhitelnchrFire");
    // Without the launcher in the hand the blast stands ahead of the fighter.
    const engine::Node* from = Prop() ? Prop() : card ? &card->GetNode() : nullptr;
    // Stays empty without an explosion asset or a place to put it. The timer below starts all the
    // same, so the sound and the hits do not depend on the blast.
    engine::Handle<scorvex::Explosion> blast;
    if (explosion_asset && from) {
        scorvex::Explosion& copy = engine::Instantiate(*explosion_asset);
        // With the launcher at (1, 1, 0) and a forward of (0, 0, 1), the blast stands at (1, 1,
        // 2). The place is fixed at the shot and does not follow the launcher during the delay.
        copy.GetNode().SetPosition(from->Position() + from->Forward() * BlastAhead);
        copy.GetNode().SetRotation({});
        blast = engine::Handle<scorvex::Explosion>(&copy);
    }
    // The hits of this use, whatever a later one gathers.
    engine::After(*this, BlastDelay,
                  [self = engine::Handle<CombatSupportAbilityBehaviour>(this), blast, use = effects] {
                      if (blast) blast->Explode();
                      PlayAnimationSound("WhitelnchrExplosion");
                      // Tested apart from `blast`: the explosion needs only its own handle, the
                      // hits need both the presentation and the captured use. ActivatedAbility is
                      // not asked, because the use may end within the 0.1 s and its hits still
                      // have to show.
                      if (!self || !use) return;
                      // Walks a copy of the list, so the loop stays valid even if the use's
                      // targets change while a hit is being shown.
                      for (const EventTarget& t : std::vector<EventTarget>(use->targets)) self->ShowHitOf(t, Supported);
                  })
        .Forget();
}

void CombatSupportAbilityBehaviour::OnCompleteCombatSupport() {
    if (!ActivatedAbility()) return;
    // The launcher goes with the end of the animation, so that no use leaves one behind in the hand.
    DestroyProp();
    UnSuspend("wait");
}

// Stun bullets.

TeamStunBulletsAbilityBehaviour::TeamStunBulletsAbilityBehaviour() {
    Expose("OnTeamStunShow", [this] { OnTeamStunShow(); });
    Expose("OnTeamStunComplete", [this] { OnTeamStunComplete(); });
}

SequencePtr TeamStunBulletsAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    AddAnimationSteps(Facing::AsItStands);
    return actions;
}

void TeamStunBulletsAbilityBehaviour::OnTeamStunShow() {
    // Shows the hits in the middle of the animation without touching "wait"; the sequence is
    // released separately by the complete event.
    if (ActivatedAbility()) ShowHits(Stunning);
}

void TeamStunBulletsAbilityBehaviour::OnTeamStunComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// Cover fire.

CoverFireAbilityBehaviour::CoverFireAbilityBehaviour() {
    Expose("OnCoverFireComplete", [this] { OnCoverFireComplete(); });
}

SequencePtr CoverFireAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(StartAbilityAnimation({.diagonal = false, .shot = false}));
    // The steps are queued one by one here because the hits have to stand between the release of
    // "wait" and the return of the weapon.
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](CoverFireAbilityBehaviour& self) {
        self.ShowHits(Covered);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void CoverFireAbilityBehaviour::OnCoverFireComplete() {
    // Shows nothing itself: the release lets the queued step above show the hits.
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
