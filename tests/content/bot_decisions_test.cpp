#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/digest.h"
#include "shared/data/battle/maps.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

using test::Bot;

/// A bot's choice is part of the command that the server replays, so the same battle must bring the same commands.
/// These are the digests of the bytes of every command of a few whole battles on the game's own data. When the game
/// data or the bots' rules change on purpose, take the new figures from the failure.
struct FixedBattle {
    int Seed;
    Bot First;
    Bot Second;
    std::size_t Commands;
    const char* Digest;
};

constexpr FixedBattle Battles[] = {
    {0, Bot::Roles, Bot::Roles, 56, "dbbeb325df53d79ad902ba2d581f3bc8"},
    {1, Bot::Roles, Bot::ActionList, 94, "f72a8ae40590263914fd63901b4cba87"},
    {2, Bot::ActionList, Bot::Roles, 85, "579288e3402eadfbbff02e3bc1068861"},
    {3, Bot::Roles, Bot::Roles, 125, "b1fb65b7d7a2a8c18ffa53d706410f3e"},
    {4, Bot::Roles, Bot::ActionList, 79, "411c74128a5d8bac04ba63b7072f7b7f"},
    {5, Bot::ActionList, Bot::ActionList, 86, "3253595e96ba20959790c99ae74177c0"},
};

constexpr std::int32_t Level = 5;
constexpr std::int32_t LastTurn = 60;

TEST(BotDecisions, AFixedBattleBringsTheSameCommands) {
    const auto& maps = test::ShippedGameData().GetDocuments<MultiplayerMap>();
    for (const auto& fixed : Battles) {
        const auto& map = maps[static_cast<std::size_t>(fixed.Seed) % maps.size()];
        test::BotBattle battle(map.Id, fixed.Seed, Level);
        battle.SpawnRandomSquad(TeamId::Team1, Level);
        battle.SpawnRandomSquad(TeamId::Team2, Level);
        battle.Start();
        battle.PlayOut(fixed.First, fixed.Second, LastTurn);

        std::string bytes;
        for (const auto& command : battle.Sent) bytes += command.Bytes;
        const auto digest = Md5Hex(bytes);
        EXPECT_EQ(fmt::format("{} commands, {}", battle.Sent.size(), digest),
                  fmt::format("{} commands, {}", fixed.Commands, fixed.Digest))
            << "seed " << fixed.Seed << " on " << map.Id << ", " << EnumName(fixed.First) << " against "
            << EnumName(fixed.Second);
    }
}

}  // namespace
}  // namespace scorvex
