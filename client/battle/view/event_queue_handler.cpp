/*
 * Turns game events into animation sequences and plays them frame by frame. EventWrapper::Create
 * picks the view's reaction and a link id for an event, which then waits in `events` until its
 * link is free; AddEventToExecute builds its sequence and puts it into actionsInProcess_. Update
 * runs three passes in a fixed order: start, step, purge. The counts in linkCountEventInProcess_
 * join them: a start raises the count of its link and Retire lowers it, so queued events on one
 * link play one after another while other links run side by side.
 */
#include "client/battle/view/event_queue_handler.h"

#include <algorithm>
#include <utility>

#include "base/failures.h"
#include "base/number_text.h"
#include "client/battle/view/internal_events.h"
#include "client/battle/view/tactical_view.h"
#include "client/net/logging/game_log.h"
#include "engine/tasks/waits.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/identity.h"

namespace scorvex {
namespace {

using Handler = SequencePtr (TacticalViewInstance::*)(const WrapperPtr&);

/// How the queue plays one kind of game event: which of its identities are the cause and the affected entity, and
/// which reaction of the view builds its sequence (none: an empty sequence, which still takes its turn).
struct Route {
    const RecordType& (*type)();
    std::int32_t (*source)(const AnyOf<IEvent>&);
    std::int32_t (*target)(const AnyOf<IEvent>&);
    // May be null; Create then supplies the empty sequence itself, so the pointer must be tested
    // before it is called.
    Handler handler;
};

// The field is a template argument, so every event and field pair becomes a plain function whose
// address fits in a Route.
template <class Event, IdentityRef Event::* Field>
std::int32_t IdOf(const AnyOf<IEvent>& e) {
    return EventQueueHandler::GetEntityID(e.Get<Event>().*Field);
}

std::int32_t Zero(const AnyOf<IEvent>&) { return 0; }
// DEFAULT_ID is the mark that the link fallback in Create reads as "no entity", which is why a
// missing target is not given as 0 here.
std::int32_t None(const AnyOf<IEvent>&) { return EventWrapper::DEFAULT_ID; }

// The source comes first and the target second. Swapping them compiles without complaint, since
// both fields have the same type, but changes the link and what DiscardEvents matches.
template <class Event, IdentityRef Event::* Source, IdentityRef Event::* Target>
Route Between(Handler handler) {
    return {&Event::Table, &IdOf<Event, Source>, &IdOf<Event, Target>, handler};
}

template <class Event, IdentityRef Event::* Source>
Route Of(Handler handler) {
    return {&Event::Table, &IdOf<Event, Source>, &None, handler};
}

using V = TacticalViewInstance;

// The kinds that need more than a route (the end of a turn, the battle's result, the view's own events and a
// surrender) are decided in `EventWrapper::Create` before this table is read.
const std::vector<Route>& Routes() {
    // Built once, on the first call. For an interrupted overwatch the entity itself takes the
    // source place and the interrupter the target place, whereas in the entries for health and
    // armor the affected entity is the target.
    static const std::vector<Route> routes = {
        {&NewRoundDetect::Table, &Zero, &Zero, &V::NewRound},
        Between<EntityHasMovedEvent, &EntityHasMovedEvent::Mover, &EntityHasMovedEvent::Entity>(&V::MoveEntity),
        Between<EntityHasDiedEvent, &EntityHasDiedEvent::DamageSource, &EntityHasDiedEvent::Entity>(&V::OnDie),
        Between<ShotHitTargetEvent, &ShotHitTargetEvent::Ability, &ShotHitTargetEvent::Target>(nullptr),
        Between<ShotCriticalStrikeTargetEvent, &ShotCriticalStrikeTargetEvent::Ability,
                &ShotCriticalStrikeTargetEvent::Target>(nullptr),
        Between<ShotMissTargetEvent, &ShotMissTargetEvent::Ability, &ShotMissTargetEvent::Target>(&V::OnMissWepon),
        Between<AbilityIsUsedEvent, &AbilityIsUsedEvent::Ability, &AbilityIsUsedEvent::Target>(&V::OnApplyAbility),
        Between<AbilityRollFailedEvent, &AbilityRollFailedEvent::Ability, &AbilityRollFailedEvent::Target>(nullptr),
        Between<AbilityHasBeenUsedEvent, &AbilityHasBeenUsedEvent::Ability, &AbilityHasBeenUsedEvent::Target>(nullptr),
        Between<EffectIsAppliedEvent, &EffectIsAppliedEvent::Source, &EffectIsAppliedEvent::Target>(nullptr),
        Between<EntityStatusEffectsChangedEvent, &EntityStatusEffectsChangedEvent::ChangeSource,
                &EntityStatusEffectsChangedEvent::Entity>(&V::OnEntityStatusEffectsChangedEvent),
        Between<EffectIsWithdrawedEvent, &EffectIsWithdrawedEvent::Source, &EffectIsWithdrawedEvent::Target>(nullptr),
        Between<EntityWeaponMagazineShotsChangedEvent, &EntityWeaponMagazineShotsChangedEvent::ChangeSource,
                &EntityWeaponMagazineShotsChangedEvent::Weapon>(&V::OnUpdateEntityWeaponMagazine),
        Between<EntityArmorPointsChangedEvent, &EntityArmorPointsChangedEvent::ChangeSource,
                &EntityArmorPointsChangedEvent::Entity>(&V::OnUpdateEntityArmor),
        Between<EntityMaxArmorPointsChangedEvent, &EntityMaxArmorPointsChangedEvent::ChangeSource,
                &EntityMaxArmorPointsChangedEvent::Entity>(&V::OnUpdateEntityMaxArmor),
        Between<EntityHitPointsChangedEvent, &EntityHitPointsChangedEvent::ChangeSource,
                &EntityHitPointsChangedEvent::Entity>(&V::OnHitPointsChanged),
        // Without it the maximum of the life bar goes stale.
        Between<EntityMaxHitPointsChangedEvent, &EntityMaxHitPointsChangedEvent::ChangeSource,
                &EntityMaxHitPointsChangedEvent::Entity>(&V::OnMaxHitPointsChanged),
        Between<EntityActionPointsChangedEvent, &EntityActionPointsChangedEvent::ChangeSource,
                &EntityActionPointsChangedEvent::Entity>(&V::OnUpdateEntityActionPoints),
        Of<EntityOverwatchStartedEvent, &EntityOverwatchStartedEvent::Entity>(&V::OnOverwatchStarted),
        Between<EntityOverwatchInterruptedEvent, &EntityOverwatchInterruptedEvent::Entity,
                &EntityOverwatchInterruptedEvent::InterruptionSource>(&V::OnOverwatchInterrupted),
        Of<EntityOverwatchEndedEvent, &EntityOverwatchEndedEvent::Entity>(&V::OnOverwatchEnd),
        {&StuffIsSpawnedEvent::Table, &Zero, &Zero, &V::OnSpawnStuff},
    };
    return routes;
}

// Types are compared by the address of their record table, so an event matches only its own exact
// type. The first match wins, which makes a second entry for the same type dead.
const Route* FindRoute(const RecordType& type) {
    for (const auto& route : Routes()) {
        if (&route.type() == &type) return &route;
    }
    return nullptr;
}

// False before the first command and after Clear, since both leave no stored command.
template <class T>
bool IsCommand(const std::optional<CommandExecutedEvent>& e) {
    return e && e->Command && dynamic_cast<const T*>(e->Command.get()) != nullptr;
}

// Empty text stands for a missing identity as well as for a chain without a link of this type.
Text TemplateIdOf(const IdentityRef& source, IdentityType type) {
    if (!source) return {};
    const IdentityRef link = source->FirstOrDefault(type);
    return link ? link->TemplateId : Text();
}

}  // namespace

// Wrappers.

WrapperPtr EventWrapper::Create(TacticalViewInstance& world, AnyOf<IEvent> evt, std::int32_t linkId,
                                std::int32_t lastLinkId, std::uint32_t commandId) {
    // A null result means that the event is not played at all; the callers test for it before they
    // queue or start anything.
    if (!evt) return nullptr;
    auto wrapper = std::make_shared<EventWrapper>();
    wrapper->evt = evt;
    wrapper->commandId = commandId;
    wrapper->world_ = &world;
    auto& play = wrapper->sequenceOfAction_;
    // The closure holds the view and the method but not the wrapper, which arrives as an argument.
    // A wrapper captured here would own itself through its own function and never be freed.
    const auto by = [&world](Handler handler) {
        return [&world, handler](const WrapperPtr& e) { return (world.*handler)(e); };
    };

    const RecordType& type = evt.GetTable();
    // The exact table is required besides the cast; an event with another table goes on to the
    // branches below.
    if (const auto* end = evt.As<EndOfTurnEvent>(); end && &type == &EndOfTurnEvent::Table()) {
        // A turn that passes to the neutral team is not shown.
        if (end->NextTeam == TeamId::Neutral) return nullptr;
        play = by(&V::OnEndOfTurnEvent);
    } else if (const auto* internal = evt.As<InternalEvent>()) {
        wrapper->sourceId = internal->sourceId;
        wrapper->targetId = internal->targetId;
        // Queued even without a function: the step then fails when its turn comes, and is reported there.
        play = [func = internal->func](const WrapperPtr& e) {
            if (!func) throw NullReferenceException();
            return func(e);
        };
    } else if (const auto* rotate = evt.As<InternalRotateEntityEvent>()) {
        wrapper->sourceId = rotate->sourceId;
        wrapper->targetId = rotate->targetId;
        play = by(&V::OnRotate);
    } else if (&type == &api::BattleResolutionEvent::Table()) {
        wrapper->sourceId = DEFAULT_ID;
        // The view takes no more input.
        world.isReady = false;
        const bool surrendered = world.isSurrender;
        GameLogManager::Default()
            .GetLogger<EventWrapper>(LogGroup::TacticalView)
            .Debug(std::string("!!!!!!!!!!!! BattleResolutionEvent ") + (surrendered ? "True" : "False"));
        // Read now and not when the sequence starts, so isSurrender must be set before the event
        // arrives. The flag lets StartPass start the wrapper although its link is busy.
        wrapper->immediatelly = surrendered;
        if (surrendered) {
            play = [&world](const WrapperPtr& e) { return world.OnTeamHasSurrendered(e, true); };
        } else {
            play = by(&V::OnMissionComplete);
        }
    } else if (&type == &TeamHasSurrenderedEvent::Table()) {
        // Outside the tutorial the surrender is dropped here. Inside it an empty sequence takes
        // its turn, and AddTutorialAction can hang steps on it.
        if (!world.IsTutorial()) return nullptr;
        play = [](const WrapperPtr&) { return SequenceOfAction::Empty()(); };
    } else if (const Route* route = FindRoute(type)) {
        wrapper->sourceId = route->source(evt);
        wrapper->targetId = route->target(evt);
        if (route->handler) {
            play = by(route->handler);
        } else {
            play = [](const WrapperPtr&) { return SequenceOfAction::Empty()(); };
        }
    } else {
        return nullptr;
    }

    // The link is chosen in three steps: the one given, then the last one used, then the event's
    // own source or, failing that, its target. With neither link given, source 7 and target 9
    // yield link 7; if the last link is 7, an event from source 12 also gets 7 and waits behind
    // it.
    wrapper->linkId = linkId;
    if (wrapper->linkId == DEFAULT_ID) wrapper->linkId = lastLinkId;
    if (wrapper->linkId == DEFAULT_ID) {
        wrapper->linkId = wrapper->sourceId != DEFAULT_ID ? wrapper->sourceId : wrapper->targetId;
    }
    return wrapper;
}

// Each call builds a new sequence, so a wrapper can be played again from its beginning, as
// StartAgain does. It must be owned by a shared pointer, which Create sees to.
SequencePtr EventWrapper::GetActions() {
    SequencePtr sequence = sequenceOfAction_(shared_from_this());
    if (!sequence) throw NullReferenceException();
    sequence->SetEvent(shared_from_this());
    return sequence;
}

void EventWrapper::AddTutorialAction(const SequenceOfAction& sequence) {
    if (!world_ || !world_->IsTutorial()) {
        throw InvalidOperationException("Can't use AddTutorialAction() out from tutorial");
    }
    // The steps go after the wrapper's own, in every sequence it makes; the wrapper keeps no sequence, which holds
    // the wrapper in turn.
    sequenceOfAction_ = [own = std::move(sequenceOfAction_), steps = sequence.Actions](const WrapperPtr& self) {
        SequencePtr made = own ? own(self) : nullptr;
        if (!made) made = SequenceOfAction::Empty()();
        made->Actions.insert(made->Actions.end(), steps.begin(), steps.end());
        return made;
    };
}

// The queue.

EventQueueHandler::EventQueueHandler(TacticalViewInstance* viewInstance, bool subscribe)
    : log_(GameLogManager::Default().GetLogger<EventQueueHandler>(LogGroup::TacticalView)),
      world_(viewInstance ? *viewInstance : throw ArgumentNullException("viewInstance")) {
    if (subscribe) {
        MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(
            *this, [this](const CommandExecutedEvent& e) { OnCommandExecutedEvent(e); });
        MessageBroker::Tactical.Receive<TacticalGameWorldStateEvent>().Subscribe(
            *this, [this](const TacticalGameWorldStateEvent& e) { OnGameWorldStateEvent(e); });
        MessageBroker::Tactical.Receive<api::BattleResolutionEvent>().Subscribe(
            *this, [this](const api::BattleResolutionEvent& e) { OnEvent(AnyOf<IEvent>(e)); });
    }
    PlayEachFrame().Forget();
}

EventQueueHandler::~EventQueueHandler() {
    if (log_.IsEnabled(LogSeverity::Info)) log_.Info("EventQueueHandler is Disposed");
}

void EventQueueHandler::Init() {
    // Set before the rebuild, so a world state that arrives during it is handled at once and not
    // parked again. However many states came while loading, they lead to one rebuild.
    isReady_ = true;
    if (std::exchange(isWorldReloadPending_, false)) world_.OnInitializeWorld();
}

engine::Task<> EventQueueHandler::PlayEachFrame() {
    while (true) {
        Update();
        co_await engine::NextFrame();
    }
}

// The order matters. A sequence started in this call takes its first step in the same frame, and
// one that completes gives its link back only in Purge, so the next event on that link starts one
// frame later.
void EventQueueHandler::Update() {
    StartPass();
    PlayPass();
    Purge();
}

void EventQueueHandler::StartPass() {
    // By position, reading the length afresh: a handler may add to or remove from the list meanwhile.
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The pointer is copied so that the wrapper stays alive if the list changes while its
        // sequence is being built.
        const WrapperPtr wrapper = events[i];
        if (!wrapper || wrapper->isWithdrawn) continue;
        // The count is read afresh for each wrapper. With two waiting events on link 7 and one on
        // link 9, the first on 7 raises its count to 1, the second stays in the list, and the one
        // on 9 still starts in this pass.
        if (wrapper->immediatelly || LinkCount(wrapper->linkId) < 1) AddEventToExecute(wrapper);
    }
}

