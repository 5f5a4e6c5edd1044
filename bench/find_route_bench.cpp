/*
 * Times route finding between random clear cells of a square random grid, whose side is the
 * benchmark's argument.
 */
#include <benchmark/benchmark.h>

#include "tests/support/world/random_grid.h"

namespace scorvex {
namespace {

void FindRoute(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    // The default seed is fixed, so every run draws the same numbers.
    std::minstd_rand random;
    const MoveGraph graph(test::RandomGrid(side, random));

    std::vector<Point> stops;
    while (stops.size() < 64) {
        if (const Point cell = test::RandomCell(side, random); graph.IsClear(cell)) stops.push_back(cell);
    }
    std::size_t leg = 0;
    for (auto _ : state) {
        // The stops form a ring: leg 63 goes from stop 63 back to stop 0.
        benchmark::DoNotOptimize(graph.GetMovementRoute(stops[leg % stops.size()], stops[(leg + 1) % stops.size()]));
        ++leg;
    }
}
BENCHMARK(FindRoute)->Arg(20)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scorvex
