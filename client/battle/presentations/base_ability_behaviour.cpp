/*
 * Gathers the consequences of one ability use from the battle view's event queue and builds the
 * sequence of steps that shows them. Use copies the event, ExtractAbilityEffects folds the
 * follow-up events into one record per target, and the virtual GetCustomAbilityBehaviour turns the
 * result into steps. A fighter's presentation sets card, then calls InitializeAbilityParams, then
 * InitializeBaseCharacterActions, because each reads what was set before it. Steps and animation
 * events meet in shared state: the named waits in _suspending, the prop in _tempAbilityStuff and
 * the activatedAbility_ flag.
 */
#include "client/battle/presentations/base_ability_behaviour.h"

#include <algorithm>
#include <utility>

#include "base/class_name.h"
#include "base/failures.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/logging/game_log.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/controller.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

SCORVEX_COMPONENT(BaseAbilityBehaviour, engine::Component, _controller, _targetController, attackAimNode, attackLayer,
                  dependentObjects)

namespace {

using Queue = EventQueueHandler;

std::int32_t IdOf(const IdentityRef& identity) { return Queue::GetEntityID(identity); }

bool Names(const Text& id) { return !IsNullOrEmpty(id); }

/// The cell of the entity's record in the battle world, as the view keeps it.
Point CellOf(const IDynamicObject& entity) {
    // An entity without a model, data or position gives the default cell, so the result alone does
    // not tell a missing position from a real one.
    const DynamicObjectModel* model = entity.model();
    if (!model || !model->data) return {};
    const auto position = model->data->Position();
    return position ? position->ToPoint() : Point{};
}

/// A step that does nothing, made once for each of the cases that have no sound.
const QAction& Silence(int reason) {
    // The steps hold no state and can be shared by all presentations. The reason is used as an
    // index unchecked, so it must be 0, 1 or 2.
    static const QAction silent[] = {[] { return ActionStatus::Next; }, [] { return ActionStatus::Next; },
                                     [] { return ActionStatus::Next; }};
    return silent[reason];
}

}  // namespace

BaseAbilityBehaviour::BaseAbilityBehaviour()
    : log_(GameLogManager::Default().GetLogger<BaseAbilityBehaviour>(LogGroup::TacticalView)) {
    // The battle scene's relay of named animation events.
    Expose("OnAnimatorEvent", [this](std::string_view eventName) { OnAnimatorEvent(std::string(eventName)); });
}

void BaseAbilityBehaviour::OnCreated() { owner_ = GetComponent<IDynamicObject>(); }

// Null when there is no owner or the owner is in no view; callers test for it, since steps may run
// after the entity has gone.
TacticalViewInstance* BaseAbilityBehaviour::World() const {
    IDynamicObject* owner = Owner();
    return owner ? owner->world() : nullptr;
}

EventQueueHandler* BaseAbilityBehaviour::Queue() const {
    TacticalViewInstance* world = World();
    return world ? world->EventsQueue() : nullptr;
}

// Null means only that there is no view or no game data to look in.
const AbilityTemplate* BaseAbilityBehaviour::FindTemplate(const std::string& id) const {
    TacticalViewInstance* world = World();
    const scorvex::GameData* gameData = world ? world->GameData() : nullptr;
    // An id that the game data does not know is a failure of the data, as everywhere else.
    return gameData ? &gameData->GetAbilityTemplate(id) : nullptr;
}

// A null ability is accepted and leaves the template id empty, for which PlayUseSound gives a
// silent step.
void BaseAbilityBehaviour::Initialize(const Shared<scorvex::Ability>& ability, AbilityType type) {
    ability_ = ability;
    templateId_ = ability ? ability->TemplateId : std::string();
    type_ = type;
}

void BaseAbilityBehaviour::Enable(bool value) { GetNode().SetActive(value); }

// A name that was never suspended counts as free, so emptying _suspending releases every wait at
// once.
bool BaseAbilityBehaviour::IsSuspended(const std::string& name) const {
    const auto found = _suspending.find(name);
    return found != _suspending.end() && found->second;
}

// A use.

SequencePtr BaseAbilityBehaviour::Use(const WrapperPtr& evt) {
    // A null wrapper and an event of another kind are treated alike: the stored event is dropped
    // and an empty sequence is returned.
    const AbilityIsUsedEvent* used = evt ? evt->evt.As<AbilityIsUsedEvent>() : nullptr;
    if (!used) {
        abilityEvent.reset();
        return SequenceOfAction::Empty()();
    }
    // The event is copied because the steps and handlers read it long after this call, while use_
    // holds the wrapper weakly and only serves to recognise the use later.
    abilityEvent = *used;
    use_ = evt;
    // These lists belong to a single use and must be empty before the new one is shown, or its
    // targets could be taken for ones already dealt with.
    startedDeaths_.clear();
    shownTargets_.clear();
    effects = ExtractAbilityEffects(evt);
    if (!effects) return SequenceOfAction::Empty()();
    return GetCustomAbilityBehaviour(evt);
}

