#include "client/battle/presentations/signature/rush_and_swap.h"

#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(CastlingAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(ElPerroMoveToAllyAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(SavageRushAbilityBehaviour, SignatureAbilityBehaviour, weapon_asset)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;
using Filter = std::function<bool(const EventWrapper&)>;

constexpr SignatureAbilityBehaviour::HitRow Joined{.damageType = DamageType::Smoke,
                                                   .lighting = Who::Every,
                                                   .positive = true,
                                                   .label = Who::Every,
                                                   .labelEffect = Caption::Positive};

/// The waiting moves of the queue that `pick` takes, in queue order. A move that another presentation has taken has
/// played already, and is not played again, for castling neither.
std::vector<WrapperPtr> MovesOf(const EventQueueHandler& queue, const Filter& pick) {
    std::vector<WrapperPtr> moves;
    for (const WrapperPtr& e : queue.events) {
        if (e && !e->isWithdrawn && e->Holds<EntityHasMovedEvent>() && pick(*e)) moves.push_back(e);
    }
    return moves;
}

/// Plays each move inside `into`, at once followed by the first use of an ability after it in the queue that
/// `followUp` takes: what the move set off. Both are withdrawn, so that the queue never plays them again.
void ReplayMoves(EventQueueHandler& queue, TacticalViewInstance& view, SequenceOfAction& into,
                 const std::vector<WrapperPtr>& moves, const Filter& followUp) {
    for (const WrapperPtr& move : moves) {
        move->isWithdrawn = true;
        into.AddRange(*move->GetActions());
        // By position, reading the length afresh: building a play may touch the queue.
        const auto own = std::ranges::find(queue.events, move);
        std::size_t at = own == queue.events.end() ? 0 : static_cast<std::size_t>(own - queue.events.begin()) + 1;
        for (; at < queue.events.size(); ++at) {
            const WrapperPtr next = queue.events[at];
            if (!next || next->isWithdrawn || !next->Holds<AbilityIsUsedEvent>() || !followUp(*next)) continue;
            // Withdrawn only once its play is built: the use gathers its own events from its place in the queue.
            if (const SequencePtr play = view.OnApplyAbility(next)) into.AddRange(*play);
            next->isWithdrawn = true;
            break;
        }
    }
}

/// Every waiting move by `mover`, whatever its link or the moved entity, each followed by the first use after it.
void ReplayEveryMoveOf(EventQueueHandler* queue, TacticalViewInstance* world, SequenceOfAction& into,
                       std::int32_t mover) {
    if (!queue || !world) return;
    ReplayMoves(*queue, *world, into, MovesOf(*queue, [mover](const EventWrapper& e) { return e.sourceId == mover; }),
                [](const EventWrapper&) { return true; });
}

void ShowWeapon(ICharacter& c, bool visible) {
    if (IWeapon* weapon = c.Weapon()) weapon->SetVisible(visible);
}

/// The fighter back at its weapon's animations, its weapon shown; one without a weapon gets its own animations.
void BackToItsWeapon(ICharacter& c) {
    c.RestoreWeaponController(BaseAbilityBehaviour::baseAnimationNode, 0);
    ShowWeapon(c, true);
}

}  // namespace

// Castling.

SequencePtr CastlingAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    card = GetOwnerAsCharacter();
    SetActivatedAbility(true);
    actions = std::make_shared<SequenceOfAction>();
    if (!isSuccessful) return actions;
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](CastlingAbilityBehaviour& self) {
        TacticalViewInstance* world = self.World();
        const std::int32_t mainId = self.effects->mainTargetId;
        const IDynamicObject* main = world ? world->GetEntityByID(mainId) : nullptr;
        if (!main || !self.effects->targets.empty()) return ActionStatus::Next;
        const IDynamicObject* owner = self.Owner();
        const bool friendly =
            owner && owner->model() && main->model() && main->model()->teamId == owner->model()->teamId;
        self.ShowAbilityLighting(mainId, friendly);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, mainId, Caption::Auto);
        return ActionStatus::Next;
    }));
    actions->AddFinishAction([self = engine::Handle<CastlingAbilityBehaviour>(this)] {
        if (!self) return;
        self->SetActivatedAbility(false);
        if (IDynamicObject* owner = self->Owner()) owner->OnActionComplete(self.Get());
    });
    actions->Add(Bind(this, [](CastlingAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetCovered(false);
        return ActionStatus::Next;
    }));
    actions->Add(SequenceOfAction::While([c = card] { return c && !c->IsBaseIdle(); }));

    EventQueueHandler* queue = Queue();
    TacticalViewInstance* world = World();
    if (queue && world && evt) {
        const std::int32_t ownerId = OwnerId();
        const EventWrapper used = *evt;
        const auto ofTheLink = [&used, ownerId](const EventWrapper& e) {
            return e.linkId == used.linkId && e.sourceId == ownerId;
        };
        const auto ownWalks =
            MovesOf(*queue, [&](const EventWrapper& e) { return ofTheLink(e) && e.targetId == ownerId; });
        const auto targetWalks =
            MovesOf(*queue, [&](const EventWrapper& e) { return ofTheLink(e) && e.targetId == used.targetId; });
        // The target's walk is played here, once: the queue does not start it a second time on its own.
        ReplayMoves(*queue, *world, *actions, targetWalks,
                    [id = used.targetId](const EventWrapper& e) { return e.targetId == id; });
        ReplayMoves(*queue, *world, *actions, ownWalks,
                    [id = used.sourceId](const EventWrapper& e) { return e.targetId == id; });
    }

    actions->Add(Bind(this, [](CastlingAbilityBehaviour& self) {
        const std::int32_t ownerId = self.OwnerId();
        for (const EventTarget& t : std::vector<EventTarget>(self.effects->targets)) {
            self.ShowHitOf(t, {.hitAnimation = t.Id != ownerId,
                               .lighting = Who::Every,
                               .positive = t.HitPoints > 0,
                               .label = Who::Every,
                               .labelEffect = Caption::Auto});
        }
        return ActionStatus::Next;
    }));
    return actions;
}