void EventQueueHandler::PlayPass() {
    for (std::size_t i = 0; i < actionsInProcess_.size(); ++i) {
        // A copy again: a step may call Clear and empty the list while its sequence is still
        // running. Sequences that a step adds are reached in this same pass.
        const SequencePtr sequence = actionsInProcess_[i];
        if (!sequence || sequence->IsComplete) continue;
        try {
            sequence->Next();
        } catch (const std::exception& failure) {
            // One broken animation must not stop the battle's playback.
            log_.Error(
                "a step of " + (sequence->evt ? sequence->evt->evt.ToString() : std::string("a sequence")) + " failed",
                failure);
            // Without this the failed step would be tried again every frame and the link would
            // stay taken.
            sequence->Break();
        }
    }
}

void EventQueueHandler::Purge() {
    std::erase_if(events, [](const WrapperPtr& e) { return !e || e->isWithdrawn; });
    // Complete by their own step, or finished or broken from outside: all leave, and give their link back.
    std::vector<SequencePtr> done;
    std::erase_if(actionsInProcess_, [&done](const SequencePtr& sequence) {
        if (sequence && !sequence->IsComplete) return false;
        done.push_back(sequence);
        return true;
    });
    for (const auto& sequence : done) Retire(sequence);
}

void EventQueueHandler::Retire(const SequencePtr& sequence) {
    if (sequence && sequence->evt) ReleaseLink(sequence->evt->linkId);
}

