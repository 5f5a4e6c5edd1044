// The tutorial accepts only its own moves. If the data refused one of them, a new player could do nothing at all.

#include <gmock/gmock.h>

#include "tests/content/shipped_battle.h"

namespace scorvex {
namespace {

using test::ShippedPlaycard;

// The first battle is played with seeds 0 to 19, because its outcome must not hang on chance.
constexpr int Seeds = 20;

// Plays the fixed script of the first mission: two of the four playcards each make one move and
// one attack. Both attacks must kill, and those four actions must leave the team without action
// points.
TEST(TutorialContent, TheFirstBattleIsWonWithFourActionPoints) {
    for (int seed = 0; seed < Seeds; ++seed) {
        test::Battle battle(test::ShippedGameData(), "TutorialMission1", seed);
        battle.Spawn(ShippedPlaycard("Ivan", TeamId::Team1, {15, 3}));
        const auto vovev = battle.Spawn(ShippedPlaycard("VovevAvuvi", TeamId::Team1, {12, 3}));
        battle.Spawn(ShippedPlaycard("Ludmila", TeamId::Team1, {9, 3}));
        const auto bishop = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {6, 3}));
        battle.Run(SpawnNpcPlayerCommand(TeamId::Team2, "TutorialMission1"));
        const auto enemies = battle.Helpers().Playcards.List(TeamId::Team2).ToVector();
        ASSERT_EQ(enemies.size(), 2u);
        battle.Start();
        for (const auto& enemy : enemies) {
            // Puts the enemies on known cells, wherever they spawned: Vizuv on (12, 16) and the
            // other on (9, 16). The shooters' cells below, (12, 10) and (7, 10), are chosen to go
            // with these.
            battle.Run(ForceMoveCommand(enemy.Id(), Point(enemy.TemplateId() == "Vizuv" ? 12 : 9, 16),
                                        MovementType::Teleport));
            // Worn down to what one shot takes, armour included: a pair of one tribe has its bonus.
            enemy.Health()->HitPoints = 30;
            const auto armor = enemy.Armor();
            ASSERT_TRUE(armor && armor->ArmorPoints > 0) << "two Rust Dogs armour each other, seed " << seed;
            armor->ArmorPoints = 0;
        }

        for (const auto& enemy : enemies) {
            // The reference keeps the temporary pair alive until the end of this round of the
            // loop.
            const auto& [shooter, cell] =
                enemy.TemplateId() == "Vizuv" ? std::pair(vovev, Point(12, 10)) : std::pair(bishop, Point(7, 10));
            battle.Run(MoveCommand(shooter.Id(), cell));
            battle.Run(UseTargetedAbilityCommand(shooter.Id(), "RangedAttack", enemy.Id()));
            EXPECT_TRUE(enemy.IsDead()) << enemy.TemplateId() << ", seed " << seed;
        }
        EXPECT_EQ(battle.ActionPoints(TeamId::Team1), 0);
    }
}

TEST(TutorialContent, TheSecondBattleAllowsItsScript) {
    test::Battle battle(test::ShippedGameData(), "TutorialMission3");
    const auto ivan = battle.Spawn(ShippedPlaycard("Ivan", TeamId::Team1, {15, 3}));
    battle.Spawn(ShippedPlaycard("Ludmila", TeamId::Team1, {9, 3}));
    battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {6, 3}));
    auto withGrenade = ShippedPlaycard("President", TeamId::Team1, {12, 3});
    withGrenade.UtilityItemTemplateId = "Grenade";
    const auto president = battle.Spawn(withGrenade);

    // Only the first cell is written as a Point: auto takes the type of the list from it, and the
    // bare braces become Points too.
    const auto cutScene = {Point(11, 18), {9, 18}, {7, 18},  {5, 18},  {19, 4}, {12, 0},
                           {5, 0},        {0, 3},  {16, 18}, {10, 15}, {6, 16}, {2, 18}};
    for (const auto cell : cutScene) EXPECT_TRUE(battle.Graph().IsClear(cell)) << cell.ToString();

    std::vector<BattleEntity> enemies;
    for (const auto& roll : battle.Data().GetCampaignMission("TutorialMission3").Enemies) {
        // The cell follows from how many have been spawned so far: (8, 18), (10, 18), (12, 18) and
        // so on, so no two share a cell.
        const Point cell(8 + 2 * static_cast<int>(enemies.size()), 18);
        auto command = ShippedPlaycard(roll.Playcard->Id, TeamId::Team2, cell);
        // From row 18 to row 11 is seven cells, which each enemy has to cover in its single move
        // below.
        command.Speed = 7;
        enemies.push_back(battle.Spawn(command));
    }
    // The reference into the vector stays valid because nothing is added after this point. The
    // third enemy walks from (12, 18) to (12, 11), right beside the grenade's target at (11, 11).
    const auto& thug = enemies.at(2);
    ASSERT_EQ(thug.TemplateId(), "Thug");
    // Must leave enough health to survive the grenade, since the thug has to be alive for Ivan's
    // ability afterwards.
    thug.Health()->HitPoints = thug.Health()->MaxHitPoints * 9 / 16;
    battle.Start();
    // Team1 passes its first turn, the enemies walk up in theirs, and the second EndTurn gives the
    // turn back for the scripted actions.
    battle.EndTurn();
    for (const auto& enemy : enemies) battle.Run(MoveCommand(enemy.Id(), Point(enemy.Cell().X, 11)));
    battle.EndTurn();

    // Takes the first ability in the template, so the list must not be empty and its order
    // matters: the script uses the first one of President on himself and the first one of Ivan on
    // a target.
    const auto ownAbility = [&](const BattleEntity& playcard) {
        return battle.Data().GetPlaycardTemplate(playcard.TemplateId()).Abilities.front().Id;
    };
    battle.Run(MoveCommand(president.Id(), Point(11, 5)));
    battle.Run(UseSelfAbilityCommand(president.Id(), ownAbility(president)));
    battle.Run(UseGroundAbilityCommand(president.Id(), "ItemGrenadeF1", Point(11, 11)));
    EXPECT_TRUE(thug.IsAlive());
    battle.Run(UseTargetedAbilityCommand(ivan.Id(), ownAbility(ivan), thug.Id()));
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), 0);
    EXPECT_THAT(battle.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex
