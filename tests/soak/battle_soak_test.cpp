/*
 * Lets bots fight whole battles on the shipped content, one per seed, with the invariants checked
 * after each command. PlayBattle draws the setting from the seed, plays to an end and passes the
 * battle to CheckReplay, which rebuilds it from the sent commands and compares the worlds. The
 * findings gather over all seeds, and a failing seed does not stop the next.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/events/ability_events.h"
#include "tests/soak/battle_invariants.h"
#include "tests/soak/soak.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::soak {
namespace {

using test::Bot;
using test::BotBattle;
using test::HostedWorld;

constexpr int UsualBattles = 12;
constexpr std::int32_t LastTurn = 120;

// Chosen by the seed modulo 6, so seed 8 takes index 2, Erratic against Roles. Twelve seeds in a
// row use each pairing twice.
constexpr std::pair<Bot, Bot> Pairings[] = {
    {Bot::Roles, Bot::ActionList}, {Bot::ActionList, Bot::Roles},      {Bot::Erratic, Bot::Roles},
    {Bot::Roles, Bot::Roles},      {Bot::ActionList, Bot::ActionList}, {Bot::ActionList, Bot::Erratic},
};

// Commands and turns are added last in PlayBattle, so a seed that fails leaves them out, while its
// appliers and stand-offs still count.
struct Findings {
    Tally Appliers;
    int StandOffs = 0;
    std::size_t Commands = 0;
    std::int64_t Turns = 0;
};

// Counts when a use begins. The name depends on the template and on whether the target is the
// world or something in it.
void CountAppliers(const ExecutionContext& command, Tally& appliers) {
    const auto& data = command.GameData();
    for (const auto& event : command.Events) {
        const auto* use = event.As<AbilityIsUsedEvent>();
        if (!use) continue;
        appliers.Add(AbilityApplier::GetApplierName(data.GetAbilityTemplate(use->AbilityTemplateId),
                                                    use->Target != Identity::World(), data));
    }
}

/// A second world takes the commands from their bytes, and halfway hands over to a third through a snapshot.
void CheckReplay(const BotBattle& battle, int seed) {
    const std::span commands(battle.Sent);
    // Of 7 commands the replica plays 3, gives its snapshot, and then both worlds play the other
    // 4.
    const auto half = commands.size() / 2;

    HostedWorld replica(battle.Data(), GameWorld::TYPE_TACTICAL, seed);
    for (const auto& command : commands.first(half)) replica.Replay(command);
    HostedWorld rejoined(battle.Data(), replica.Snapshot());
    // The replica comes first, so a fault of the replay itself shows before one that only the
    // snapshot brings in.
    for (auto* world : {&replica, &rejoined}) {
        for (const auto& command : commands.subspan(half)) world->Replay(command);
        RequireSame(SerializableGameWorld(battle.World()), SerializableGameWorld(world->World()));
    }
}

void PlayBattle(int seed, Findings& findings) {
    const auto& data = test::ShippedGameData();
    // Everything about the battle comes from this generator or the seed itself. The order of the
    // draws matters: one more or one fewer gives the seeds different battles.
    GameRandom random(seed);
    const bool isMission = random.Next(4) == 0;
    const auto* mission = isMission ? &random.Choose(data.GetDocuments<CampaignMission>()) : nullptr;
    const auto mapId = mission ? mission->Id : random.Choose(data.GetDocuments<MultiplayerMap>()).Id;
    const auto level = mission ? mission->EnemiesLevel : random.Choose(data.GetDocuments<PlaycardLevelTemplate>()).Id;

    BotBattle battle(mapId, seed, level, random.Next(2) == 0 ? TeamId::Team1 : TeamId::Team2);
    battle.SpawnRandomSquad(TeamId::Team1, level);
    mission ? battle.SpawnMissionEnemies() : battle.SpawnRandomSquad(TeamId::Team2, level);
    battle.Start();

    // The bot that plays by roles catches this failure, but logs it.
    BattleInvariants invariants(battle.Helpers());
    // Set after the start, when the invariants have recorded where everyone stands. Appliers are
    // counted before the check, so those of a failing command are included.
    battle.AfterCommand = [&](ExecutionContext& command) {
        CountAppliers(command, findings.Appliers);
        try {
            invariants.Check(command);
        } catch (const Exception& broken) {
            throw Exception(fmt::format("{} after {}", broken.Message(), command.Command->ToString()));
        }
    };

    const auto [first, second] = Pairings[static_cast<std::size_t>(seed) % std::size(Pairings)];
    // A battle not decided within the turn limit is ended by the team on turn leaving, and is
    // still replayed below.
    if (!battle.PlayOut(first, second, LastTurn)) {
        ++findings.StandOffs;
        battle.Run(SurrenderCommand(battle.TeamOnTurn(), SurrenderReason::Leave));
    }
    // Brings out failures that a bot caught and only logged. The first line is reported, since
    // later ones may follow from it.
    if (!battle.Log.Lines.empty()) Fail(battle.Log.Lines.front().Message);
    CheckReplay(battle, seed);
    findings.Commands += battle.Sent.size();
    findings.Turns += battle.Turn();
}

TEST(Soak, BotsFightAndTheirBattlesReplay) {
    // Also sets how many stand-offs are tolerated: 12 battles allow 1, and 200 allow 5.
    const int battles = Size(UsualBattles);
    Findings findings;
    for (int seed = FirstSeed(); seed < FirstSeed() + battles; ++seed) {
        try {
            PlayBattle(seed, findings);
        } catch (const std::exception&) {
            ADD_FAILURE() << "Seed " << seed << ": " << DescribeFailure(std::current_exception());
        }
    }
    // Bots close in as the crow flies, so now and then two of them wait for each other on either side of a wall.
    EXPECT_LE(findings.StandOffs, 1 + battles / 50);
    // Appliers that never ran are only printed; they do not fail the test.
    fmt::print("{} battles, {} turns, {} commands, {} stand-offs given up\nAppliers that never ran: {}\n", battles,
               findings.Turns, findings.Commands, findings.StandOffs,
               Join(", ", findings.Appliers.Missing(AbilityApplier::GetApplierNames())));
}

}  // namespace
}  // namespace scorvex::soak