// The count never falls below zero, and an unknown link is ignored. Both can happen after Clear,
// which forgets the counts while a step is still running.
void EventQueueHandler::ReleaseLink(std::int32_t linkId) {
    const auto found = linkCountEventInProcess_.find(linkId);
    if (found != linkCountEventInProcess_.end() && found->second > 0) --found->second;
}

std::int32_t EventQueueHandler::LinkCount(std::int32_t linkId) const {
    const auto found = linkCountEventInProcess_.find(linkId);
    return found == linkCountEventInProcess_.end() ? 0 : found->second;
}

void EventQueueHandler::AddEventToExecute(const WrapperPtr& evt) {
    if (!evt) return;
    // Raised before the sequence is built, so whatever the build starts or looks up already sees
    // the link as taken. Each way out of here must keep the balance: the failure path releases the
    // link itself, the normal path leaves that to Retire.
    ++linkCountEventInProcess_[evt->linkId];
    SequencePtr sequence;
    try {
        bool replaced = false;
        for (std::size_t i = 0; i < replaceActionOnExecute_.size(); ++i) {
            if (!replaceActionOnExecute_[i].predicate(evt)) continue;
            // A hook serves once; taken out before it runs, since it may register others.
            const ReplaceAction hook = std::move(replaceActionOnExecute_[i]);
            replaceActionOnExecute_.erase(replaceActionOnExecute_.begin() + static_cast<std::ptrdiff_t>(i));
            sequence = hook.action(evt);
            replaced = true;
            break;
        }
        // A hook that returns null is used up all the same, and the event then plays its own
        // sequence.
        if (!replaced || !sequence) sequence = evt->GetActions();
    } catch (const std::exception& failure) {
        // No sequence joins play, so nothing else would give the link back, and every later event would wait.
        log_.Error(
            "the sequence of " + (evt->evt ? evt->evt.ToString() : std::string("an event")) + " could not be built",
            failure);
        ReleaseLink(evt->linkId);
        // Marked and not erased, since StartPass may be walking the list by position; Purge takes
        // it out. The mark also keeps a failed event from being tried again every frame.
        evt->isWithdrawn = true;
        return;
    }
    // A hook's sequence may carry no event. Retire would then find no link to release, and later
    // events on it would wait without end.
    if (!sequence->evt) sequence->SetEvent(evt);
    actionsInProcess_.push_back(std::move(sequence));
    evt->isWithdrawn = true;
}

