/*
 * Plays four close attacks: a thrown blade, a swung club, a bite and a charge. Each build fills
 * actions with steps, and the owner's animation then moves the play on through exposed handlers
 * that lower a flag or release the wait keyed "wait". The blade's flight and the club's swing are
 * worked out frame by frame in OnUpdate once a handler has started them. Reactions of the victim
 * that outlast a handler run on timers, which carry the victim and the use's effects along, since
 * target and effects may belong to a later use by then.
 */
#include "client/battle/presentations/signature/melee_finishers.h"

#include <algorithm>
#include <limits>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(GuttingAbilityBehaviour, SignatureAbilityBehaviour, slasher_asset)
SCORVEX_COMPONENT(RoundKickAbilityBehaviour, SignatureAbilityBehaviour, dubina)
SCORVEX_COMPONENT(CannibalismAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(BearAttackAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

constexpr SignatureAbilityBehaviour::HitRow Kicked{
    .lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative};
/// The bitten reel by their own animation; the caption is the owner's, once for each of them.
constexpr SignatureAbilityBehaviour::HitRow Bitten{.hitAnimation = false,
                                                   .lighting = Who::Every,
                                                   .label = Who::Every,
                                                   .labelEffect = Caption::Positive,
                                                   .labelOnOwner = true};

/// An entry that the club has struck, left in its place so that the others keep theirs.
constexpr std::int32_t Struck = std::numeric_limits<std::int32_t>::min();
/// How squarely the club must face a target's cell, against the offset to it in cells.
constexpr float Faces = 0.8f;

/// The fighter back at its weapon's animations, with its weapon shown.
void BackToItsWeapon(ICharacter& c) {
    c.RestoreWeaponController(BaseAbilityBehaviour::baseAnimationNode, 0);
    if (IWeapon* weapon = c.Weapon()) weapon->SetVisible(true);
}

}  // namespace

// Gutting.

GuttingAbilityBehaviour::GuttingAbilityBehaviour() {
    Expose("OnEquipslasher", [this] { OnEquipslasher(); });
    Expose("OnDropslasher", [this] { OnDropslasher(); });
    Expose("OnToIdleReady", [this] { OnToIdleReady(); });
}

SequencePtr GuttingAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // The last flight left _time at 1 or more; without the reset the next blade would arrive on
    // its first frame.
    _time = 0;
    _isFire = false;
    notThrown = RaiseFlag();
    actions->Add(RotateToTargetImmediately());
    actions->Add(StartAbilityAnimation({.diagonal = false, .shot = false}));
    // The play stands here until the blade leaves the hand, so the victim's dodge starts with the
    // throw and not with the animation.
    actions->Add(WaitFor(notThrown));
    actions->Add(Bind(this, [](GuttingAbilityBehaviour& self) {
        self.StartDodge(DamageType::SingleHit, AttackType::Attack1);
        return ActionStatus::NextFrame;
    }));
    // Released by OnToIdleReady when the owner's animation is done; the blade's arrival runs
    // beside it and does not end this wait.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void GuttingAbilityBehaviour::OnEquipslasher() {
    if (ActivatedAbility()) EquipProp(slasher_asset, Holder::RightHand, true);
}

void GuttingAbilityBehaviour::OnDropslasher() {
    if (!ActivatedAbility()) return;
    engine::Node* blade = Prop();
    auto* victim = dynamic_cast<ICharacter*>(target.Get());
    if (!blade || !victim) return;
    blade->SetParentInPlace(nullptr);
    _startPosition = blade->Position();
    const BodyHolders* bones = victim->holders();
    // A body without a neck bone is aimed at through its own node. The point is taken once, at the
    // throw, and the blade does not follow a victim that moves.
    const engine::Node* neck = bones && bones->Neck ? bones->Neck.Get() : &victim->GetNode();
    _targetPos = neck->Position() + engine::Vec3{0, 0.2f, 0};
    _isFire = true;
    Lower(notThrown);
}

void GuttingAbilityBehaviour::OnUpdate() {
    if (!ActivatedAbility() || !_isFire) return;
    engine::Node* blade = Prop();
    if (!blade) return;
    // _time runs from 0 to 1, and the factor of 10 makes the flight a tenth of a second long: with
    // frames of 0.025 seconds it grows by 0.25, and the blade arrives on about the fourth frame.
    _time += engine::Time::Delta() * 10;
    blade->SetPosition(Lerp(_startPosition, _targetPos, _time));
    if (_time >= 1) Arrive();
}

