// Takes a formula as source text or, when it starts with a brace, as a stored tree in JSON. Whatever it is, parsing,
// binding, evaluating and rendering it may only ever fail with one of our own exceptions.

#include "expression/bound_expression.h"
#include "expression/parser.h"
#include "expression/renderer.h"
#include "expression/type_registry.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/effects.h"
#include "shared/data/format/data_format.h"
#include "shared/data/formulas/profile_selector_info.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/schema/game_data_types.h"

namespace {

using namespace scorvex;
using namespace scorvex::expression;

Value ReadTree(std::string_view input) {
    if (!input.starts_with('{')) {
        return Parse(input);
    }
    return OpenReader(DataFormat::Json, input)->ReadDocument();
}

// Binds the tree against the data layer's types and evaluates it once with fixed arguments and an
// ability as its owner. Anything refused on the way leaves as an exception for the caller's
// Attempt.
void Run(const Value& tree) {
    const TypeRegistry& types = DataLayerFormulaTypes();
    const Signature signature{.Parameters = {{types.Find("int"), "n"},
                                             {types.Find("float"), "x"},
                                             {types.Find("ZoneConstructor"), "shape"},
                                             {types.Find("ProfileSelectorInfo"), "p"}},
                              .Owner = types.Find("AbilityTemplate")};
    const BoundExpression formula(tree, signature, types);

    // Declared before the owner, whose Effects list holds its address, so it outlives that list.
    const EffectTemplate effect;
    AbilityTemplate owner;
    owner.Cooldown = 2;
    owner.Effects = {&effect};
    const ProfileSelectorInfo profile{.Id = "Ace", .Achievements = Dictionary<std::string, DateTime>{{"A", {}}}};
    // These follow the order and types of the signature's parameters: n = 7, x = 0.5, then shape
    // and p. Evaluate receives them by position, so a change to one list needs the same change to
    // the other.
    const Slot arguments[] = {ToSlot(7), ToSlot(0.5f), ToSlot(ZoneConstructor::Default), ToSlot(profile)};
    Scratch scratch;
    SlotText(*formula.GetSignature().Result, formula.Evaluate(arguments, &owner, scratch));
}

// Only our own exceptions are swallowed. Any other one leaves the fuzz target and ends the
// process, which the fuzzer reports as a crash.
template <class Action>
void Attempt(Action action) {
    try {
        action();
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Attempt([&] {
        const Value tree = ReadTree({reinterpret_cast<const char*>(data), size});
        // Has its own Attempt so that a tree which cannot be rendered is still bound and
        // evaluated.
        Attempt([&] { Render(tree); });
        Run(tree);
    });
    return 0;
}