// Only the use begun last can be shown this way, because the gathered effects are replaced by each
// new use; a wrapper of an earlier one is ignored.
void BaseAbilityBehaviour::ShowBrokenUse(const WrapperPtr& evt) {
    if (!evt || use_.lock() != evt) return;
    ShowGatheredChanges();
}

// Folds the follow-up events into one record per entity, in the order first met, and withdraws
// those it has taken. Requires abilityEvent to be set, as Use does. Returns null when the roll
// failed, and throws without a queue or view.
std::shared_ptr<ExtractResult<EventTarget>> BaseAbilityBehaviour::ExtractAbilityEffects(const WrapperPtr& evt) {
    const AbilityIsUsedEvent& e = *abilityEvent;
    const std::string& abilityId = OrEmpty(e.AbilityTemplateId);
    auto result = std::make_shared<ExtractResult<EventTarget>>();
    result->abilityTemplateId = abilityId;
    result->mainTargetId = IdOf(e.Target);
    result->mainTargetPosition = e.TargetPosition;
    // The id is taken from the event, so that PlayUseSound finds the template of this very use and
    // not of the one given to Initialize.
    templateId_ = abilityId;

    EventQueueHandler* queue = Queue();
    TacticalViewInstance* world = World();
    // The follow-up events are read from the queue of the owner's battle view; there is nothing to show without one.
    if (!queue || !world) throw NullReferenceException();
    std::vector<WrapperPtr>& events = queue->events;

    // Tested before the loop, so a failed roll leaves the follow-up events in the queue without
    // marking any of them withdrawn.
    if (RollFailed(evt, abilityId)) return nullptr;

    // A use that has left the queue reads it from the start.
    const std::size_t from = evt->isWithdrawn ? 0 : AfterEntryOf(events, evt);

    // In the order first met; the ids give their place in `order`.
    std::vector<EventTarget> order;
    // The pointer leads into the vector and holds only until the next record is added, so it is
    // used at once and never kept between events.
    const auto find = [&order](std::int32_t id) -> EventTarget* {
        for (auto& t : order) {
            if (t.Id == id) return &t;
        }
        return nullptr;
    };
    // A target of an event that needs the entity on screen, or none when it is not there.
    const auto onScreen = [&](std::int32_t id) -> EventTarget* {
        // A known record is returned without asking the view again, so an entity first recorded by
        // a shot event can gather changes even if the view has no such entity.
        if (EventTarget* known = find(id)) return known;
        const IDynamicObject* entity = world->GetEntityByID(id);
        if (!entity) return nullptr;
        order.push_back({.Id = id, .position = CellOf(*entity)});
        return &order.back();
    };
    // Shot events carry the target's cell themselves, so a record can be made without the entity.
    // The position of an existing record is not overwritten.
    const auto anywhere = [&](std::int32_t id, Point position) -> EventTarget& {
        if (EventTarget* known = find(id)) return *known;
        order.push_back({.Id = id, .position = position});
        return order.back();
    };
    const auto ofThisAbility = [&abilityId](const IdentityRef& source) { return IsByAbility(source, abilityId); };

    // Events of another ability and of kinds not named in the chain stay in the queue as they are.
    ForEachFollowUp(evt, *result, from, false, [&](const WrapperPtr& wrapper) {
        const AnyOf<IEvent>& event = wrapper->evt;
        if (const auto* died = event.As<EntityHasDiedEvent>()) {
            if (!ofThisAbility(died->DamageSource)) return;
            if (EventTarget* t = onScreen(IdOf(died->Entity))) t->deathEvent = wrapper;
            // Withdrawn even when the entity is not in the view: the event belongs to this use,
            // and a later reading that skips withdrawn entries will not take it again.
            wrapper->isWithdrawn = true;
        } else if (const auto* hit = event.As<ShotHitTargetEvent>()) {
            if (OrEmpty(hit->AbilityTemplateId) != abilityId) return;
            anywhere(IdOf(hit->Target), hit->TargetPosition).IsCriticalStrike = hit->IsCriticalStrike;
            wrapper->isWithdrawn = true;
        } else if (const auto* miss = event.As<ShotMissTargetEvent>()) {
            if (OrEmpty(miss->AbilityTemplateId) != abilityId) return;
            anywhere(IdOf(miss->Target), miss->TargetPosition).IsMissing = true;
            wrapper->isWithdrawn = true;
        } else if (const auto* critical = event.As<ShotCriticalStrikeTargetEvent>()) {
            if (OrEmpty(critical->AbilityTemplateId) != abilityId) return;
            anywhere(IdOf(critical->Target), critical->TargetPosition).IsCriticalStrike = true;
            wrapper->isWithdrawn = true;
        } else if (const auto* hp = event.As<EntityHitPointsChangedEvent>()) {
            if (!ofThisAbility(hp->ChangeSource)) return;
            // Changes add up over the whole use: deltas of -12 and -8 for one entity leave a
            // single record with -20.
            if (EventTarget* t = onScreen(IdOf(hp->Entity))) t->HitPoints += hp->Delta;
            wrapper->isWithdrawn = true;
        } else if (const auto* armor = event.As<EntityArmorPointsChangedEvent>()) {
            if (!ofThisAbility(armor->ChangeSource)) return;
            if (EventTarget* t = onScreen(IdOf(armor->Entity))) t->ArmorPoints += armor->Delta;
            wrapper->isWithdrawn = true;
        } else if (const auto* applied = event.As<EffectIsAppliedEvent>()) {
            if (!ofThisAbility(applied->Source)) return;
            // An effect applied and taken back within the same command is not shown. The whole
            // queue is searched, withdrawn entries included, and command, source, target and
            // attribute must all agree.
            const bool takenBack = std::ranges::any_of(events, [&](const WrapperPtr& w) {
                const auto* back = w ? w->evt.As<EffectIsWithdrawedEvent>() : nullptr;
                return back && w->commandId == wrapper->commandId && w->targetId == wrapper->targetId &&
                       w->sourceId == wrapper->sourceId && back->Attribute == applied->Attribute;
            });
            if (EventTarget* t = onScreen(IdOf(applied->Target)); t && !takenBack && !IsIgnoreAppliedEffect(*applied)) {
                t->appliedEffects.push_back(*applied);
            }
            wrapper->isWithdrawn = true;
        } else if (const auto* status = event.As<EntityStatusEffectsChangedEvent>()) {
            if (!ofThisAbility(status->ChangeSource)) return;
            if (EventTarget* t = onScreen(IdOf(status->Entity))) t->statusEffects.push_back(*status);
            wrapper->isWithdrawn = true;
        } else if (const auto* points = event.As<EntityActionPointsChangedEvent>()) {
            // Action points and magazine shots are not part of a target's record, so their events
            // are handed back to the queue to be carried out.
            if (ofThisAbility(points->ChangeSource)) queue->AddEventToExecute(wrapper);
        } else if (const auto* shots = event.As<EntityWeaponMagazineShotsChangedEvent>()) {
            if (ofThisAbility(shots->ChangeSource)) queue->AddEventToExecute(wrapper);
        }
    });
    result->targets = std::move(order);
    return result;
}