void GuttingAbilityBehaviour::Arrive() {
    // Cleared first, so that the next frame does not bring the blade in a second time.
    _isFire = false;
    // This use's victim and blade, whatever a later use holds when the timers run.
    const engine::Handle<ICharacter> victim(dynamic_cast<ICharacter*>(target.Get()));
    const engine::Handle<engine::Node> blade = _tempAbilityStuff;
    if (ICharacter* struck = victim.Get()) {
        FaceOwner(struck);
        if (engine::Node* held = blade.Get(); held && struck->holders() && struck->holders()->RightHand) {
            held->SetParent(struck->holders()->RightHand.Get());
            held->SetLocalPosition({});
            held->SetLocalRotation({});
        }
        struck->SetAbilityController(_targetController);
        HideWeapon(struck);
    }
    const engine::Handle<GuttingAbilityBehaviour> self(this);
    // effects serves as the mark of this use: the timer compares it later to tell whether another
    // use has begun.
    engine::After(*this, VictimRecovers, [self, victim, use = effects] {
        OnGuttingComplete(self, victim, use);
    }).Forget();
    engine::After(*this, HidesBlade, [self, blade] { OnHideSlasher(self, blade); }).Forget();
    ShowEffects();
}

// Static and given its handles, because the behaviour may be gone when the timer fires. The
// victim, if it still exists, gets its weapon back in either case; if a second use has begun,
// effects differs and that use stays active.
void GuttingAbilityBehaviour::OnGuttingComplete(const engine::Handle<GuttingAbilityBehaviour>& self,
                                                const engine::Handle<ICharacter>& victim, const Use& use) {
    // Ends only its own use.
    if (self && self->effects == use) self->SetActivatedAbility(false);
    if (ICharacter* struck = victim.Get()) BackToItsWeapon(*struck);
}

void GuttingAbilityBehaviour::OnHideSlasher(const engine::Handle<GuttingAbilityBehaviour>& self,
                                            const engine::Handle<engine::Node>& blade) {
    if (engine::Node* held = blade.Get()) held->Destroy();
    // A later use may have put its own blade in this field, which then has to stay.
    if (self && self->_tempAbilityStuff == blade) self->_tempAbilityStuff = nullptr;
}

void GuttingAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    // A copy, so the loop is not disturbed if a call below changes effects.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            VisualizeDamage(t.Id, OwnerId(), t.HitPoints, t.ArmorPoints, DamageType::SingleHit, AttackType::Attack1,
                            true);
        }
        ShowAbilityLighting(t.Id, false);
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, t.Id, Caption::Negative);
        // The blade's text keeps the critical strike as recorded, missed or not.
        ShowWeaponHudInfo(t.Id, t.IsCriticalStrike, t.IsMissing, true);
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        // Last, so that the damage and statuses of the same entry are already shown when the death
        // starts.
        StartDeath(t.deathEvent);
    }
}

void GuttingAbilityBehaviour::OnToIdleReady() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The round kick.

RoundKickAbilityBehaviour::RoundKickAbilityBehaviour() {
    Expose("OnShowDubina", [this] { OnShowDubina(); });
    Expose("OnRoundKikComplete", [this] { OnRoundKikComplete(); });
}

SequencePtr RoundKickAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // OnUpdate looks for hits from the moment the club is in the hand, not from the start of the
    // use.
    _detectHit = false;
    AddAnimationSteps(Facing::AsItStands);
    return actions;
}

void RoundKickAbilityBehaviour::OnShowDubina() {
    if (!ActivatedAbility()) return;
    EquipProp(dubina, Holder::RightHand);
    _detectHit = true;
    if (const IDynamicObject* owner = Owner()) {
        NewSoundManager::Instance().PlaySoundOnPosition("AbilityBitStart", SoundsSection::Animations,
                                                        &owner->GetNode());
    }
}

void RoundKickAbilityBehaviour::OnRoundKikComplete() {
    if (!ActivatedAbility()) return;
    // A target that the swing never faced takes its blow as the kick ends, so that it keeps none of its lost points.
    if (effects) {
        for (std::size_t i = 0; effects && i < effects->targets.size(); ++i) {
            // The entry is replaced before Strike runs, so no target is struck twice. Where the
            // targets were 4, 7 and 9 and the swing met 4 and 9, just 7 is left to be struck here.
            if (effects->targets[i].Id != Struck) Strike(std::exchange(effects->targets[i], EventTarget{.Id = Struck}));
        }
    }
    UnSuspend("wait");
    _detectHit = false;
    DestroyProp();
}

