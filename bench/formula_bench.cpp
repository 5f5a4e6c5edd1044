/*
 * Times the stages of a formula apart: parsing its text to a tree, storing and binding that tree
 * against the types, and invoking the bound formula. Each later stage does the earlier ones before
 * its timed loop.
 */
#include <benchmark/benchmark.h>

#include "expression/parser.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/effects.h"
#include "shared/data/schema/game_data_types.h"

namespace scorvex {
namespace {

// About the size of what abilities have: two tests, a few members, a call and some arithmetic.
constexpr std::string_view Source =
    "level > 0 && this.Subject == EffectSubject.Self ? Math.Max(10, (this.Duration ?? 1) * level * 1.5f) : this.Id";

void ParseFormula(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(expression::Parse(Source));
    }
}
BENCHMARK(ParseFormula);

void BindFormula(benchmark::State& state) {
    const Value tree = expression::Parse(Source);
    const auto& types = DataLayerFormulaTypes();
    for (auto _ : state) {
        // A new formula in each pass, so that no binding is left over from the last; storing the
        // tree is timed too.
        EffectTemplateUIValueExpression formula;
        formula.Store(tree);
        formula.Bind(types, "1");
    }
}
BENCHMARK(BindFormula);

void EvaluateFormula(benchmark::State& state) {
    EffectTemplate effect;
    // These values lead into the longer branch: at level 5 it compares 10 with 3 * 5 * 1.5 = 22.5.
    effect.Subject = EffectSubject::Self;
    effect.Duration = 3;
    effect.UIValue.Store(expression::Parse(Source));
    effect.UIValue.Bind(DataLayerFormulaTypes(), "1");
    effect.UIValue.SetOwner(&effect);
    for (auto _ : state) {
        benchmark::DoNotOptimize(effect.UIValue.Invoke(5));
    }
}
BENCHMARK(EvaluateFormula);

}  // namespace
}  // namespace scorvex