// Decides whether an applied effect stays out of the target's record. For example, a hit point
// effect from a weapon without a modification is ignored, while the same effect from a weapon's
// modification on another fighter is kept.
bool BaseAbilityBehaviour::IsIgnoreAppliedEffect(const EffectIsAppliedEvent& e) const {
    TacticalViewInstance* world = World();
    const std::int32_t id = IdOf(e.Target);
    const std::int32_t source = IdOf(e.Source);
    const auto* character = world ? dynamic_cast<ICharacter*>(world->GetEntityByID(id)) : nullptr;
    // Without a view, or when the target is not a visible, active fighter, there is nobody to show
    // the effect on.
    if (!character || !character->Visible() || character->IsInactive()) return true;
    const bool byAbility = Names(Queue::GetAbilityTemplateId(e.Source));
    const bool byWeapon = Names(Queue::GetWeaponTemplateId(e.Source));
    const bool byModification = Names(Queue::GetWeaponModificationTemplateId(e.Source));
    const EffectAttribute attribute = e.Attribute;
    if (byAbility && byModification) return true;
    // The damage numbers show these.
    if (!byModification && (byAbility || byWeapon) &&
        (attribute == EffectAttribute::HitPointsPassingArmorPoints || attribute == EffectAttribute::ArmorPoints ||
         attribute == EffectAttribute::HitPoints)) {
        return true;
    }
    // What a fighter does to its own magazine or hit points is ignored whatever the source,
    // modifications included.
    if (source == id && (attribute == EffectAttribute::ShotsInMagazine || attribute == EffectAttribute::HitPoints)) {
        return true;
    }
    // Other effects of a fighter's weapon on itself are kept only when they come from a
    // modification.
    return source == id && byWeapon && !byModification;
}