void RoundKickAbilityBehaviour::OnUpdate() {
    if (!_detectHit || !effects) return;
    const engine::Node* club = Prop();
    const IDynamicObject* owner = Owner();
    TacticalViewInstance* world = World();
    if (!club || !owner || !world) return;
    // The club turns with the hand in the scene; the cells are in the view's space.
    const engine::Node& view = world->GetNode();
    const engine::Vec3 at = club->Position();
    // Transforming two points and subtracting leaves a direction: the view's own position drops
    // out, and normalizing takes out its scale.
    forward = (view.InverseTransformPoint(at + club->Forward()) - view.InverseTransformPoint(at)).Normalized();
    const Map3D* map = world->mapGrid.Get();
    const TileMath tiles = map ? map->Tiles : TileMath();
    const std::size_t count = effects->targets.size();
    for (std::size_t i = 0; i < count && effects && i < effects->targets.size(); ++i) {
        const EventTarget& t = effects->targets[i];
        if (t.Id == Struck) continue;
        const engine::Vec3 offset = tiles.OrthoToUnit(Vector3Extend::From(t.position)) - owner->GetLocalPosition();
        // The offset is not normalized, so distance widens the angle. At a length of 1 the club
        // must point within about 37 degrees of the target; at 1.41, a diagonal neighbour, about
        // 55 degrees are enough.
        if (Dot(forward, offset) < Faces) continue;
        Strike(std::exchange(effects->targets[i], EventTarget{.Id = Struck}));
    }
}

void RoundKickAbilityBehaviour::Strike(const EventTarget& entry) {
    TacticalViewInstance* world = World();
    auto* fighter = world ? dynamic_cast<ICharacter*>(world->GetEntityByID(entry.Id)) : nullptr;
    EventQueueHandler* queue = Queue();
    if (fighter && abilityEvent) {
        FaceOwner(fighter);
        // The kick's move of this fighter lands it on its new cell now, and does not play again.
        const Text ability = abilityEvent->AbilityTemplateId;
        WrapperPtr move;
        // The loop walks a copy of the queue's list and stops at the first move of this fighter
        // that this ability caused; withdrawn ones and moves by other abilities stay as they are.
        for (const WrapperPtr& wrapper : queue ? queue->events : std::vector<WrapperPtr>{}) {
            if (!wrapper || wrapper->isWithdrawn || wrapper->targetId != entry.Id) continue;
            const auto* moved = wrapper->evt.As<EntityHasMovedEvent>();
            if (moved && EventQueueHandler::GetAbilityTemplateId(moved->Mover) == ability) {
                move = wrapper;
                break;
            }
        }
        if (move) {
            const engine::Vec3 cell = Vector3Extend::From(move->evt.As<EntityHasMovedEvent>()->NewPosition);
            // Map circle and fighter are set to the same cell, and the event leaves the queue
            // last, after its position has been read.
            if (Map3D* map = world->mapGrid.Get()) map->UpdateCircleUnderCharacter(entry.Id, cell, true, true);
            fighter->SetPositionOrtho(cell, false);
            queue->RemoveEvent(move);
        }
    }
    // Also reached when the fighter is not found or no move is queued; the hit then shows without
    // a shift to a new cell.
    ShowHitOf(entry, Kicked);
}

// Cannibalism.

CannibalismAbilityBehaviour::CannibalismAbilityBehaviour() {
    Expose("OnBiteStart", [this] { OnBiteStart(); });
    Expose("OnBiteEnd", [this] { OnBiteEnd(); });
    Expose("OnBiteComplete", [this] { OnBiteComplete(); });
}

