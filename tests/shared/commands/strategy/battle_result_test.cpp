/*
 * Checks how a death becomes a kill record and how strategy commands survive serialization. The
 * first test builds a chain of causes in a small battle and reads the record drawn from it. The
 * second packs commands into bytes, unpacks them through the registered types and compares their
 * text, so it covers what ToString prints.
 */
#include "shared/commands/strategy/battle_result.h"

#include <gtest/gtest.h>

#include "base/wire.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/strategy_commands.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {
namespace {

TEST(PlaycardKillResult, NamesTheKillerAndItsMeansFromTheChainOfCauses) {
    Battle battle;
    const auto killer = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}});
    const auto victim = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    // The last argument is the cause behind an identity: the shot leads to the weapon and the
    // weapon to the killer. The effect itself names only the ability, so FromDeathCause has to
    // follow the chain.
    const IdentityRef weapon = Identity(7, "Pistol", IdentityType::Weapon, killer.Identity());
    Effect shot;
    shot.Source = Identity("Shot", "RangedAttack", IdentityType::Ability, weapon);

    const auto kill = PlaycardKillResult::FromDeathCause(victim, shot, battle.Services).value();
    EXPECT_EQ(kill.VictimId, victim.Id());
    EXPECT_EQ(kill.VictimTeamId, TeamId::Team2);
    EXPECT_EQ(kill.KillerId, killer.Id());
    EXPECT_EQ(kill.KillWeaponTemplateId, "Pistol");
    EXPECT_EQ(kill.KillAbilityTemplateId, "RangedAttack");
    EXPECT_EQ(kill.KillUtilityItemTemplateId, std::nullopt);

    // With the world as source the chain holds no killer, and the result is empty rather than a
    // record with blank ids.
    shot.Source = Identity::World();
    EXPECT_FALSE(PlaycardKillResult::FromDeathCause(victim, shot, battle.Services));
}

TEST(StrategyCommands, TravelWithTheirResultsAndMaps) {
    WireTypes types;
    RegisterStrategyCommands(types);
    // Unpacking asks for the base Command, so the concrete type has to be found in types, which
    // must be registered first.
    const auto received = [&](const auto& command) {
        return FromMessagePack<Shared<Command>>(ToMessagePack(command), &types)->ToString();
    };

    // Ids 7, 3, 7 go in and 3, 7 come out: playcards are ordered by id and the repeated one is
    // listed once.
    const BattleResult result{.MapId = "Arena",
                              .Round = 3,
                              .Playcards = {{.ItemId = 7}, {.ItemId = 3, .Kills = {{.VictimId = 2}}}, {.ItemId = 7}}};
    EXPECT_EQ(received(CompleteMultiplayerMatchCommand(result)),
              "CompleteMultiplayerMatch, Map Id: Arena, Status?: Victory, Mission Result: Round: 3, Map: Arena, "
              "Playcards: Playcard Id: 3, Kills: (Victim Id: 2), Utility Item Is Used: False., "
              "Playcard Id: 7, Kills: (), Utility Item Is Used: False., Enemies: , Victory Type: TechnicalVictory.");
    EXPECT_EQ(received(EquipItemsCheatCommand(Dictionary<std::int32_t, std::int32_t>{{5, -9}})),
              "EquipItemsCheat, Items: (Item Id: -9, Playcard Id: 5).");
    EXPECT_EQ(received(AddItemsCheatCommand(ItemsWithQuantity{{"Money", 2}, {"Cab", -1}}, false)),
              "AddItemsCheat, Items: [Money: 2], [Cab: -1].");
}

}  // namespace
}  // namespace scorvex::test
