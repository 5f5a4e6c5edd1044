#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>

#include "shared/data/game_data.h"
#include "shared/world/world_formulas.h"
#include "tests/support/data/document_writers.h"
#include "tests/support/data/generated_game_data.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

std::string JsonAtScale(std::int64_t scale) {
    return test::WriteDocument(test::GenerateGameData(static_cast<int>(scale)), DataFormat::Json);
}

/// From bytes to a validated container. Should take at most five times `ParseJsonDom`, and grow linearly.
void LoadGameData(benchmark::State& state) {
    const std::string json = JsonAtScale(state.range(0));
    std::size_t records = 0;
    for (auto _ : state) records = GameData(json, DataFormat::Json).GetAllDocuments().size();
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * std::ssize(json));
}
BENCHMARK(LoadGameData)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

/// The yardstick: the same bytes into a general-purpose tree.
void ParseJsonDom(benchmark::State& state) {
    const std::string json = JsonAtScale(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(json));
    state.SetBytesProcessed(state.iterations() * std::ssize(json));
}
BENCHMARK(ParseJsonDom)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

/// The game's own packed data into typed records, as the game loads it, with the formulas bound against the worlds.
void LoadShippedGameData(benchmark::State& state) {
    const std::string& json = test::ShippedGameDataJson();
    std::size_t records = 0;
    for (auto _ : state) records = ReadGameData(json, DataFormat::Json)->GetAllDocuments().size();
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * std::ssize(json));
}
BENCHMARK(LoadShippedGameData)->Unit(benchmark::kMillisecond);

/// The yardstick for the game's own data: its bytes into a general-purpose tree.
void ParseShippedJsonDom(benchmark::State& state) {
    const std::string& json = test::ShippedGameDataJson();
    for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(json));
    state.SetBytesProcessed(state.iterations() * std::ssize(json));
}
BENCHMARK(ParseShippedJsonDom)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scorvex