// The command is stored first because OnEvent reads it, both to skip the set-up and to recognize
// the command's own events. The link is settled before anything is wrapped, so that the whole
// command starts from it.
void EventQueueHandler::OnCommandExecutedEvent(const CommandExecutedEvent& e) {
    lastCommand_ = e;
    ++commandId_;
    if (!e.Events.empty()) {
        const std::int32_t link = GetCommandLinkId(e.Events);
        if (link != DEFAULT_ID) lastLinkId_ = link;
    }
    if (IsCommand<EndTurnCommand>(lastCommand_)) {
        // Queued ahead of the command's own events and on the same link, so the new round plays
        // before them.
        if (auto wrapper =
                EventWrapper::Create(world_, AnyOf<IEvent>(NewRoundDetect()), lastLinkId_, lastLinkId_, commandId_)) {
            events.push_back(std::move(wrapper));
        }
    }
    // From the stored copy: a handler may replace `lastCommand_` while these are wrapped.
    const auto commandEvents = lastCommand_->Events;
    for (const auto& event : commandEvents) OnEvent(event);
}

// The events of one call share a link and so play strictly in their order. They bypass OnEvent,
// and with it the filter for the set-up command.
void EventQueueHandler::OnViewEvents(const std::vector<AnyOf<IEvent>>& viewEvents) {
    ++commandId_;
    const std::int32_t link = GetCommandLinkId(viewEvents);
    if (link != DEFAULT_ID) lastLinkId_ = link;
    for (const auto& event : viewEvents) {
        if (auto wrapper = EventWrapper::Create(world_, event, lastLinkId_, lastLinkId_, commandId_)) {
            events.push_back(std::move(wrapper));
        }
    }
}

