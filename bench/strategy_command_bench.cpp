#include <benchmark/benchmark.h>

#include "shared/commands/strategy/shop_commands.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

/// A case that opens on receipt, so that every purchase raises a tracked event, and about as many counters listening
/// as a live game has.
std::string ShopWithTrackers() {
    std::string yaml = R"(
CaseTemplate:
  - {Id: Pouch, IsOpen: true, DropSlotsLevel1: [{Type: WeaponParts, QuantityMin: 1, QuantityMax: 3, Chance: 1}]}
ShopLot: [{Id: PouchLot, Shop: Exchange, Item: Pouch, Quantity: 1, Cost: 1 Money}]
Tracker:
)";
    for (int i = 0; i < 100; ++i) {
        const auto* counted = i % 10 == 0 ? "CaseWasOpened" : "BattleKill";
        yaml += fmt::format("  - {{Id: Counter{}, EventHandler: 'events.{} != null ? 1 : 0'}}\n", i, counted);
    }
    return yaml;
}

/// A purchase, from its conditions to the world's update, in an inventory of so many items.
void StrategyCommandBenchmark(benchmark::State& state) {
    test::Account account(ShopWithTrackers());
    const auto weapons = static_cast<std::int32_t>(state.range(0)) - account.Helpers().Items.List().Count() - 2;
    account.Give({{"Luger", weapons}, {"Money", 2'000'000'000}, {"WeaponParts", 1}});

    for (auto _ : state) account.Run(PurchaseItemCommand("PouchLot", 1));
    if (account.Player().Trackers.empty()) state.SkipWithError("No tracker counted the purchases.");
}
BENCHMARK(StrategyCommandBenchmark)->Name("StrategyCommand")->Arg(200)->Arg(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scorvex
