#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/battle/view/event_queue_handler.h"
#include "client/ui/notices/connection_indicator.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "shared/world/team_id.h"

namespace scorvex {

class IDynamicObject;
class TacticalGameService;

/// Entity ids and the scene objects that show them, in the order of their arrival. Replacing an object keeps its
/// place; an id that comes back after its removal goes last. A destroyed object reads as absent.
class EntityRegistry {
public:
    struct Entry {
        std::int32_t id;
        engine::Handle<IDynamicObject> object;
    };

    /// Absent for an unknown id or a destroyed object.
    IDynamicObject* Find(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return positions_.contains(id); }
    void Set(std::int32_t id, engine::Handle<IDynamicObject> object);
    bool Remove(std::int32_t id);
    void Clear();

    std::size_t Count() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::int32_t, std::size_t> positions_;
};

/// The view state that every part of the battle view shares: the tactical game, the entities on screen, the
/// current team, and the battle's event queue.
class TacticalViewBase : public engine::Component, public IBattleLogReport {
public:
    static const RecordType& Table();

    /// The event queue's state goes into the report.
    void LogForReport() const override;

    static constexpr float DELAY_BEFORE_ENDOFTURN = 1.0f;
    static constexpr float DELAY_BEFORE_GAMEOVER = 2.0f;

    /// Binds the battle's game service before anything else runs.
    virtual void Init(TacticalGameService* service);

    TacticalGameService* tacticalGame() const { return tacticalGame_; }
    EventQueueHandler* EventsQueue() const { return eventsQueue_.get(); }

    /// Whether the team shown on turn is the player's.
    bool IsMyStep() const;
    IDynamicObject* GetEntityByID(std::int32_t id) const { return allEntities.Find(id); }

    /// Every entity on screen, filled as they are spawned.
    EntityRegistry allEntities;
    /// The ids whose death has been shown.
    std::unordered_set<std::int32_t> allDeadEntities;

    TeamId CurrentTeamID{};
    bool IsSinglePlay = false;
    /// The view may play events and take input.
    bool isReady = false;
    bool IsBusy = false;

protected:
    /// Makes the battle's one queue, anew.
    void MakeEventsQueue(bool subscribe);

private:
    TacticalGameService* tacticalGame_ = nullptr;
    std::unique_ptr<EventQueueHandler> eventsQueue_;
};

/// The battle scene controller, as its event queue sees it: for each kind of event that the battle plays, the
/// reaction that builds its sequence when its turn comes. Each answers a sequence bound to the wrapper (`GetActions`
/// of an empty factory, or `SetEvent`); a missing entity gives an empty one, never a failure.
class TacticalViewInstance : public TacticalViewBase {
public:
    static const RecordType& Table();

    // Turn flow.
    virtual SequencePtr NewRound(const WrapperPtr& e) = 0;
    virtual SequencePtr OnEndOfTurnEvent(const WrapperPtr& e) = 0;
    // Reactions to the world's events.
    virtual SequencePtr MoveEntity(const WrapperPtr& e) = 0;
    virtual SequencePtr OnDie(const WrapperPtr& e) = 0;
    virtual SequencePtr OnMissWepon(const WrapperPtr& e) = 0;
    virtual SequencePtr OnApplyAbility(const WrapperPtr& e) = 0;
    virtual SequencePtr OnEntityStatusEffectsChangedEvent(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityWeaponMagazine(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityArmor(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityMaxArmor(const WrapperPtr& e) = 0;
    virtual SequencePtr OnHitPointsChanged(const WrapperPtr& e) = 0;
    virtual SequencePtr OnMaxHitPointsChanged(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityActionPoints(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchStarted(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchInterrupted(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchEnd(const WrapperPtr& e) = 0;
    virtual SequencePtr OnRotate(const WrapperPtr& e) = 0;
    virtual SequencePtr OnSpawnStuff(const WrapperPtr& e) = 0;
    // The end of the battle.
    virtual SequencePtr OnTeamHasSurrendered(const WrapperPtr& e, bool immediatelly) = 0;
    virtual SequencePtr OnMissionComplete(const WrapperPtr& e) = 0;

    /// Builds the scene anew from the current tactical world; ends by `ExecuteAndClear` on the queue.
    virtual void OnInitializeWorld() = 0;
    /// Whether a tutorial battle is running.
    virtual bool IsTutorial() const = 0;

    /// This client's player has given up.
    bool isSurrender = false;
};

}  // namespace scorvex