// The move to an ally.

ElPerroMoveToAllyAbilityBehaviour::ElPerroMoveToAllyAbilityBehaviour() {
    Expose("OnElPerroAbilityComplete", [this] { OnElPerroAbilityComplete(); });
}

SequencePtr ElPerroMoveToAllyAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    ReplayEveryMoveOf(Queue(), World(), *actions, OwnerId());
    actions->Add(RotateToTargetImmediately());
    // The ally of this use, until its own animation is given back.
    const engine::Handle<ICharacter> ally(dynamic_cast<ICharacter*>(target.Get()));
    actions->Add(Bind(this, [ally](ElPerroMoveToAllyAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        ICharacter* joined = ally.Get();
        if (joined) {
            self.FaceOwner(joined);
            const std::int32_t id = joined->model() ? joined->model()->Id : EventWrapper::DEFAULT_ID;
            self.ShowAbilityLighting(id, true);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, id, Caption::Positive);
        }
        if (c) {
            c->SetAbilityController(self._controller);
            ShowWeapon(*c, false);
        }
        // An ally that is the owner itself keeps the owner's own animation, without a second one over it.
        if (joined && joined != c) {
            joined->SetAbilityController(self._targetController);
            ShowWeapon(*joined, false);
            engine::After(self, AllyPlays, [ally] {
                if (ICharacter* played = ally.Get()) BackToItsWeapon(*played);
            }).Forget();
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](ElPerroMoveToAllyAbilityBehaviour& self) {
        self.ShowHits(Joined);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void ElPerroMoveToAllyAbilityBehaviour::OnElPerroAbilityComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The rush.

SavageRushAbilityBehaviour::SavageRushAbilityBehaviour() {
    Expose("OnSlaveRushEquip", [this] { OnSlaveRushEquip(); });
    Expose("OnSlaveRushAttack", [this] { OnSlaveRushAttack(); });
    Expose("OnSlaveRushUnEquip", [this] { OnSlaveRushUnEquip(); });
    Expose("OnSlaveRushComplete", [this] { OnSlaveRushComplete(); });
}

SequencePtr SavageRushAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    if (auto* movement = card ? card->GetNode().GetComponent<ICharacterMovement>() : nullptr) {
        movement->SetForceRun(true);
    }
    ReplayEveryMoveOf(Queue(), World(), *actions, OwnerId());
    if (!isSuccessful) {
        actions->Add([] { return ActionStatus::Finish; });
        return actions;
    }
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](SavageRushAbilityBehaviour& self) {
        if (auto* struck = dynamic_cast<ICharacter*>(self.target.Get())) {
            self.FaceOwner(struck);
            const std::int32_t id = struck->model() ? struck->model()->Id : EventWrapper::DEFAULT_ID;
            self.ShowAbilityLighting(id, false);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, id, Caption::Negative);
        }
        if (ICharacter* c = self.card.Get()) {
            c->SetAbilityController(self._controller);
            if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->DiagonalPosition();
            ShowWeapon(*c, false);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void SavageRushAbilityBehaviour::Cancel() {
    if (!ActivatedAbility()) return;
    SignatureAbilityBehaviour::Cancel();
    DestroyHandWeapons();
}

void SavageRushAbilityBehaviour::DestroyHandWeapons() {
    DestroyProp();
    if (engine::Node* left = tempWeapon2.Get()) left->Destroy();
    tempWeapon2 = nullptr;
}

void SavageRushAbilityBehaviour::OnSlaveRushEquip() {
    if (!ActivatedAbility()) return;
    DestroyHandWeapons();
    EquipProp(weapon_asset, Holder::RightHand, true);
    tempWeapon2 = engine::Handle<engine::Node>(Attach(weapon_asset, Holder::LeftHand, true));
}

void SavageRushAbilityBehaviour::OnSlaveRushAttack() {
    if (!ActivatedAbility()) return;
    ShowEffects();
    // The target of this use, whatever the next use aims at.
    const engine::Handle<ICharacter> struck(dynamic_cast<ICharacter*>(target.Get()));
    ICharacter* reeling = struck.Get();
    // A target that the blow killed plays its death, not the reaction over it.
    if (!reeling || reeling->IsDead()) return;
    reeling->SetAbilityController(_targetController);
    ShowWeapon(*reeling, false);
    engine::After(*this, TargetReels, [struck] {
        if (ICharacter* played = struck.Get(); played && !played->IsDead()) BackToItsWeapon(*played);
    }).Forget();
}

void SavageRushAbilityBehaviour::OnSlaveRushUnEquip() {
    if (ActivatedAbility()) DestroyHandWeapons();
}

void SavageRushAbilityBehaviour::OnSlaveRushComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
