/*
 * Puts two sample types into one registry, Weapon through its record table and Fighter member by
 * member, and runs trees against them. Outcome binds a tree with BindSample, evaluates it over a
 * freshly made Fighter and folds the value or the failure into one string that a test can compare.
 */
#include "tests/expression/sample_types.h"

namespace scorvex::expression::test {

SCORVEX_RECORD(Weapon, Id, Damage, Charges, Spare, Tags, Cost)

Fighter::Fighter() : Gun{"Rifle", 12, std::nullopt, Weapon{"Knife", 3, 2}, {"long", "loud"}, {{"Money", 500}}} {}

const TypeRegistry& SampleTypes() {
    static const TypeRegistry registry = [] {
        TypeRegistry types;
        types.Add<Weapon>().Property("Doubled", [](const Weapon& weapon) { return weapon.Damage * 2; });
        types.Add<Fighter>("Fighter")
            .Property("Health", &Fighter::Health)
            .Property("Accuracy", &Fighter::Accuracy)
            .Property("Side", &Fighter::Side)
            .Property("Status", &Fighter::Status)
            .Property("Gun", &Fighter::Gun)
            .Property("Target", &Fighter::Target)
            .Property("Arsenal", [](const Fighter& me) { return std::vector{me.Gun, *me.Gun.Spare}; })
            .Method("Holds", [](const Fighter& me, std::string_view id) { return me.Gun.Id == id; }, {"id"})
            .Method("Holds", [](const Fighter& me, const Weapon* weapon) { return weapon == &me.Gun; })
            .Static("Span", [](std::int32_t from, std::int32_t to) { return to - from; }, {"from", "to"});
        return types;
    }();
    return registry;
}

// When `result` is null the signature read back from the formula still names a type, the one
// binding settled on; Outcome relies on this when it dereferences Result.
BoundExpression BindSample(const Value& tree, const Type* result) {
    const Type* fighter = SampleTypes().Find("Fighter");
    return {tree, {{{fighter, "me"}}, result, fighter}, SampleTypes()};
}

std::string Outcome(const Value& tree) {
    // Binding stands outside the try, so a tree that is refused here throws out of Outcome. Only a
    // failure while evaluating becomes a name.
    const BoundExpression formula = BindSample(tree);
    const Type& type = *formula.GetSignature().Result;
    const Fighter me;
    const Slot argument = ToSlot(me);
    try {
        Scratch scratch;
        const Slot result = formula.Evaluate(&argument, &me, scratch);
        return type.Name + ": " + (result.IsNull() ? "null" : SlotText(type, result));
    } catch (const Exception& failure) {
        return FailureTypeName(failure);
    }
}

}  // namespace scorvex::expression::test