SequencePtr CannibalismAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(RotateToTargetImmediately());
    // Made now but run inside the step below, so that the sound and the turn of the victim come
    // right before it, and its status decides how the play goes on.
    const QAction start = StartAbilityAnimation();
    actions->Add(Bind(this, [start](CannibalismAbilityBehaviour& self) {
        self.PlaySound("AbilityCannibal");
        self.FaceOwner(self.target.Get());
        const ActionStatus status = start();
        HideWeapon(dynamic_cast<ICharacter*>(self.target.Get()));
        return status;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](CannibalismAbilityBehaviour& self) {
        if (IDynamicObject* victim = self.target.Get()) {
            if (auto* fighter = dynamic_cast<ICharacter*>(victim)) {
                // OnBiteEnd gives back the victim's animations; its weapon and panel wait for the
                // end of the owner's own animation.
                if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(true);
            }
            if (HUDLayout* hud = victim->HUD()) hud->SetVisible(true);
        }
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void CannibalismAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    ShowHits(Bitten);
}

void CannibalismAbilityBehaviour::OnBiteStart() {
    if (!ActivatedAbility()) return;
    // The reaction is set before the hits are shown, since Bitten leaves the hit animation out and
    // counts on this one.
    if (auto* victim = dynamic_cast<ICharacter*>(target.Get())) victim->SetAbilityController(_targetController);
    ShowEffects();
}

void CannibalismAbilityBehaviour::OnBiteEnd() {
    if (!ActivatedAbility()) return;
    if (auto* victim = dynamic_cast<ICharacter*>(target.Get())) {
        victim->RestoreWeaponController(baseAnimationNode, 0);
    }
}

void CannibalismAbilityBehaviour::OnBiteComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The bear attack.

BearAttackAbilityBehaviour::BearAttackAbilityBehaviour() {
    Expose("OnBearAttackStart", [this] { OnBearAttackStart(); });
    Expose("OnBearAttackComplete", [this] { OnBearAttackComplete(); });
}

SequencePtr BearAttackAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    EventQueueHandler* queue = Queue();
    TacticalViewInstance* world = World();
    const std::int32_t ownerId = OwnerId();
    // Gathered in a list of their own first, because building the plays below may change the
    // queue.
    std::vector<WrapperPtr> moves;
    if (queue) {
        for (const WrapperPtr& wrapper : queue->events) {
            if (wrapper && !wrapper->isWithdrawn && wrapper->sourceId == ownerId &&
                wrapper->evt.As<EntityHasMovedEvent>()) {
                moves.push_back(wrapper);
            }
        }
    }
    if (ICharacter* c = card.Get()) {
        if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->SetForceRun(true);
    }
    for (const WrapperPtr& move : moves) {
        move->isWithdrawn = true;
        if (const SequencePtr steps = move->GetActions()) actions->AddRange(*steps);
        // An ability used after that move, by anyone, plays inside the run; it is withdrawn so that the queue does
        // not play it a second time.
        const auto& events = queue->events;
        // Looked up again for each move. If building its steps took the move out of the queue, the
        // search starts from the front.
        const auto after = std::ranges::find(events, move);
        // For a queue of move A, move B and ability X, A takes X and marks it withdrawn, so B
        // finds none and the play runs A, X, B.
        for (auto i = after == events.end() ? events.begin() : std::next(after); i != events.end(); ++i) {
            const WrapperPtr used = *i;
            if (!used || used->isWithdrawn || !used->evt.As<AbilityIsUsedEvent>()) continue;
            // Withdrawn only once its play is built: the use gathers its own events from its place in the queue.
            if (world) {
                if (const SequencePtr played = world->OnApplyAbility(used)) actions->AddRange(*played);
            }
            used->isWithdrawn = true;
            // One ability at most for each move; leaving here also means that i is not used after
            // OnApplyAbility may have changed the queue.
            break;
        }
    }
    if (!isSuccessful) {
        // An attack that failed ends with the run: the owner's moves are still shown, the blow is
        // not.
        actions->Add([] { return ActionStatus::Finish; });
        return actions;
    }
    actions->Add(RotateToTargetImmediately());
    const QAction start = StartAbilityAnimation({.shot = false});
    actions->Add(Bind(this, [start](BearAttackAbilityBehaviour& self) {
        if (IDynamicObject* victim = self.target.Get(); victim && victim->model()) {
            self.FaceOwner(victim);
            self.ShowAbilityLighting(victim->model()->Id, false);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, victim->model()->Id, Caption::Negative);
        }
        return start();
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void BearAttackAbilityBehaviour::OnBearAttackStart() {
    if (!ActivatedAbility() || !_targetController) return;
    auto* victim = dynamic_cast<ICharacter*>(target.Get());
    if (!victim) return;
    FaceOwner(victim);
    victim->SetAbilityController(_targetController);
    HideWeapon(victim);
    // The victim of this use; the hit shows only for the use that started it.
    engine::After(*this, Mauling,
                  [self = engine::Handle<BearAttackAbilityBehaviour>(this), mauled = engine::Handle<ICharacter>(victim),
                   use = effects] {
                      // The victim gets its weapon and animations back even when another use has
                      // begun; the hits are shown after that, and just for the use that is still
                      // current.
                      if (ICharacter* struck = mauled.Get()) BackToItsWeapon(*struck);
                      if (self && self->effects == use) self->ShowEffects();
                  })
        .Forget();
}

void BearAttackAbilityBehaviour::OnBearAttackComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
