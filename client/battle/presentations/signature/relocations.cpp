/*
 * Builds the action sequences of three abilities that move their user. Each sequence builder looks
 * at the waiting queue or the owner while it is being built, then adds steps that run later. The
 * teleport and the retreat pause their sequence until an animation event releases it, and their
 * moves stay in the queue. The lucky walk instead withdraws its moves from the queue, starts them
 * at once and polls until the owner has stopped. What a use changes on the figure is recorded
 * before the change, so that the end of the sequence or a cancel can put it back.
 */
#include "client/battle/presentations/signature/relocations.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/world/renderer.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

// The names after the base class are the fields that the template sets.
SCORVEX_COMPONENT(MasterLaoTeleportAbilityBehaviour, SignatureAbilityBehaviour, portal)
SCORVEX_COMPONENT(TacticalRetreatAbilityBehaviour, SignatureAbilityBehaviour, grenade_asset)
SCORVEX_COMPONENT(LuckyWalkAbilityBehaviour, SignatureAbilityBehaviour, luckyWalk)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;

constexpr SignatureAbilityBehaviour::HitRow Teleported{
    .damageType = DamageType::Smoke,
    .lighting = Who::Every,
    .positive = true,
    .label = Who::Every,
    .labelEffect = BaseAbilityBehaviour::AbilityTypeEffect::Positive};

/// The first waiting move of `used`'s link by the owner that `pick` takes.
WrapperPtr FirstMoveOf(const EventQueueHandler& queue, const EventWrapper& used, std::int32_t ownerId,
                       const std::function<bool(const EventWrapper&, const EntityHasMovedEvent&)>& pick) {
    for (const WrapperPtr& e : queue.events) {
        // The link ties a move to this use, and the source is who caused it. Who is moved is the
        // event's target, which is left to `pick`, as an owner may move others under the same
        // link.
        if (!e || e->linkId != used.linkId || e->sourceId != ownerId) continue;
        if (const auto* moved = e->evt.As<EntityHasMovedEvent>(); moved && pick(*e, *moved)) return e;
    }
    return nullptr;
}

// Prefers the animator that the character's animation drives and falls back to the one on its
// node. Null without a character or without either animator, so callers must check.
engine::Animator* AnimatorOf(const ICharacter* c) {
    if (!c) return nullptr;
    if (const CharacterAnimation* animation = c->characterAnimation(); animation && animation->animator()) {
        return animation->animator();
    }
    return c->GetNode().GetComponent<engine::Animator>();
}

void ShowWeapon(ICharacter* c, bool visible) {
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) weapon->SetVisible(visible);
}

}  // namespace

// The teleport.

MasterLaoTeleportAbilityBehaviour::MasterLaoTeleportAbilityBehaviour() {
    // These names must match the events that the animation calls: without the completing one the
    // sequence stays at its "wait" step.
    Expose("OnOutPortal", [this] { OnOutPortal(); });
    Expose("OnLaoTeleportComplete", [this] { OnLaoTeleportComplete(); });
}