// Works out whom the use reaches and whom it passes. The event and the effects must be present,
// and card must be set first, or the weapon is not found and the attack counts as not melee. Call
// it before any Suspend, because it empties the waits.
void BaseAbilityBehaviour::InitializeAbilityParams() {
    activatedAbility_ = true;
    targetOrthoPosition = Vector3Extend::From(abilityEvent->TargetPosition);
    TacticalViewInstance* world = World();
    // May end up null, when the use is aimed at a bare cell or the entity has left the view; the
    // aimed cell in targetOrthoPosition then serves instead.
    target = world ? world->GetEntityByID(effects->mainTargetId) : nullptr;
    targets = GetTargets(effects->targets);
    bool isMelee = false;
    if (ICharacter* c = card.Get(); c && world && world->tacticalGame()) {
        const IWeapon* weapon = c->Weapon();
        const scorvex::GameData* gameData = world->GameData();
        const WeaponTemplate* weaponTemplate =
            weapon && gameData ? &gameData->GetWeaponTemplate(weapon->WeponTemplateId()) : nullptr;
        isMelee = weaponTemplate && weaponTemplate->IsMelee();
    }
    // Needs the targets just found, since whoever was reached is left out of those passed by.
    missTargets = GetMissTargets(targets, effects->mainTargetPosition, isMelee);
    ImpactZoneTargets.clear();
    ImpactZoneTargets.insert(ImpactZoneTargets.end(), missTargets.begin(), missTargets.end());
    ImpactZoneTargets.insert(ImpactZoneTargets.end(), targets.begin(), targets.end());
    _suspending = {};
}

BaseAbilityBehaviour::Entities BaseAbilityBehaviour::GetTargets(const std::vector<EventTarget>& list) {
    Entities found;
    TacticalViewInstance* world = World();
    if (!world) return found;
    // Walks the view's entities and not the records, so each entity is found once however many
    // records name it, and the order is the view's.
    for (const auto& [id, object] : world->allEntities) {
        // A missed entity does not count as reached, which lets GetMissTargets pick it up if it
        // stands on the line.
        const bool reached =
            std::ranges::any_of(list, [id](const EventTarget& t) { return t.Id == id && !t.IsMissing; });
        if (reached && object) found.emplace_back(object);
    }
    return found;
}

// Finds the entities in the cells between the owner and the aimed cell that are not in the list.
// With targets 7 and 9 in the list and 5, 7 and 9 on the line, only 5 is returned.
BaseAbilityBehaviour::Entities BaseAbilityBehaviour::GetMissTargets(const Entities& list, Point targetPoint,
                                                                    bool isMelee) {
    Entities passed;
    TacticalViewInstance* world = World();
    IDynamicObject* owner = Owner();
    if (!world || !owner) return passed;
    const Point ownerCell = Vector3Extend::ToPoint(owner->orthoPosition());
    Zone line;
    for (const Point cell : world->GetLineOfAttack(ownerCell, targetPoint, !isMelee)) line.Add(cell);
    for (IDynamicObject* entity : world->GetEntitiesInZone(line)) {
        const bool isTarget = std::ranges::any_of(list, [entity](const auto& t) { return t.Get() == entity; });
        if (!isTarget) passed.emplace_back(entity);
    }
    return passed;
}

// Throws instead of returning null, so the presentations that use it may take the owner for a
// fighter from then on.
ICharacter* BaseAbilityBehaviour::GetOwnerAsCharacter() {
    auto* character = dynamic_cast<ICharacter*>(Owner());
    if (!character) throw InvalidOperationException(ClassName(typeid(*this)) + " can use only for ICharacter");
    return character;
}

// The opening of a fighter's use.

