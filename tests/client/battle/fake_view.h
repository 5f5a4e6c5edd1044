#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "client/battle/view/tactical_view.h"
#include "client/net/bus/world_events.h"
#include "shared/world/identity.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {

/// A battle view whose reactions each play a short sequence and note what they played.
class FakeView final : public TacticalViewInstance {
public:
    static const RecordType& Table();

    /// What each started wrapper played, in the order they started: the handler's name and the wrapper.
    struct Played {
        std::string handler;
        WrapperPtr wrapper;
    };
    std::vector<Played> played;
    /// How many of its sequences were between their first step and their end at once, at most.
    int mostAtOnce = 0;
    int rebuilds = 0;
    bool tutorial = false;
    /// The length of a move and of a death, in seconds.
    float moveSeconds = 0.3f;
    float deathSeconds = 0.5f;

    void MakeQueue(bool subscribe) { MakeEventsQueue(subscribe); }
    EventQueueHandler& Queue() const { return *EventsQueue(); }
    std::vector<std::string> Handlers() const;
    int CountOf(const std::string& handler) const;

    SequencePtr NewRound(const WrapperPtr& e) override { return Play("NewRound", e); }
    SequencePtr OnEndOfTurnEvent(const WrapperPtr& e) override { return Play("OnEndOfTurnEvent", e); }
    SequencePtr MoveEntity(const WrapperPtr& e) override { return Play("MoveEntity", e, moveSeconds); }
    SequencePtr OnDie(const WrapperPtr& e) override {
        return onDie ? Noted("OnDie", e, onDie(e)) : Play("OnDie", e, deathSeconds);
    }
    SequencePtr OnMissWepon(const WrapperPtr& e) override { return Play("OnMissWepon", e); }
    SequencePtr OnApplyAbility(const WrapperPtr& e) override {
        return onApplyAbility ? Noted("OnApplyAbility", e, onApplyAbility(e)) : Play("OnApplyAbility", e);
    }
    /// Where set, these play in place of the short sequence: the entities' own uses and deaths.
    std::function<SequencePtr(const WrapperPtr&)> onApplyAbility, onDie;
    SequencePtr OnEntityStatusEffectsChangedEvent(const WrapperPtr& e) override {
        return Play("OnEntityStatusEffectsChangedEvent", e);
    }
    SequencePtr OnUpdateEntityWeaponMagazine(const WrapperPtr& e) override {
        return Play("OnUpdateEntityWeaponMagazine", e);
    }
    SequencePtr OnUpdateEntityArmor(const WrapperPtr& e) override { return Play("OnUpdateEntityArmor", e); }
    SequencePtr OnUpdateEntityMaxArmor(const WrapperPtr& e) override { return Play("OnUpdateEntityMaxArmor", e); }
    SequencePtr OnHitPointsChanged(const WrapperPtr& e) override { return Play("OnHitPointsChanged", e); }
    SequencePtr OnMaxHitPointsChanged(const WrapperPtr& e) override { return Play("OnMaxHitPointsChanged", e); }
    SequencePtr OnUpdateEntityActionPoints(const WrapperPtr& e) override {
        return Play("OnUpdateEntityActionPoints", e);
    }
    SequencePtr OnOverwatchStarted(const WrapperPtr& e) override { return Play("OnOverwatchStarted", e); }
    SequencePtr OnOverwatchInterrupted(const WrapperPtr& e) override { return Play("OnOverwatchInterrupted", e); }
    SequencePtr OnOverwatchEnd(const WrapperPtr& e) override { return Play("OnOverwatchEnd", e); }
    SequencePtr OnRotate(const WrapperPtr& e) override { return Play("OnRotate", e); }
    SequencePtr OnSpawnStuff(const WrapperPtr& e) override { return Play("OnSpawnStuff", e); }
    /// The placed objects made at a placing ability's moment, in order; `onSpawnStuff` makes them where set.
    std::vector<std::int32_t> spawnedStuff;
    std::function<void(std::int32_t)> onSpawnStuff;
    void SpawnStuff(std::int32_t id) override {
        spawnedStuff.push_back(id);
        if (onSpawnStuff) onSpawnStuff(id);
    }
    SequencePtr OnTeamHasSurrendered(const WrapperPtr& e, bool immediatelly) override {
        return Play(immediatelly ? "OnTeamHasSurrendered(immediatelly)" : "OnTeamHasSurrendered", e);
    }
    SequencePtr OnMissionComplete(const WrapperPtr& e) override { return Play("OnMissionComplete", e); }
    void OnInitializeWorld() override;
    bool IsTutorial() const override { return tutorial; }
    /// The world that the queries read, in place of a game service.
    const IServiceProvider* services = nullptr;
    const IServiceProvider* WorldServices() const override { return services; }
    /// Whether the team on turn is the player's.
    bool myStep = false;
    bool IsMyStep() const override { return myStep; }

private:
    /// One frame, or a wait of `seconds` and then a frame.
    SequencePtr Play(std::string handler, const WrapperPtr& e, float seconds = 0);
    SequencePtr Noted(std::string handler, const WrapperPtr& e, SequencePtr sequence) {
        played.push_back({std::move(handler), e});
        return sequence;
    }

    int atOnce_ = 0;
};

/// A figure standing on its entity's cell, shown by a view.
class GridFigure final : public StubCharacter {
public:
    static const RecordType& Table();

    /// On a node of its own, registered with the view under the entity's id, its model reading the entity.
    static GridFigure& Show(TacticalViewInstance& view, const BattleEntity& entity, bool enemy);
    /// The ability manager on its node, when a test gives it one.
    AbilityManager* abilities() const override;
};

/// An engine and a view on a node, whose queue follows the bus or not.
struct ViewFixture {
    explicit ViewFixture(bool subscribe = false);
    ~ViewFixture();

    FakeView& View() const { return *view; }
    EventQueueHandler& Queue() const { return view->Queue(); }
    /// Until the queue holds nothing, at most `limit` frames; answers the frames stepped.
    int PlayOut(float deltaSeconds, int limit = 100000);

    TestEngine engine;
    FakeView* view = nullptr;
};

IdentityRef PlaycardIdentity(std::int32_t id);

}  // namespace scorvex::test

namespace scorvex::test {

/// A command as the room publishes it, with these events.
CommandExecutedEvent Executed(const IServiceProvider& services, Shared<Command> command,
                              std::vector<AnyOf<IEvent>> events);

}  // namespace scorvex::test
