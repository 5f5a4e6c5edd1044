#include <algorithm>

#include <benchmark/benchmark.h>

#include "base/clock.h"
#include "shared/data/battle/maps.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

using test::Bot;
using test::BotBattle;

constexpr std::int32_t Level = 5;
constexpr std::int32_t LastTurn = 60;

/// Four against four, on one of the multiplayer maps of 20 by 20 cells.
std::unique_ptr<BotBattle> StartBattle(int seed) {
    const auto& maps = test::ShippedGameData().GetDocuments<MultiplayerMap>();
    auto battle = std::make_unique<BotBattle>(maps[static_cast<std::size_t>(seed) % maps.size()].Id, seed, Level);
    battle->SpawnRandomSquad(TeamId::Team1, Level);
    battle->SpawnRandomSquad(TeamId::Team2, Level);
    battle->Start();
    return battle;
}

/// A whole battle from the bytes of its commands, as the server replays it.
void ReplayBattle(benchmark::State& state) {
    std::vector<std::vector<test::SentCommand>> battles;
    for (int seed = 0; seed < 12; ++seed) {
        const auto battle = StartBattle(seed);
        battle->PlayOut(Bot::Roles, Bot::ActionList, LastTurn);
        battles.push_back(battle->Sent);
    }

    std::size_t seed = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        test::HostedWorld replica(test::ShippedGameData(), GameWorld::TYPE_TACTICAL, static_cast<int>(seed));
        for (const auto& command : battles[seed]) replica.Replay(command);
        commands += battles[seed].size();
        seed = (seed + 1) % battles.size();
    }
    state.counters["commands"] = {static_cast<double>(commands), benchmark::Counter::kAvgIterations};
}
BENCHMARK(ReplayBattle)->Unit(benchmark::kMillisecond);

/// One team's turn, with the commands that it runs. The slowest in a hundred has to fit into a frame of 33 ms.
void BotTurn(benchmark::State& state, Bot bot) {
    int seed = 0;
    auto battle = StartBattle(seed);
    std::vector<double> seconds;
    for (auto _ : state) {
        const Stopwatch stopwatch;
        battle->Play(bot);
        seconds.push_back(stopwatch.Elapsed().TotalSeconds());
        state.SetIterationTime(seconds.back());

        battle->EndTurn();
        if (battle->Winner() || battle->Turn() > LastTurn) battle = StartBattle(++seed);
    }
    std::ranges::sort(seconds);
    state.counters["p99_ms"] = 1000 * seconds[seconds.size() * 99 / 100];
    state.counters["max_ms"] = 1000 * seconds.back();
}
BENCHMARK_CAPTURE(BotTurn, Roles, Bot::Roles)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BotTurn, ActionList, Bot::ActionList)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scorvex