SequencePtr BaseAbilityBehaviour::InitializeBaseCharacterActions(ICharacter* c, bool isNeedTarget) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<ICharacter> fighter(c);
    // The test is made while the sequence is built, so target must already be known. When a needed
    // target is missing, the effects are shown and the sequence finishes without touching the
    // fighter's stance.
    if (isNeedTarget && !target) {
        sequence->Add(Bind(this, [](BaseAbilityBehaviour& self) {
            self.ShowEffects();
            return ActionStatus::Finish;
        }));
    } else {
        // The waits also end when the fighter is gone, because an empty handle makes the condition
        // false; otherwise the sequence would never get past them.
        sequence->Add(SequenceOfAction::While(
            [fighter] { return fighter && (fighter->IsBusy() || fighter->IsHitAnimationPlay()); }));
        sequence->Add([fighter] {
            if (fighter) fighter->SetCovered(false);
            return ActionStatus::Next;
        });
        // Leaving cover may start an animation of its own, so the fighter is awaited again before
        // the ability begins.
        sequence->Add(SequenceOfAction::While([fighter] { return fighter && !fighter->IsBaseIdle(); }));
        sequence->Add(PlayUseSound());
        // The fighter is marked busy only after the first wait, which would otherwise wait on the
        // mark set by its own sequence.
        sequence->Add([fighter] {
            if (fighter) fighter->SetBusy(true);
            return ActionStatus::Next;
        });
    }
    const engine::Handle<BaseAbilityBehaviour> self(this);
    // A broken use frees the waits and the fighter but reports no completion and shows no deaths.
    // The handles are tested because the component or the fighter may be gone by then.
    sequence->AddBreakAction([self, fighter] {
        if (self) {
            self->activatedAbility_ = false;
            self->_suspending = {};
        }
        if (fighter) fighter->SetBusy(false);
    });
    // Runs at the ordinary end. The fighter is freed before OnActionComplete is called, so
    // whatever that starts does not find it still busy with this use.
    sequence->AddFinishAction([self, fighter] {
        if (!self) return;
        self->activatedAbility_ = false;
        // A use whose main target was already dead has shown none of the deaths that it caused.
        self->StartGatheredDeaths();
        if (!fighter) return;
        fighter->SetBusy(false);
        if (ICharacter* own = self->card.Get()) own->SetEnableBulletCollider(true);
        if (IDynamicObject* aimed = self->target.Get()) {
            // A dead target is cleared, and so is one that is not a fighter, for which the cast
            // gives null.
            fighter->SetMyTarget(aimed->IsDead() ? nullptr : dynamic_cast<ICharacter*>(aimed));
        }
        // Both the reached and the passed entities are gone through, as either may have been made
        // to dodge; the dead are left to their own animation.
        for (const auto& entity : self->ImpactZoneTargets) {
            auto* passed = dynamic_cast<ICharacter*>(entity.Get());
            if (passed && !passed->IsDead()) passed->StopDodge();
        }
        fighter->OnActionComplete(self.Get());
    });
    return sequence;
}

// Waiting for the animations.

QAction BaseAbilityBehaviour::Suspend(const std::string& name) {
    // The mark is set when the step is built, not when it is reached. An animation event that
    // calls UnSuspend early is therefore not lost: the step then finds the mark cleared and passes
    // at once. Steps with the same name share one mark.
    _suspending[name] = true;
    return SequenceOfAction::While(
        [self = engine::Handle<BaseAbilityBehaviour>(this), name] { return self && self->IsSuspended(name); });
}

// Clearing a wait twice does no harm, since the name stays in the map. A name never suspended, or
// one emptied since by a break, is only logged.
void BaseAbilityBehaviour::UnSuspend(const std::string& name) {
    const auto found = _suspending.find(name);
    if (found == _suspending.end()) {
        log_.Warn("unsuspend key " + name + "not found");
        return;
    }
    found->second = false;
}

bool BaseAbilityBehaviour::IsByAbility(const IdentityRef& source, const std::string& abilityId) {
    return OrEmpty(Queue::GetAbilityTemplateId(source)) == abilityId;
}

// The search runs from the end, because a list may hold several records of one entity. For ids 7,
// 9, 7 and a search for 7 it returns the third.
EventTarget* BaseAbilityBehaviour::LatestRecordOf(std::vector<EventTarget>& records, std::int32_t id) {
    for (auto t = records.rbegin(); t != records.rend(); ++t) {
        if (t->Id == id) return &*t;
    }
    return nullptr;
}

// Gives the index just past the use itself, so a use at index 4 is read from 5. If it is not in
// the list, the reading starts at 0.
std::size_t BaseAbilityBehaviour::AfterEntryOf(const std::vector<WrapperPtr>& events, const WrapperPtr& evt) {
    const auto own = std::ranges::find(events, evt);
    return own != events.end() ? static_cast<std::size_t>(own - events.begin()) + 1 : 0;
}

