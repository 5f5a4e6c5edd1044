// The model of an entity on screen, on a fighter of a real battle: the counters it shows, what a move costs, and
// whether its team can still pay for an ability.

#include "client/battle/view/dynamic_object_model.h"

#include <gmock/gmock.h>

#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/effect.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/bots/bot_battle.h"

namespace scorvex::test {
namespace {

class DynamicObjectModelTest : public testing::Test {
protected:
    DynamicObjectModelTest() : battle("Mission01_1", 3) {
        battle.SpawnStartingSquad(TeamId::Team1);
        battle.SpawnMissionEnemies();
        battle.Start();
        fixture.View().services = &battle.Services;
    }

    BattleEntity FirstOf(TeamId team) const {
        for (const BattleEntity& entity : battle.Helpers().Playcards.List(team)) return entity;
        throw std::logic_error("no fighter");
    }
    ActivityComponent& Activity(TeamId team) const {
        return *battle.Helpers().Teams.Get(team).GetComponent<ActivityComponent>();
    }

    BotBattle battle;
    ViewFixture fixture;
    DynamicObjectModel model{&fixture.View()};
};

TEST_F(DynamicObjectModelTest, TakesTheWorldsCountersOnlyWhenGivenAnEntity) {
    EXPECT_EQ(model.ShotsLeft, -1);
    EXPECT_EQ(model.GetHpPercent(), 0.0f);
    EXPECT_EQ(model.GetArmorPercent(), 0.0f);
    EXPECT_EQ(model.GetCostAbility(nullptr), DynamicObjectModel::Unaffordable);

    const BattleEntity fighter = FirstOf(TeamId::Team1);
    model.UpdateData(fighter);
    EXPECT_EQ(model.Id, fighter.Id());
    EXPECT_EQ(model.teamId, TeamId::Team1);
    EXPECT_EQ(model.HitPoints, fighter.Health()->HitPoints);
    EXPECT_EQ(model.MaxHitPoints, fighter.Health()->MaxHitPoints);
    EXPECT_EQ(model.GetHpPercent(), 1.0f);

    // The reactions lower the shown counters ahead of any new entity; a call without one keeps them.
    model.HitPoints = model.MaxHitPoints / 2;
    model.UpdateData(std::nullopt);
    EXPECT_EQ(model.HitPoints, fighter.Health()->MaxHitPoints / 2);
    ASSERT_TRUE(model.data.has_value());
    EXPECT_EQ(*model.data, fighter);
}

TEST_F(DynamicObjectModelTest, AMoveCostsWholePointsAndNoneIsLeftOnceMoved) {
    const BattleEntity fighter = FirstOf(TeamId::Team1);
    model.UpdateData(fighter);
    fighter.Movement()->Speed = 2.5f;
    EXPECT_EQ(model.HowManyPointsIsSpentOnTravel(3), 2);
    EXPECT_EQ(model.HowManyPointsIsSpentOnTravel(5), 2);
    EXPECT_EQ(model.GetMoveRange(), 2);
    EXPECT_TRUE(model.CanMove());

    fighter.Movement()->MadeMoveInThisTurn = true;
    EXPECT_EQ(model.GetMoveRange(), 0);
    EXPECT_FALSE(model.CanMove());

    fighter.Movement()->Speed = 0;
    EXPECT_EQ(model.HowManyPointsIsSpentOnTravel(3), 0);
}

TEST_F(DynamicObjectModelTest, AFriendPaysFromItsTeamAndAnEnemyByItsEffects) {
    const BattleEntity fighter = FirstOf(TeamId::Team1);
    model.UpdateData(fighter);
    const Shared<Ability> attack = model.DefaultAbilityTemplate();
    ASSERT_NE(attack, nullptr);
    const AbilityTemplate& attackTemplate = battle.Data().GetAbilityTemplate(attack->TemplateId);
    EXPECT_FALSE(attackTemplate.IsPassive());
    EXPECT_NE(attackTemplate.Type, AbilityType::Self);

    const std::int32_t cost = model.GetCostAbility(attack);
    const std::int32_t points = Activity(TeamId::Team1).ActionPoints;
    ASSERT_GT(points, 0);
    EXPECT_EQ(fixture.View().GetActionPoints(TeamId::Team1), points);
    EXPECT_TRUE(model.HavePointsForApplyAbility(attack, points - cost));
    EXPECT_FALSE(model.HavePointsForApplyAbility(attack, points - cost + 1));
    // A missing ability is never affordable.
    EXPECT_FALSE(model.HavePointsForApplyAbility(nullptr, 0));

    // A named default ability wins over the first that may be aimed.
    model.DefaultAbilityTemplateId = "none of its abilities";
    EXPECT_EQ(model.DefaultAbilityTemplate(), nullptr);

    // An enemy starts from one point, which its action-point effects change, cut toward zero.
    model.IsEnemy = true;
    EXPECT_TRUE(model.HavePointsForApplyAbility(nullptr, 99));
    auto effects = fighter.Effects();
    ASSERT_NE(effects, nullptr);
    Effect drain;
    drain.Attribute = EffectAttribute::ActionPoints;
    drain.AppliedValue = -0.9f;
    effects->Active.push_back(Shared<Effect>(drain));
    EXPECT_TRUE(model.HavePointsForApplyAbility(nullptr, 0));
    drain.AppliedValue = -1.5f;
    effects->Active.push_back(Shared<Effect>(drain));
    EXPECT_FALSE(model.HavePointsForApplyAbility(nullptr, 0));
}

TEST_F(DynamicObjectModelTest, ActionsLastWhileTheTeamHasPointsOrAnAbilityPasses) {
    const BattleEntity fighter = FirstOf(TeamId::Team1);
    model.UpdateData(fighter);
    EXPECT_TRUE(model.HaveActions());

    // Without points only an ability whose conditions hold counts, and every ability of a new fighter costs points.
    Activity(TeamId::Team1).ActionPoints = 0;
    EXPECT_FALSE(fixture.View().HaveActionPoints(TeamId::Team1));
    EXPECT_FALSE(model.HaveActions());
    Activity(TeamId::Team1).ActionPoints = 3;
    EXPECT_TRUE(model.HaveActions());

    fighter.Health()->HitPoints = 0;
    EXPECT_FALSE(model.HaveActions());
}

}  // namespace
}  // namespace scorvex::test
