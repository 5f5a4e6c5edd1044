/*
 * Plays two abilities that throw something: a chain that drags its target to another cell, and a
 * snowball that flies to one. In both, GetCustomAbilityBehaviour clears the state of the last use
 * and queues the steps around a wait named "wait". Animation events then raise flags, and OnUpdate
 * moves the chain, the target or the ball frame by frame while those flags are up. The complete
 * event releases the wait, and the steps queued after it put things back.
 */
#include "client/battle/presentations/signature/thrown_objects.h"

#include <cmath>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/world/shapes.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(ChainAbilityBehaviour, SignatureAbilityBehaviour, chainAsset)
SCORVEX_COMPONENT(IceCreamAbilityBehaviour, SignatureAbilityBehaviour, weapon_asset, snowball_asset)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// The snowball lands: light and caption on every entry. The numbers show too, without a reaction, so that the
/// fighter's panel loses the hit points that the snowball took; the frozen pose is the reaction.
constexpr SignatureAbilityBehaviour::HitRow Splash{
    .hitAnimation = false, .lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative};

/// How long the snowball lasts, landed or not.
constexpr float SnowballLife = 2;
/// The part of the getting-up clip after which the dragged fighter is left where it lies.
constexpr float GotUp = 0.8f;

// Returns a reference, so the fallback for a missing world or map is a function static that
// outlives the call.
const TileMath& TilesOf(const TacticalViewInstance* world) {
    static const TileMath plain;
    const Map3D* map = world ? world->mapGrid.Get() : nullptr;
    return map ? map->Tiles : plain;
}

}  // namespace

// The chain.

ChainAbilityBehaviour::ChainAbilityBehaviour() {
    Expose("OnSetChain", [this] { OnSetChain(); });
    Expose("OnThrowChain", [this] { OnThrowChain(); });
    Expose("OnDragChain", [this] { OnDragChain(); });
    Expose("OnChainComplete", [this] { OnChainComplete(); });
}

// Looks the strip up from the node on each call instead of keeping a pointer, so a chain that was
// never made or has been destroyed gives null. Callers have to check for that.
engine::LineRenderer* ChainAbilityBehaviour::Chain() const {
    engine::Node* made = chain_.Get();
    return made ? made->GetComponentInChildren<engine::LineRenderer>() : nullptr;
}

void ChainAbilityBehaviour::OnFirstFrame() { MakeChain(); }

void ChainAbilityBehaviour::MakeChain() {
    if (_isInit) return;
    card = GetOwnerAsCharacter();
    engine::Node* made = Attach(chainAsset, Holder::RightHand);
    if (!made) return;
    // Set only once Attach has given a node. After a failure the next start of the ability tries
    // again, since GetCustomAbilityBehaviour calls this method too.
    _isInit = true;
    chain_ = engine::Handle<engine::Node>(made);
    if (engine::LineRenderer* strip = Chain()) {
        // Drops whatever points the template's strip came with. From here on OnThrowChain gives it
        // points and the end of the drag takes them away.
        strip->Points.clear();
        strip->StartWidth = 0.1f;
        strip->EndWidth = 0.1f;
    }
}

BaseAbilityBehaviour::Entities ChainAbilityBehaviour::GetMissTargets(const Entities& list, Point targetPoint,
                                                                     bool isMelee) {
    Entities passed = SignatureAbilityBehaviour::GetMissTargets(list, targetPoint, isMelee);
    // The chain's own target is never one that it passed by, whether or not the ability struck it.
    const std::int32_t aimed = effects ? effects->mainTargetId : EventWrapper::DEFAULT_ID;
    // Handles whose entity is gone are dropped as well. An entity without a model has no id to
    // compare and stays in the list.
    std::erase_if(passed, [aimed](const engine::Handle<IDynamicObject>& entity) {
        return !entity || (entity->model() && entity->model()->Id == aimed);
    });
    return passed;
}

// A target at its destination still gets a chain with visible links, not one stretched texel.
float ChainAbilityBehaviour::LinksAlong(float distance) const {
    // With links of 0.1, a drag of 2.5 units repeats the picture 25 times; a drag of 0.05 would
    // give 0.5 and is raised to 1. A width of zero or less never reaches the division.
    return _linkWidth > 0 ? std::max(distance / _linkWidth, 1.0f) : 1.0f;
}

float ChainAbilityBehaviour::DragProgress() const {
    // The negated test also catches a NaN duration, which `_duration <= 0` would let through to
    // the division. At speed 4 a drag of 6 units lasts 1.5 s, so after 0.75 s the progress is 0.5.
    if (!(_duration > 0)) return 1;
    return std::clamp(_time / _duration, 0.0f, 1.0f);
}

SequencePtr ChainAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    MakeChain();
    if (!Open(true)) return actions;
    IDynamicObject* aimed = target.Get();
    _time = 0;
    // A drag left running by the last use would slide this target before the chain reaches it.
    _isDrag = false;
    _useChain = false;

    // The pull moves that the ability caused are shown by the drag, not played on their own; the last one says where
    // the target ends up.
    Point destination = abilityEvent ? abilityEvent->TargetPosition : Point{};
    if (EventQueueHandler* queue = Queue(); queue && aimed->model()) {
        const std::int32_t ownerId = OwnerId();
        const std::int32_t targetId = aimed->model()->Id;
        // The scan does not stop at the first match: each pull of this target by this owner is
        // withdrawn, and the last one overwrites `destination`. With pulls to (4, 3) and then (3,
        // 3), both are withdrawn and the drag ends at (3, 3). With none, the target position of
        // the ability's own event stands.
        for (const WrapperPtr& wrapper : queue->events) {
            if (!wrapper || wrapper->isWithdrawn || wrapper->sourceId != ownerId || wrapper->targetId != targetId) {
                continue;
            }
            const auto* moved = wrapper->evt.As<EntityHasMovedEvent>();
            if (!moved || moved->MovementType != MovementType::Pull) continue;
            wrapper->isWithdrawn = true;
            destination = moved->NewPosition;
        }
    }
    targetMovePos = TilesOf(World()).OrthoToUnit(Vector3Extend::From(destination));
    // Both ends of the drag are fixed now, while the sequence is built, and OnUpdate only
    // interpolates between them. The duration comes from their distance, so a long drag takes more
    // time at the same speed.
    deftargetPos = aimed->GetLocalPosition();
    const float dragged = Distance(deftargetPos, targetMovePos);
    _duration = dragged / _speed;
    if (engine::LineRenderer* strip = Chain()) strip->TextureTiling = LinksAlong(dragged);

    actions->Add(Bind(this, [](ChainAbilityBehaviour& self) {
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, -1, AbilityTypeEffect::Auto);
        if (const IDynamicObject* pulled = self.target.Get(); pulled && pulled->model()) {
            self.ShowAbilityLighting(pulled->model()->Id, false);
        }
        return ActionStatus::Next;
    }));
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](ChainAbilityBehaviour& self) {
        self.PlaySound("AbilityChainStart");
        if (IDynamicObject* pulled = self.target.Get()) pulled->SetInactive(true);
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        if (CharacterAnimation* animation = c->characterAnimation()) animation->IsCaptureTorsoBone = false;
        c->SetAbilityController(self._controller);
        c->SetTrigger("Throw");
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        self.StartDodge(DamageType::SingleHit, AttackType::Attack1);
        return ActionStatus::NextFrame;
    }));
    // Holds the sequence until OnChainComplete calls UnSuspend with this same name.
    actions->Add(Suspend("wait"));
    // Gives the target back what the throw step and OnSetChain took: its weapon, its controller,
    // its HUD and its active state. Something newly hidden in either place needs its counterpart
    // here. The target is looked up again because it may have gone during the wait.
    actions->Add(Bind(this, [](ChainAbilityBehaviour& self) {
        self.PlaySound("AbilityChainEnd");
        IDynamicObject* pulled = self.target.Get();
        if (!pulled) return ActionStatus::NextFrame;
        if (auto* fighter = dynamic_cast<ICharacter*>(pulled)) {
            if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(true);
            fighter->RestoreWeaponController(baseAnimationNode, 0);
        }
        if (HUDLayout* hud = pulled->HUD()) hud->SetVisible(true);
        pulled->SetInactive(false);
        return ActionStatus::NextFrame;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void ChainAbilityBehaviour::OnSetChain() {
    if (!ActivatedAbility()) return;
    IDynamicObject* pulled = target.Get();
    if (!pulled) return;
    if (HUDLayout* hud = pulled->HUD()) hud->SetVisible(false);
    if (auto* fighter = dynamic_cast<ICharacter*>(pulled)) {
        fighter->SetAbilityController(_targetController);
        FaceOwner(fighter);
        if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(false);
    }
}

void ChainAbilityBehaviour::OnThrowChain() {
    if (!ActivatedAbility()) return;
    // OnUpdate writes the two ends by index, so both points are made before `_useChain` tells it
    // to start.
    if (engine::LineRenderer* strip = Chain()) strip->Points.assign(2, engine::Vec3{});
    _useChain = true;
}

void ChainAbilityBehaviour::OnDragChain() {
    if (ActivatedAbility()) _isDrag = true;
}

void ChainAbilityBehaviour::OnChainComplete() {
    if (!ActivatedAbility()) return;
    // The hits are shown before the wait is released, so they come ahead of the step that brings
    // back the target's HUD and weapon.
    ShowEffects();
    UnSuspend("wait");
}

void ChainAbilityBehaviour::OnUpdate() {
    if (!ActivatedAbility()) return;
    IDynamicObject* pulled = target.Get();
    if (!pulled) return;
    auto* fighter = dynamic_cast<ICharacter*>(pulled);
    engine::LineRenderer* strip = Chain();
    // The size check guards the two indexed writes below. The ends follow the hand and the neck on
    // each frame; without a hand holder this component's own node stands in, and without a neck
    // bone the target's node does.
    if (_useChain && strip && strip->Points.size() >= 2) {
        const engine::Node* hand = HolderNode(Holder::LeftHand);
        const BodyHolders* bones = fighter ? fighter->holders() : nullptr;
        const engine::Node* neck = bones && bones->Neck ? bones->Neck.Get() : &pulled->GetNode();
        strip->Points[0] = hand ? hand->Position() : GetNode().Position();
        strip->Points[1] = neck->Position();
    }
    if (!_isDrag) return;
    _time += engine::Time::Delta();
    const float progress = DragProgress();
    pulled->SetLocalPosition(Lerp(deftargetPos, targetMovePos, progress), false);
    if (progress < 1) return;
    // Runs once for each throw, because `_useChain` is cleared at its end. Later frames still
    // reach this point while `_isDrag` stays up, and would otherwise set the triggers again.
    if (_useChain) {
        if (ICharacter* c = card.Get()) c->SetTrigger("End");
        if (strip) strip->Points.clear();
        if (fighter) fighter->SetTrigger("stopGrab");
        _useChain = false;
    }
    if (!fighter) return;
    const CharacterAnimation* animation = fighter->characterAnimation();
    const engine::Animator* animator = animation ? animation->animator() : nullptr;
    if (!animator) return;
    const engine::StateInfo state = animator->CurrentState(0);
    float whole = 0;
    // The whole part of the normalised time counts finished loops, so only the fraction is
    // compared: 1.85 gives 0.85, which is past 0.8 and ends the drag. At 0.5 `_isDrag` stays up,
    // and the next frame sets the fighter at its destination again, so the clip cannot leave it
    // elsewhere before it is nearly up.
    if (state.IsName(engine::NameHash("end")) && std::modf(state.NormalizedTime, &whole) >= GotUp) _isDrag = false;
}

// The ice cream.

IceCreamAbilityBehaviour::IceCreamAbilityBehaviour() {
    Expose("OnFireIceCream", [this] { OnFireIceCream(); });
    Expose("OnUnEquipIceCreamThrower", [this] { OnUnEquipIceCreamThrower(); });
    Expose("OnIceCreamComplete", [this] { OnIceCreamComplete(); });
}

SequencePtr IceCreamAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // A flight left over from the last use must not go on and show its hits in this one.
    _isFire = false;
    actions->Add(RotateToTargetImmediately());
    const QAction start = StartAbilityAnimation({.diagonal = false, .shot = false});
    // The thrower is placed in the same step, just before the animation starts, so it is there
    // from the beginning of the clip.
    actions->Add(Bind(this, [start](IceCreamAbilityBehaviour& self) {
        self.PlaceProp(self.weapon_asset);
        return start();
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void IceCreamAbilityBehaviour::OnFireIceCream() {
    if (!ActivatedAbility()) return;
    const ICharacter* c = card.Get();
    TacticalViewInstance* world = World();
    const engine::Node* original = snowball_asset.Get();
    if (!c || !world || !original) return;
    engine::Node& ball = engine::Instantiate(*original, &world->GetNode());
    _startPosition = c->GetLocalPosition();
    ball.SetLocalPosition(_startPosition);
    ball.SetRotation(c->GetNode().Rotation());
    if (auto* animator = ball.GetComponentInChildren<engine::Animator>()) animator->SetTrigger(engine::NameHash("Hit"));
    snowball = engine::Handle<engine::Node>(&ball);
    // Gone in a while, landed or not; a second throw leaves the first snowball to this.
    engine::After(*this, SnowballLife, [thrown = snowball] {
        if (engine::Node* left = thrown.Get()) left->Destroy();
    }).Forget();
    NewSoundManager::Instance().PlaySoundOnPosition("AbilityFreezeStrat", SoundsSection::Animations, &c->GetNode());
    // Progress goes back to zero before `_isFire` lets OnUpdate move the ball. The early return
    // above leaves both untouched when there is nothing to throw.
    _time = 0;
    _isFire = true;
}

void IceCreamAbilityBehaviour::OnUnEquipIceCreamThrower() {
    if (ActivatedAbility()) DestroyProp();
}

void IceCreamAbilityBehaviour::OnIceCreamComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

void IceCreamAbilityBehaviour::OnUpdate() {
    if (!ActivatedAbility() || !_isFire) return;
    // `_time` is progress here, not seconds: at speed 10 the flight takes about 0.1 s however far
    // the target is. With frames of 0.05 s it reaches 0.5 and then 1, so the ball lands on the
    // second frame.
    _time += engine::Time::Delta() * speed;
    // The flight is counted by time alone, so the hits still show when the ball's node has already
    // gone.
    if (engine::Node* ball = snowball.Get()) {
        ball->SetLocalPosition(Lerp(_startPosition, TilesOf(World()).OrthoToUnit(targetOrthoPosition), _time));
    }
    if (_time < 1) return;
    // Lowered before the hits are shown, so that one throw shows them once.
    _isFire = false;
    OnCollision();
}

void IceCreamAbilityBehaviour::OnCollision() { ShowHits(Splash); }

}  // namespace scorvex