// Passes on the queued events of the same source and command, up to the event that closes this
// use. That closing event also sets isSuccessful, so the presentation must be chosen after this
// has run.
void BaseAbilityBehaviour::ForEachFollowUp(const WrapperPtr& evt, const ExtractResult<EventTarget>& gathered,
                                           std::size_t from, bool withdrawnToo,
                                           const std::function<void(const WrapperPtr&)>& each) {
    EventQueueHandler* queue = Queue();
    if (!queue || !evt) return;
    const std::vector<WrapperPtr>& events = queue->events;
    for (std::size_t index = from; index < events.size(); ++index) {
        // The wrapper is copied and the size read afresh each time, so the callback may change the
        // queue without leaving this loop with a dead reference.
        const WrapperPtr wrapper = events[index];
        if (!wrapper || (wrapper->isWithdrawn && !withdrawnToo) || wrapper->sourceId != evt->sourceId ||
            wrapper->commandId != evt->commandId) {
            continue;
        }
        // Only the end of this ability on this main target stops the reading. The end of another
        // use within the same command is skipped, and events after it are still read.
        if (const auto* done = wrapper->evt.As<AbilityHasBeenUsedEvent>()) {
            if (OrEmpty(done->AbilityTemplateId) == gathered.abilityTemplateId &&
                wrapper->targetId == gathered.mainTargetId) {
                isSuccessful = done->Successfull;
                return;
            }
            continue;
        }
        each(wrapper);
    }
}

// Hangs the death on the newest record of the entity, so it plays with the last blow and not the
// first. An entity without a record gets one that holds just the death.
void BaseAbilityBehaviour::TakeDeathOfLatestBlow(std::vector<EventTarget>& records, const EntityHasDiedEvent& died,
                                                 const WrapperPtr& wrapper) {
    const std::int32_t id = IdOf(died.Entity);
    if (EventTarget* t = LatestRecordOf(records, id)) {
        t->deathEvent = wrapper;
    } else {
        records.push_back({.Id = id, .deathEvent = wrapper});
    }
    wrapper->isWithdrawn = true;
}

// Returns true for the kinds of event it knows, even when another ability caused them and they are
// left untouched; false tells the caller to deal with the event itself.
bool BaseAbilityBehaviour::TakeChangeOfLatestBlow(std::vector<EventTarget>& records, const WrapperPtr& wrapper,
                                                  const std::string& abilityId) {
    const AnyOf<IEvent>& event = wrapper->evt;
    if (const auto* hp = event.As<EntityHitPointsChangedEvent>()) {
        if (!IsByAbility(hp->ChangeSource, abilityId)) return true;
        // The delta replaces the value here, where ExtractAbilityEffects adds it up: after -12 and
        // then -8 on the same record it holds -8.
        if (EventTarget* t = LatestRecordOf(records, IdOf(hp->Entity))) t->HitPoints = hp->Delta;
    } else if (const auto* armor = event.As<EntityArmorPointsChangedEvent>()) {
        if (!IsByAbility(armor->ChangeSource, abilityId)) return true;
        if (EventTarget* t = LatestRecordOf(records, IdOf(armor->Entity))) t->ArmorPoints = armor->Delta;
    } else if (const auto* applied = event.As<EffectIsAppliedEvent>()) {
        if (!IsByAbility(applied->Source, abilityId)) return true;
        if (EventTarget* t = LatestRecordOf(records, IdOf(applied->Target))) t->appliedEffects.push_back(*applied);
    } else {
        return false;
    }
    wrapper->isWithdrawn = true;
    return true;
}

// Looks through the whole queue, not just the entries after the use. Withdrawn failures do not
// count.
bool BaseAbilityBehaviour::RollFailed(const WrapperPtr& evt, const std::string& abilityId) const {
    const EventQueueHandler* queue = Queue();
    if (!queue || !evt) return false;
    return std::ranges::any_of(queue->events, [&](const WrapperPtr& w) {
        const auto* failed = w && !w->isWithdrawn ? w->evt.As<AbilityRollFailedEvent>() : nullptr;
        return failed && OrEmpty(failed->AbilityTemplateId) == abilityId && w->sourceId == evt->sourceId;
    });
}

// The target is looked up when the step runs, so one that has gone by then simply leaves the
// camera where it is.
QAction BaseAbilityBehaviour::FocusOnTarget() {
    return Bind(this, [](BaseAbilityBehaviour& self) {
        TacticalViewInstance* world = self.World();
        IDynamicObject* shown = self.target.Get();
        if (world && shown) {
            if (auto* camera = world->GetNode().GetComponentInChildren<CameraControl>()) {
                camera->Focus(std::vector<engine::Vec3>{shown->GetNode().Position()});
            }
        }
        return ActionStatus::Next;
    });
}

