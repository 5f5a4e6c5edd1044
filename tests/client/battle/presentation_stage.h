#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/presentations/ability_manager.h"
#include "shared/events/ability_events.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// A fighter freed by each reported end, as the real one is, whose abilities its own manager presents. It counts the
/// ability animations that it was given and the times its weapon's animation came back.
class ManagedFigure final : public StubCharacter {
public:
    static const RecordType& Table();
    AbilityManager* abilities() const override { return GetComponent<AbilityManager>(); }
    BodyHolders* holders() const override;
    SequencePtr UseAbility(const WrapperPtr& e) override {
        used.push_back(e);
        return abilities() ? abilities()->Use(e) : std::make_shared<SequenceOfAction>();
    }
    void OnActionComplete(IAbilityBehaviour* ability) override {
        completed.push_back(ability);
        busy = false;
    }
    void RestoreWeaponController(const std::string&, std::int32_t) override { ++restored; }
    void SetAbilityController(const engine::AssetRef<engine::AnimationController>&) override { ++reacting; }
    int restored = 0;
    int reacting = 0;
};

/// The ability `ability` of the fighter `user`.
IdentityRef AbilityOf(std::int32_t user, const std::string& ability);
/// `user`'s use of `ability` on `target`, whose cell is (0, `target`); no target where it is 0.
AnyOf<IEvent> Used(std::int32_t user, const std::string& ability, std::int32_t target);

/// Stand-in fighters before a battle view whose queue the test feeds with the events of its commands.
class PresentationStage : public ::testing::Test {
protected:
    ~PresentationStage() override;

    /// A figure of the entity `id` on the column `column` of the first row.
    ManagedFigure& Show(std::int32_t id, std::int32_t column, TeamId team = TeamId::Team1);
    /// The events of one command, wrapped as the battle room's publication wraps them.
    void Receive(std::vector<AnyOf<IEvent>> events);
    /// Plays each use through its user's own presentations.
    void PlayUsesThroughFigures();

    FakeView& View() { return fixture.View(); }
    EventQueueHandler& Queue() { return fixture.Queue(); }

    Battle battle;
    ViewFixture fixture;
};

}  // namespace scorvex::test