// The first event that Create accepts decides; the trial wrapper is thrown away and never queued.
// Since Create falls back on lastLinkId_, a link once known is returned again, and the event's own
// ids count only while there is none.
std::int32_t EventQueueHandler::GetCommandLinkId(const std::vector<AnyOf<IEvent>>& commandEvents) {
    for (const auto& event : commandEvents) {
        if (const auto trial = EventWrapper::Create(world_, event, DEFAULT_ID, lastLinkId_, 0)) return trial->linkId;
    }
    return lastLinkId_;
}

// Compares the objects and not their contents: an equal event built separately does not belong to
// the command.
bool EventQueueHandler::IsEventOfLastCommand(const AnyOf<IEvent>& e) const {
    if (!lastCommand_) return false;
    return std::ranges::any_of(lastCommand_->Events,
                               [&e](const AnyOf<IEvent>& own) { return own.Pointer() == e.Pointer(); });
}

void EventQueueHandler::OnEvent(const AnyOf<IEvent>& e) {
    if (!e) return;
    // The set-up of the battle is not animated.
    if (IsCommand<StartGameCommand>(lastCommand_) && !e.Is<api::BattleResolutionEvent>()) return;
    const std::int32_t link = IsEventOfLastCommand(e) ? lastLinkId_ : DEFAULT_ID;
    if (auto wrapper = EventWrapper::Create(world_, e, link, lastLinkId_, commandId_)) {
        lastLinkId_ = wrapper->linkId;
        events.push_back(std::move(wrapper));
    }
}