// Turns to the aimed cell, not to the target entity, and so works for a use without one.
QAction BaseAbilityBehaviour::RotateToTargetImmediately() {
    return Bind(this, [](BaseAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->RotateImmediately(self.targetOrthoPosition);
        return ActionStatus::Next;
    });
}

// Undoes SwitchToAbilityAnimation: the weapon shows again and the controller goes back to the base
// node. The reload check is made only for fighters that are not enemies.
QAction BaseAbilityBehaviour::RestoreBaseWeapon() {
    return Bind(this, [](BaseAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(true);
        c->RestoreWeaponController(baseAnimationNode, 0);
        const DynamicObjectModel* model = self.Owner() ? self.Owner()->model() : nullptr;
        if (model && !model->IsEnemy) c->CheckReload();
        return ActionStatus::Next;
    });
}

SequencePtr BaseAbilityBehaviour::Aiming(engine::Node* aim, const std::string& nodeName, std::int32_t layer,
                                         float normalizeTime) {
    const engine::Handle<engine::Node> aimNode(aim);
    return AimingBy([aimNode](BaseAbilityBehaviour&) { return aimNode.Get(); }, nodeName, layer, normalizeTime);
}

// The held prop does not exist yet while the sequence is built, so it is read when the step runs;
// Aiming instead fixes its node beforehand.
SequencePtr BaseAbilityBehaviour::AimingWithHeldStuff(const std::string& nodeName, std::int32_t layer,
                                                      float normalizeTime) {
    return AimingBy([](BaseAbilityBehaviour& self) { return self._tempAbilityStuff.Get(); }, nodeName, layer,
                    normalizeTime);
}

// Makes two steps: the first works out the rotation once and stores it in aimingRotation, the
// second turns the fighter to it.
SequencePtr BaseAbilityBehaviour::AimingBy(std::function<engine::Node*(BaseAbilityBehaviour&)> aim,
                                           const std::string& nodeName, std::int32_t layer, float normalizeTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    sequence->Add(Bind(this, [aim, nodeName, layer, normalizeTime](BaseAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        TacticalViewInstance* world = self.World();
        if (!c || !world) return ActionStatus::Next;
        engine::Vec3 aimPoint;
        // The target's aim point is brought into the view's own space, the one in which the grid
        // gives its cells. Without a target or aim point the aimed cell is used.
        if (IDynamicObject* aimed = self.target.Get(); aimed && aimed->TargetAim()) {
            aimPoint = world->GetNode().InverseTransformPoint(aimed->TargetAim()->Position());
        } else {
            const Map3D* map = world->mapGrid.Get();
            aimPoint = map ? map->Tiles.OrthoToUnit(self.targetOrthoPosition)
                           : TileMath().OrthoToUnit(self.targetOrthoPosition);
        }
        self.aimingRotation = c->GetAimingRotation(aimPoint, aim(self), nodeName, layer, normalizeTime);
        return ActionStatus::Next;
    }));
    sequence->Add(Bind(this, [](BaseAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        // The status of AimTo is returned as it is, so the turn itself decides when the sequence
        // may go on.
        return c ? c->AimTo(self.aimingRotation) : ActionStatus::NextFrame;
    }));
    return sequence;
}

// Sounds.

QAction BaseAbilityBehaviour::PlayUseSound() {
    // The sound is looked up while the sequence is built and only its id is kept, so the step does
    // not depend on the template later.
    if (TemplateId().empty()) return Silence(0);
    const AbilityTemplate* abilityTemplate = FindTemplate(TemplateId());
    if (!abilityTemplate) return Silence(1);
    if (!abilityTemplate->Sound) return Silence(2);
    const std::string sound = abilityTemplate->Sound->Id;
    return Bind(this, [sound](BaseAbilityBehaviour& self) {
        IDynamicObject* owner = self.Owner();
        if (!owner) return ActionStatus::Next;
        const DynamicObjectModel* model = owner->model();
        const BattleEntity* entity = model && model->data ? &*model->data : nullptr;
        // A fighter's sound is played with its battle entity, which may be null; anything else is
        // heard from its node's position.
        if (dynamic_cast<ICharacter*>(owner)) {
            NewSoundManager::Instance().PlaySound(sound, SoundsSection::Animations, entity);
        } else {
            NewSoundManager::Instance().PlaySoundOnPosition(sound, SoundsSection::Animations, &owner->GetNode());
        }
        return ActionStatus::Next;
    });
}

void BaseAbilityBehaviour::PlaySound(const std::string& sound) {
    NewSoundManager::Instance().PlaySound(sound, SoundsSection::UI);
}

