#include <gmock/gmock.h>

#include "tests/support/bots/bot_battle.h"

namespace scorvex {
namespace {

constexpr int Battles = 10;
constexpr std::int32_t LastTurn = 60;

/// How many of its battles on a mission the starting squad wins, when a bot plays it.
int CountVictories(const std::string& missionId) {
    int victories = 0;
    for (int seed = 0; seed < Battles; ++seed) {
        test::BotBattle battle(missionId, seed);
        battle.SpawnStartingSquad(TeamId::Team1);
        battle.SpawnMissionEnemies();
        battle.Start();
        const auto player = seed % 2 == 0 ? test::Bot::Roles : test::Bot::ActionList;
        if (battle.PlayOut(player, test::Bot::Roles, LastTurn) == TeamId::Team1) ++victories;
        EXPECT_THAT(battle.Errors(), testing::IsEmpty());
    }
    testing::Test::RecordProperty("victories", victories);
    return victories;
}

TEST(Balance, TheStartingSquadWinsMostBattlesOfTheFirstMission) { EXPECT_GE(CountVictories("Mission01_1"), 8); }

TEST(Balance, TheStartingSquadWinsFewBattlesOfTheLastMission) { EXPECT_LE(CountVictories("Mission10_3"), 1); }

}  // namespace
}  // namespace scorvex