void EventQueueHandler::OnGameWorldStateEvent(const TacticalGameWorldStateEvent&) {
    // At once, since the figures' entities went with the world that this one replaces: the grid and the screens read
    // them every frame, and a rebuild may wait.
    world_.RebindFigures();
    if (!isReady_) {
        // The battle is still loading: its scene is built from this world once the screen is ready.
        log_.Warn("OnGameWorldStateEvent but tacticale view intance is not ready");
        isWorldReloadPending_ = true;
        return;
    }
    world_.OnInitializeWorld();
}

// The event never enters the waiting list and does not ask whether its link is free, but it still
// counts on that link and holds back queued events there until it ends.
void EventQueueHandler::EmitImmediatelly(const AnyOf<IEvent>& e, bool removeBefore) {
    const auto wrapper = EventWrapper::Create(world_, e, DEFAULT_ID, lastLinkId_, commandId_);
    if (!wrapper) return;
    // Uses the target that Create worked out, so only waiting events about the same entity go;
    // sequences already playing are not touched.
    if (removeBefore) DiscardEvents(e.GetTable(), wrapper->targetId);
    AddEventToExecute(wrapper);
}

// Hooks are tried in the order of registration, and the first whose predicate accepts an event is
// spent on it. One that never matches stays until Clear.
void EventQueueHandler::ReplaceActionOnExecute(std::function<bool(const WrapperPtr&)> predicate,
                                               std::function<SequencePtr(const WrapperPtr&)> action) {
    replaceActionOnExecute_.push_back({std::move(predicate), std::move(action)});
}

void EventQueueHandler::DiscardEvents(const RecordType& eventType, std::int32_t targetId) {
    std::erase_if(events, [&](const WrapperPtr& e) {
        return e && !e->isWithdrawn && e->Holds(eventType) && e->targetId == targetId;
    });
}

// The predicate gets the entries as they stand, including null and withdrawn ones. No link is
// released, since a waiting event has not taken one yet.
void EventQueueHandler::RemoveEvents(const std::function<bool(const WrapperPtr&)>& predicate) {
    std::erase_if(events, [&](const WrapperPtr& e) { return predicate(e); });
}

void EventQueueHandler::RemoveEvent(const WrapperPtr& e) { std::erase(events, e); }

// Unlike a waiting event, a playing one holds its link, so each removed sequence must be retired
// or the events behind it would never start. A removed sequence gets no further steps.
void EventQueueHandler::RemoveActions(const std::function<bool(const SequencePtr&)>& predicate) {
    std::vector<SequencePtr> removed;
    std::erase_if(actionsInProcess_, [&](const SequencePtr& sequence) {
        if (!predicate(sequence)) return false;
        removed.push_back(sequence);
        return true;
    });
    for (const auto& sequence : removed) Retire(sequence);
}

// Looks only at events that still wait. One whose sequence has started is withdrawn and no longer
// counts, even while its animation runs.
bool EventQueueHandler::IsHaveActiveActionEvent(std::int32_t id) const {
    return std::ranges::any_of(events, [id](const WrapperPtr& e) {
        return e && !e->isWithdrawn && e->sourceId == id &&
               (e->Holds<AbilityIsUsedEvent>() || e->Holds<EntityHasMovedEvent>());
    });
}