// Props in the hand.

QAction BaseAbilityBehaviour::SwitchToAbilityAnimation() {
    return Bind(this, [](BaseAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        if (IWeapon* held = c->Weapon()) held->SetVisible(false);
        return ActionStatus::NextFrame;
    });
}

// Adds the steps shared by abilities that aim a prop held in the hand. The sequence in actions
// must exist already, and InitializeAbilityParams must have run, since the wait is marked here.
// The callback may be empty.
void BaseAbilityBehaviour::AddAimedPropSteps(std::function<void(BaseAbilityBehaviour&)> atTheShot) {
    actions->Add(RotateToTargetImmediately());
    // Must come before the wait for the prop, because the ability's own animation is what brings
    // about the call that puts it in the hand.
    actions->Add(SwitchToAbilityAnimation());
    // Until the animation has put the prop in the hand.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<BaseAbilityBehaviour>(this)] { return self && !self->_tempAbilityStuff; }));
    actions->AddRange(*AimingWithHeldStuff(attackAimNode, attackLayer, 1.0f));
    actions->Add(Bind(this, [atTheShot](BaseAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetTrigger("Shot");
        if (atTheShot) atTheShot(self);
        return ActionStatus::NextFrame;
    }));
    // Holds the fighter in the shot until UnSuspend is called with this name; only then does the
    // torso turn back and the weapon return.
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](BaseAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        return animation ? animation->RotateTorsoToIdle() : ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
}

// Does nothing once the use is over, so a late animation event cannot leave a prop in the hand.
// Setting _tempAbilityStuff is also what lets the steps of AddAimedPropSteps go on.
void BaseAbilityBehaviour::EquipStuff(const engine::Node* prop, bool leftHand) {
    ICharacter* c = card.Get();
    if (!activatedAbility_ || !c) return;
    _tempAbilityStuff = engine::Handle<engine::Node>(&TakeInHand(*c, PropToHold(prop), leftHand));
}

// Throws with the type's name, so that a prop left unset on the asset points to the ability
// concerned.
const engine::Node& BaseAbilityBehaviour::PropToHold(const engine::Node* prop) const {
    if (!prop) throw NullReferenceException(TypeName() + ": the prop to hold is not set on the ability's asset");
    return *prop;
}

// The handle is emptied along with the node, so the next wait for a prop does not take the old one
// for its own.
void BaseAbilityBehaviour::UnEquipStuff() {
    if (!activatedAbility_) return;
    if (engine::Node* held = _tempAbilityStuff.Get()) held->Destroy();
    _tempAbilityStuff = nullptr;
}

// The default presentation.

SequencePtr BaseAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    activatedAbility_ = true;
    actions = std::make_shared<SequenceOfAction>();
    // The value was read from the use's closing event while the effects were gathered, before this
    // call.
    if (!isSuccessful) {
        // A use that failed may still have hurt: the changes gathered from the queue show, or they would be lost.
        actions->Add(Bind(this, [](BaseAbilityBehaviour& self) {
            self.ShowGatheredChanges();
            return ActionStatus::Next;
        }));
        return actions;
    }
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](BaseAbilityBehaviour& self) {
        self.ShowDefaultDisplay();
        return ActionStatus::Next;
    }));
    // This sequence does not go through InitializeBaseCharacterActions, so it must clear the flag
    // and report completion to the owner itself.
    actions->AddFinishAction([self = engine::Handle<BaseAbilityBehaviour>(this)] {
        if (!self) return;
        self->activatedAbility_ = false;
        if (IDynamicObject* owner = self->Owner()) owner->OnActionComplete(self.Get());
    });
    return actions;
}

// Stopping, and the animations' events.

void BaseAbilityBehaviour::Cancel() {
    if (!activatedAbility_) return;
    // Breaking comes first, so that the break action still frees the fighter; the state is cleared
    // again below because the default sequence has no such action.
    if (actions) actions->Break();
    _suspending = {};
    activatedAbility_ = false;
    if (engine::Node* stuff = _tempAbilityStuff.Get()) stuff->Destroy();
    _tempAbilityStuff = nullptr;
}

// Passes an animation event on to the handler exposed under its name: "OnBarrageComplete", for
// instance, ends the barrage's wait. Events that arrive when no use is on are dropped.
void BaseAbilityBehaviour::OnAnimatorEvent(const std::string& eventName) {
    // Sent on by name to everything on the entity, this relay among them, which must not hear itself again.
    if (activatedAbility_ && eventName != "OnAnimatorEvent") GetNode().Send(eventName);
}

}  // namespace scorvex
