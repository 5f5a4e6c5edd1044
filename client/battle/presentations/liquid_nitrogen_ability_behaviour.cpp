/*
 * Shows a burst of cold and collects the events that belong to it. ExtractAbilityEffects takes the
 * changes out of the event queue and sums them up by target; the sequence then plays the sound,
 * shows the blast over those targets, reports the use as complete and starts the deaths. The
 * owner's own death is appended at the end, after those of its victims.
 */
#include "client/battle/presentations/liquid_nitrogen_ability_behaviour.h"

#include <algorithm>

#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(LiquidNitrogenAbilityBehaviour, DeferredDeathAbilityBehaviour, FrozenExplosion_template)

void LiquidNitrogenAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    DeferredDeathAbilityBehaviour::Initialize(ability, type);
    const engine::Node* cloud = FrozenExplosion_template.Get();
    if (!cloud) return;
    Pool::CreatePool(cloud, 1, EmptyActionType::create);
    // The cloud has nothing to set off: warming it is enough.
    WarmUp::Up(cloud);
}

SequencePtr LiquidNitrogenAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    SetActivatedAbility(true);
    actions = std::make_shared<SequenceOfAction>();
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](LiquidNitrogenAbilityBehaviour& self) {
        self.ShowBlast();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](LiquidNitrogenAbilityBehaviour& self) {
        // The owner hears of the end before any death starts, so the use is already closed when
        // the deaths play.
        if (IDynamicObject* owner = self.Owner()) owner->OnActionComplete(&self);
        self.SetActivatedAbility(false);
        // The blast shows no death; those that it caused play now, before the owner's own.
        self.StartGatheredDeaths();
        return ActionStatus::Next;
    }));
    AppendDeferredDeath(*actions);
    return actions;
}

void LiquidNitrogenAbilityBehaviour::ShowBlast() {
    if (const engine::Node* cloud = FrozenExplosion_template.Get()) {
        // The cloud rises at the presentation's own node, even when nobody was caught in it.
        Pool::GetItem(cloud->Name(), GetNode().Position(), {}, true);
    }
    if (!effects) return;
    TacticalViewInstance* world = World();
    const IDynamicObject* owner = Owner();
    const std::int32_t ownerId = owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, t.Id, AbilityTypeEffect::Negative);
        ShowAbilityLighting(t.Id, false);
        // The cold's damage, without a hit reaction: the figures keep the points that the rules leave them.
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            // Goes to VisualizeDamage directly and not through ShowHit, so no first-show check
            // guards the points: this method must run once for each use.
            VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, DamageType::SingleHit, AttackType::Attack1,
                            false);
        }
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        if (world && dynamic_cast<ICharacter*>(world->GetEntityByID(t.Id))) {
            for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        }
    }
}

// Gathers by target what the use caused. Null means that the event is no ability use or that its
// roll failed; without a queue the result is there but has no targets.
std::shared_ptr<ExtractResult<EventTarget>> LiquidNitrogenAbilityBehaviour::ExtractAbilityEffects(
    const WrapperPtr& evnt) {
    const AbilityIsUsedEvent* used = evnt ? evnt->evt.As<AbilityIsUsedEvent>() : nullptr;
    if (!used) return nullptr;
    const std::string abilityId = OrEmpty(used->AbilityTemplateId);
    auto result = std::make_shared<ExtractResult<EventTarget>>();
    result->abilityTemplateId = abilityId;
    result->mainTargetId = evnt->targetId;
    result->mainTargetPosition = used->TargetPosition;

    EventQueueHandler* queue = Queue();
    if (!queue) return result;
    std::vector<WrapperPtr>& events = queue->events;
    // A roll that was already withdrawn does not count, and neither does one of another ability.
    const bool failed = std::ranges::any_of(events, [&](const WrapperPtr& w) {
        const auto* roll = w && !w->isWithdrawn ? w->evt.As<AbilityRollFailedEvent>() : nullptr;
        return roll && OrEmpty(roll->AbilityTemplateId) == abilityId;
    });
    if (failed) return nullptr;

    std::vector<EventTarget> order;
    // Finds the target's entry or adds one, keeping the order of first appearance. The reference
    // holds only until the next call, since adding an entry can move the others; each branch below
    // uses it at once.
    const auto target = [&order](const IdentityRef& entity) -> EventTarget& {
        const std::int32_t id = EventQueueHandler::GetEntityID(entity);
        for (auto& t : order) {
            if (t.Id == id) return t;
        }
        order.push_back({.Id = id});
        return order.back();
    };

    ForEachFollowUp(evnt, *result, AfterEntryOf(events, evnt), false, [&](const WrapperPtr& wrapper) {
        const AnyOf<IEvent>& event = wrapper->evt;
        if (const auto* died = event.As<EntityHasDiedEvent>()) {
            target(died->Entity).deathEvent = wrapper;
            // Withdrawn because the presentation now holds the death and queues it itself, after
            // the blast.
            wrapper->isWithdrawn = true;
        } else if (const auto* hp = event.As<EntityHitPointsChangedEvent>()) {
            // Changes add up: -10 and -5 for one fighter become a single -15 over its head.
            target(hp->Entity).HitPoints += hp->Delta;
            wrapper->isWithdrawn = true;
        } else if (const auto* armor = event.As<EntityArmorPointsChangedEvent>()) {
            target(armor->Entity).ArmorPoints += armor->Delta;
            wrapper->isWithdrawn = true;
        } else if (const auto* applied = event.As<EffectIsAppliedEvent>()) {
            target(applied->Target).appliedEffects.push_back(*applied);
            wrapper->isWithdrawn = true;
        } else if (const auto* status = event.As<EntityStatusEffectsChangedEvent>()) {
            target(status->Entity).statusEffects.push_back(*status);
            wrapper->isWithdrawn = true;
        } else if (event.Is<EntityActionPointsChangedEvent>() || event.Is<EntityWeaponMagazineShotsChangedEvent>()) {
            // These two have no place in a target's entry, so they go on to the queue at once and
            // are not withdrawn.
            queue->AddEventToExecute(wrapper);
        }
    });
    result->targets = std::move(order);
    return result;
}

}  // namespace scorvex