// The sequences are dropped without Retire, so the counts must go with them; a count left at 1
// would block its link for good. Unused hooks are lost too, while lastLinkId_ and commandId_ stay
// as they are.
void EventQueueHandler::Clear() {
    lastCommand_.reset();
    replaceActionOnExecute_.clear();
    actionsInProcess_.clear();
    linkCountEventInProcess_.clear();
    events.clear();
}

// The caller must hold its own pointer: a reference into `events` or to a sequence's event would
// dangle once Clear has run. ExecuteAndClear passes a local copy for this reason.
void EventQueueHandler::StartAgain(const WrapperPtr& wrapper) {
    Clear();
    AddEventToExecute(wrapper);
}

void EventQueueHandler::ExecuteAndClear(TeamId) {
    const auto waiting = [this](const RecordType& type) -> WrapperPtr {
        for (const auto& e : events) {
            if (e && !e->isWithdrawn && e->Holds(type)) return e;
        }
        return nullptr;
    };
    const auto playing = [this](const RecordType& type) -> WrapperPtr {
        for (const auto& sequence : actionsInProcess_) {
            if (sequence && !sequence->IsComplete && sequence->evt && sequence->evt->Holds(type)) return sequence->evt;
        }
        return nullptr;
    };
    const auto lastWaiting = [this](const RecordType& type) -> WrapperPtr {
        for (auto e = events.rbegin(); e != events.rend(); ++e) {
            if (*e && (*e)->Holds(type)) return *e;
        }
        return nullptr;
    };

    const RecordType& result = api::BattleResolutionEvent::Table();
    const RecordType& endOfTurn = EndOfTurnEvent::Table();
    // The result of the battle outranks the end of a turn, and for both a waiting event is
    // preferred to a playing one. A playing event that is chosen starts over with a new sequence.
    // If none of them is found, everything is simply cleared.
    WrapperPtr chosen = waiting(result);
    if (!chosen) chosen = playing(result);
    if (!chosen) chosen = lastWaiting(endOfTurn);
    if (!chosen) chosen = playing(endOfTurn);
    if (chosen) {
        StartAgain(chosen);
    } else {
        Clear();
    }
}

void EventQueueHandler::Log() const {
    log_.Debug("events: " + std::to_string(events.size()) + " actionsInProcess " +
               std::to_string(actionsInProcess_.size()) + " " + std::string(107, '*'));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        // A withdrawn entry can still be in the list between its start and the next Purge; it is
        // printed like an empty one.
        const bool gone = !e || e->isWithdrawn;
        log_.Debug(std::to_string(gone ? DEFAULT_ID : e->sourceId) + " " + std::to_string(i) + " " +
                   (gone || !e->evt ? std::string("null") : e->evt.ToString()));
    }
    log_.Debug("actions " + std::string(119, '-'));
    for (const auto& sequence : actionsInProcess_) {
        if (!sequence || !sequence->evt) continue;
        const auto& e = *sequence->evt;
        log_.Debug(std::to_string(e.linkId) + " " + std::to_string(e.sourceId) + " :  " + e.evt.ToString());
    }
    log_.Debug("linkCountEventInProcess " + std::string(119, '-'));
    for (const auto& [link, count] : linkCountEventInProcess_) {
        log_.Debug(std::to_string(link) + " " + std::to_string(count));
    }
}

// A playcard wins over a stuff in the same chain: with playcard 4 and stuff 11 the answer is 4.
// DEFAULT_ID covers both a missing identity and a chain with neither.
std::int32_t EventQueueHandler::GetEntityID(const IdentityRef& source) {
    if (!source) return DEFAULT_ID;
    IdentityRef link = source->FirstOrDefault(IdentityType::Playcard);
    if (!link) link = source->FirstOrDefault(IdentityType::Stuff);
    if (!link) return DEFAULT_ID;
    return ParseNumber<std::int32_t>(link->Id);
}

Text EventQueueHandler::GetAbilityTemplateId(const IdentityRef& source) {
    return TemplateIdOf(source, IdentityType::Ability);
}
Text EventQueueHandler::GetWeaponTemplateId(const IdentityRef& source) {
    return TemplateIdOf(source, IdentityType::Weapon);
}
Text EventQueueHandler::GetWeaponModificationTemplateId(const IdentityRef& source) {
    return TemplateIdOf(source, IdentityType::WeaponModification);
}

}  // namespace scorvex