SequencePtr MasterLaoTeleportAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    Open(false);
    // Forgets the passage of the last use, so that when this use finds no move, a late event
    // cannot put the owner at the old exit.
    passage_.reset();
    const EventQueueHandler* queue = Queue();
    const std::int32_t ownerId = OwnerId();
    // Takes the owner's own teleport alone. A move of the same link with the owner as source but
    // entity 7 as target is passed over, and so is an ordinary walk of the owner.
    const WrapperPtr move =
        queue && evt ? FirstMoveOf(*queue, *evt, ownerId,
                                   [ownerId](const EventWrapper& e, const EntityHasMovedEvent& m) {
                                       return e.targetId == ownerId && m.MovementType == MovementType::Teleport;
                                   })
                     : nullptr;
    if (!move) {
        // Without the move there is no exit to open: the hits show at once.
        actions->Add(Bind(this, [](MasterLaoTeleportAbilityBehaviour& self) {
            self.ShowEffects();
            return ActionStatus::Finish;
        }));
        return actions;
    }
    auto passage = std::make_shared<Passage>();
    passage->outPortalPosition = move->evt.As<EntityHasMovedEvent>()->NewPosition;
    // The exit is a local position on the map, used as it is for both the second portal and the
    // owner, so that the two coincide.
    passage->exit = UnitOf(World(), Vector3Extend::From(passage->outPortalPosition));
    if (const ICharacter* c = card.Get()) {
        // Every drawn part of the figure, so that all of it draws over the portal.
        for (engine::Renderer* part : c->GetNode().GetComponentsInChildren<engine::Renderer>()) {
            // Recorded while the sequence is built, before its first step changes the drawing.
            // Taken after that step, the values of before would read 3000 and 5, and closing would
            // leave the body drawn through the mask.
            passage->body.push_back({engine::Handle<engine::Renderer>(part), part->RenderQueue, part->MaskLayer});
        }
    }
    // The step below holds the same passage as the member. The exit portal it stores there is thus
    // the one that `Close` destroys.
    passage_ = passage;

    actions->Add(Bind(this, [passage](MasterLaoTeleportAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        ShowWeapon(c, false);
        if (TacticalViewInstance* world = self.World(); world && self.portal) {
            // Both portals lie as the map lies, whichever way the owner faces.
            self.DestroyProp();
            engine::Node& entry = engine::Instantiate(*self.portal.Get(), &world->GetNode());
            entry.SetPosition(c->GetNode().Position());
            // Kept as the ability's prop, so that `DestroyProp` removes the entry portal; the exit
            // portal needs its own handle.
            self._tempAbilityStuff = engine::Handle<engine::Node>(&entry);
            engine::Node& exit = engine::Instantiate(*self.portal.Get(), &world->GetNode());
            exit.SetLocalPosition(passage->exit);
            passage->portal2 = engine::Handle<engine::Node>(&exit);
        }
        for (const Passage::Drawing& drawing : passage->body) {
            if (engine::Renderer* part = drawing.part.Get()) {
                part->RenderQueue = PassingQueue;
                part->MaskLayer = PassingMaskLayer;
            }
        }
        return ActionStatus::NextFrame;
    }));
    // Holds the sequence until `OnLaoTeleportComplete`, which closes the portals first; the hits
    // therefore show on a body drawn as before.
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](MasterLaoTeleportAbilityBehaviour& self) {
        self.ShowHits(Teleported);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void MasterLaoTeleportAbilityBehaviour::Close(Passage& passage) {
    for (const Passage::Drawing& drawing : passage.body) {
        // A part may have been destroyed during the passage, in which case its handle gives null
        // and it is skipped.
        if (engine::Renderer* part = drawing.part.Get()) {
            part->RenderQueue = drawing.queue;
            part->MaskLayer = drawing.maskLayer;
        }
    }
    // Emptied so that a second call, such as a cancel after the completion, does not write old
    // drawing values over later ones.
    passage.body.clear();
    DestroyProp();
    if (engine::Node* exit = passage.portal2.Get()) exit->Destroy();
    passage.portal2 = nullptr;
}

void MasterLaoTeleportAbilityBehaviour::OnOutPortal() {
    if (!ActivatedAbility() || !passage_) return;
    // Moves the figure alone, in the middle of the animation. The move event is still in the queue
    // and plays after the look.
    if (ICharacter* c = card.Get()) c->GetNode().SetLocalPosition(passage_->exit);
}

void MasterLaoTeleportAbilityBehaviour::OnLaoTeleportComplete() {
    if (!ActivatedAbility()) return;
    if (passage_) Close(*passage_);
    UnSuspend("wait");
}

void MasterLaoTeleportAbilityBehaviour::Cancel() {
    // A cancelled teleport must not leave the body drawn only through a portal, nor the exit portal open.
    if (passage_) Close(*passage_);
    SignatureAbilityBehaviour::Cancel();
}

// The tactical retreat.

TacticalRetreatAbilityBehaviour::TacticalRetreatAbilityBehaviour() {
    Expose("OnDroppedSmokeBomb", [this] { OnDroppedSmokeBomb(); });
}

SequencePtr TacticalRetreatAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // Takes effect while the sequence is built, not when it runs. The step after the wait for the
    // bomb reverses it.
    if (ICharacter* c = GetOwnerAsCharacter()) c->SetInactive(true);
    Open(false);
    // Raised before any step runs, so that the animation event cannot come before there is a flag
    // to lower.
    dropping_ = RaiseFlag();
    actions->Add(Bind(this, [](TacticalRetreatAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        engine::Vec3 start = c->orthoPosition();
        // Drops the height, so that the angle is measured from the owner's place on the ground.
        start.Y = 0;
        const TacticalViewInstance* world = self.World();
        const Map3D* map = world ? world->mapGrid.Get() : nullptr;
        const TileMath tiles = map ? map->Tiles : TileMath();
        c->RotateImmediately(tiles.GetSideAngle(start, self.targetOrthoPosition, TileMath::Forward));
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](TacticalRetreatAbilityBehaviour& self) {
        self._isReadyDrop = false;
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetBusy(true);
        ShowWeapon(c, false);
        c->SetAbilityController(self._controller);
        // Not kept: the smoke clears by itself.
        if (TacticalViewInstance* world = self.World(); world && self.grenade_asset) {
            // Placed under the world and not under the owner, with position and rotation copied
            // once: the smoke stays where it was dropped when the owner moves away.
            engine::Node& bomb = engine::Instantiate(*self.grenade_asset.Get(), &world->GetNode());
            bomb.SetPosition(c->GetNode().Position());
            bomb.SetRotation(c->GetNode().Rotation());
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(WaitFor(dropping_));
    actions->Add(Bind(this, [](TacticalRetreatAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetInactive(false);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void TacticalRetreatAbilityBehaviour::OnDroppedSmokeBomb() {
    if (!ActivatedAbility()) return;
    _isReadyDrop = true;
    // Lets the sequence go on past its wait, after which the owner is active again.
    Lower(dropping_);
}

// The lucky walk.

SequencePtr LuckyWalkAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    const bool aimed = Open(true);
    engine::Animator* animator = AnimatorOf(card.Get());
    // The animations of before the use, which its end gives back.
    const engine::AssetRef<engine::AnimationController> kept = animator ? animator->Controller() : nullptr;

    EventQueueHandler* queue = Queue();
    const std::int32_t ownerId = OwnerId();
    const IDynamicObject* aimedAt = target.Get();
    const std::int32_t targetId =
        aimedAt && aimedAt->model() ? aimedAt->model()->Id : static_cast<std::int32_t>(EventWrapper::DEFAULT_ID);
    WrapperPtr luckyRun;
    if (queue && evt) {
        const WrapperPtr walk = FirstMoveOf(
            *queue, *evt, ownerId, [ownerId](const EventWrapper& e, const auto&) { return e.targetId == ownerId; });
        const EntityHasMovedEvent* walked = walk ? walk->evt.As<EntityHasMovedEvent>() : nullptr;
        // With the limit at 2, a path of three entries starts here with the special run, while one
        // of two is left to the queue as an ordinary walk.
        if (walked && walked->Path && walked->Path->size() > ShortestLuckyWalk) {
            walk->isWithdrawn = true;
            // Replaces the one clip over the kept controller and leaves its other animations
            // alone. Without an animator or a controller the walk still starts at once, with its
            // usual run.
            if (animator && kept)
                animator->SetController(engine::AnimationController::Override(kept, {{"RunFwdLoop", luckyWalk}}));
            queue->AddEventToExecute(walk);
            // Remembered so that the restoring step can tell whether this very walk is still being
            // played.
            luckyRun = walk;
        }
        // The target's move has no length condition: it starts at once even when the owner's own
        // walk is too short and stays in the queue.
        const WrapperPtr carried =
            aimedAt ? FirstMoveOf(*queue, *evt, ownerId,
                                  [targetId](const EventWrapper& e, const auto&) { return e.targetId == targetId; })
                    : nullptr;
        if (carried) {
            carried->isWithdrawn = true;
            queue->AddEventToExecute(carried);
        }
    }

    // Once the owner stands, its animations and its weapon come back, whether or not the use had its target.
    QAction restore = Bind(this, [animator = engine::Handle<engine::Animator>(animator), kept,
                                  luckyRun](LuckyWalkAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        // Pending makes the sequence ask again later, so the special run is not taken away in the
        // middle of the walk.
        if (c && c->IsMoving()) return ActionStatus::Pending;
        // The walk may not have taken its first step yet.
        const EventQueueHandler* playing = self.Queue();
        if (playing && luckyRun && std::ranges::any_of(playing->ActionsInProcess(), [&luckyRun](const SequencePtr& s) {
                return s && s->evt == luckyRun;
            })) {
            return ActionStatus::Pending;
        }
        // The animator is held by handle, since the figure may be gone by the time the walk ends.
        // With no controller kept there is nothing to give back.
        if (engine::Animator* played = animator.Get(); played && kept) played->SetController(kept);
        ShowWeapon(c, true);
        return ActionStatus::Next;
    });
    if (!aimed) {
        // Goes in front of whatever `Open` has already added. The weapon is not hidden on this
        // path, but the run may have been overridden above, so the restoring step is still needed.
        actions->Insert(0, std::move(restore));
        return actions;
    }
    actions->Add(Bind(this, [](LuckyWalkAbilityBehaviour& self) {
        ShowWeapon(self.card.Get(), false);
        return ActionStatus::NextFrame;
    }));
    // Must follow the step that hides the weapon, as it shows the weapon again once the walk is
    // over.
    actions->Add(std::move(restore));
    return actions;
}

}  // namespace scorvex
