/*
 * Parses short expressions, binds them to the data layer's formula classes and checks what they
 * answer or how they fail; two more tests split and render texts that carry formulas in braces.
 * Source text goes through Bind, which parses it and hands the tree to BindTree. Tests of absent
 * or malformed trees call BindTree directly. A formula that mentions `this` also needs SetOwner
 * before it is invoked.
 */
#include <gmock/gmock.h>

#include "expression/parser.h"
#include "expression/syntax.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/effects.h"
#include "shared/data/formulas/formula_registry.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/formulas/pattern_string.h"
#include "shared/data/formulas/profile_selector_info.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/schema/game_data_types.h"
#include "tests/support/base/recording_log.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

// Store comes first because Bind works on the stored tree. "Main" becomes the record id that
// binding failures quote. An empty Value binds without a failure and leaves a formula that tests
// false.
template <class F>
F BindTree(Value tree) {
    F formula;
    formula.Store(std::move(tree));
    formula.Bind(DataLayerFormulaTypes(), "Main");
    return formula;
}

template <class F>
F Bind(std::string_view source) {
    return BindTree<F>(expression::Parse(source));
}

TEST(Formula, TakesNamedParametersAndConvertsItsResult) {
    const auto reward = Bind<BattleSettingsMultiplayerMoneyRewardFormulaExpression>(
        "(starCount * 10 + gangLevel) * leagueRewardMultiplier");
    // (3 * 10 + 4) * 0.5 = 17; the two compiled forms below give (1 * 10 + 0) * 2 = 20.
    EXPECT_EQ(reward.Invoke(3, 4, 0.5f), 17.0);
    EXPECT_EQ(reward.CompileAot()(1, 0, 2), 20.0);
    EXPECT_EQ(reward.Compile()(1, 0, 2), 20.0);
    // 0.7 * 4 = 2.8 becomes 2: the conversion to the integer result cuts the fraction off, where
    // rounding would give 3.
    EXPECT_EQ(Bind<WeaponModificationsSettingsPreinstalledWeaponModificationsCountFormulaExpression>("rolledValue * 4")
                  .Invoke(0.7),
              2);

    // ClanId stays unset, so it equals null in the formula; the date under "First" is a default
    // one, as ContainsKey looks at the key.
    const ProfileSelectorInfo profile{.Level = 7, .Achievements = Dictionary<std::string, DateTime>{{"First", {}}}};
    const auto selector = Bind<BotSetupTemplateProfileSelectorExpression>(
        "profile.Level > 5 && profile.ClanId == null && profile.Achievements.ContainsKey(\"First\")");
    EXPECT_TRUE(selector.Invoke(profile));
}

TEST(Formula, SeesItsOwnerAsThisOnceItHasOne) {
    auto formula =
        Bind<EffectTemplateUIValueExpression>("(this.Duration ?? 1) * level + (this.AbilityGranting?.Cooldown ?? 0)");
    // Without an owner `this` is null, and reading Duration from it throws.
    EXPECT_THROW(formula.Invoke(2), NullReferenceException);

    AbilityTemplate granted;
    granted.Cooldown = 100;
    EffectTemplate owner;
    owner.Duration = 3;
    formula.SetOwner(&owner);
    EXPECT_EQ(formula.Invoke(2), 6.0f);
    owner.AbilityGranting = &granted;
    // The owner is read at the time of the call, so a link set after SetOwner counts: 3 * 2 + 100
    // = 106.
    EXPECT_EQ(formula.Invoke(2), 106.0f);
}

TEST(Formula, ComparesRecordsByIdentity) {
    auto formula =
        Bind<EffectTemplateUIValueExpression>("this.AbilityGranting.Effects.Count(effect => effect == this) * level");
    EffectTemplate owner;
    EffectTemplate twin;
    AbilityTemplate granted;
    // Both effects have the same field values, so a comparison by value would count 2; identity
    // counts the owner alone, and 1 * 1 = 1.
    granted.Effects = {&twin, &owner};
    owner.AbilityGranting = twin.AbilityGranting = &granted;
    formula.SetOwner(&owner);
    EXPECT_EQ(formula.Invoke(1), 1.0f);
}

TEST(Formula, BuildsZones) {
    const auto zone = [](std::string_view source) {
        return Bind<EffectZoneZoneGeneratorExpression>(source).Invoke(ZoneConstructor::Default);
    };
    EXPECT_EQ(zone("shape.Cone(1, 4, 3.14159)")({10, 10}, 0).size(), 38U);
    // Named arguments may come out of order: X is 1 * 3 = 3, so this is Circle(1, 3).
    EXPECT_EQ(zone("shape.Circle(maxRadius: (new Point(1, 0) * 3).X, minRadius: 1)")({10, 10}, 0).size(), 28U);
    EXPECT_FALSE(zone("null"));
    // The failure comes while the shape is built, before a centre is given.
    EXPECT_THROW(zone("shape.Circle(0, 100000)"), ArgumentOutOfRangeException);
}

TEST(Formula, SafeCallsLogOneLineAndAnswerTheDefault) {
    const auto formula = Bind<BattleSettingsScoreLossFormulaPvPExpression>("playerScore/(opponentScore-7)");
    RecordingLog log;
    double result = 1;
    EXPECT_TRUE(formula.TryInvoke(35, 8, result, &log));
    EXPECT_EQ(result, 35);
    // No log is passed here, so this failure must not add to the messages checked below. It also
    // overwrites the earlier result, 35, with 0.
    EXPECT_FALSE(formula.TryInvoke(35, 7, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(formula.InvokeSafe(35, 7, -1, &log), -1);
    // The one message stems from InvokeSafe. The expression is printed with normalized spacing,
    // and the arguments 35 and 7 run together as '357'.
    EXPECT_THAT(
        log.Messages(LogSeverity::Error),
        ElementsAre(StartsWith("An error occurred while executing 'playerScore / (opponentScore - 7)' expression "
                               "with arguments '357':\nDivideByZeroException")));
}

TEST(Formula, AnAbsentOneFailsWhenUsed) {
    const auto formula = BindTree<BattleSettingsPlaycardExperienceFormulaExpression>({});
    EXPECT_FALSE(formula);
    EXPECT_THROW(formula.Invoke(1), NullReferenceException);
    EXPECT_THROW(formula.CompileAot(), NullReferenceException);
    // The second argument is the fallback, returned in place of the exception that Invoke throws.
    EXPECT_EQ(formula.InvokeSafe(1, 9), 9);
}

TEST(Formula, OneThatDoesNotBindNamesItsRecord) {
    using UseCost = AbilityTemplateUseCostExpression;
    // Joins the message with the class of the inner failure, or gives an empty text when binding
    // succeeds. Trees are parsed before the call, so a syntax error would escape this catch.
    const auto failureOf = [](Value tree) {
        try {
            BindTree<UseCost>(std::move(tree));
        } catch (const InvalidOperationException& failure) {
            return failure.Message() + " | " + FailureTypeName(failure.Inner());
        }
        return std::string();
    };
    EXPECT_EQ(
        failureOf(expression::Parse("1+cost")),
        "An error occurred while trying to create UseCost Expression '1+cost' for AbilityTemplate with id 'Main':\r\n"
        "Unknown name 'cost'. (line 1, column 3) | ExpressionException");
    EXPECT_THAT(failureOf(expression::Parse("true")), testing::EndsWith("| InvalidCastException"));
    // Hand-made trees show what the message quotes: a parameter prints its name, an Add without
    // operands cannot be rendered, and a plain string is no tree at all.
    EXPECT_THAT(failureOf(ValueMap{{"expressionType", "Parameter"}, {"name", "x"}}), HasSubstr("Expression 'x' for"));
    EXPECT_THAT(failureOf(ValueMap{{"expressionType", "Add"}}), HasSubstr("'<expression rendering failed>'"));
    EXPECT_THAT(failureOf("1 + 2"), HasSubstr("'<none>'"));
}

TEST(PatternString, SplitsAtTheOutermostBraces) {
    using Pattern = PatternString<Point>;
    using Part = Pattern::Part;
    constexpr auto text = Pattern::PART_TEXT;
    constexpr auto formula = Pattern::PART_EXPR;
    EXPECT_THAT(Pattern::Split("Hi {p.Name}!"),
                ElementsAre(Part{text, "Hi "}, Part{formula, "p.Name"}, Part{text, "!"}));
    // Inner braces belong to the formula, and the empty pair at the end adds no part.
    EXPECT_THAT(Pattern::Split("{a{b}c}{}"), ElementsAre(Part{formula, "a{b}c"}));
    EXPECT_THAT(Pattern::Split("stray} {p}"), ElementsAre(Part{text, "stray} "}, Part{formula, "p"}));
    // The position counts from zero and points at the opening brace.
    EXPECT_THAT([] { Pattern::Split("Hi {p"); },
                ThrowsMessage<InvalidOperationException>("Unterminated expression at position 3 in 'Hi {p'."));
}

TEST(PatternString, RendersItsFormulas) {
    expression::TypeRegistry types;
    RegisterFormulaTypes(types);
    // The magnitude of (3, 4) is 5, and a null result renders as nothing.
    EXPECT_EQ(TransformPattern("{p} is {p.GetMagnitude()} away{null}.", Point{3, 4}, types), "[3;4] is 5 away.");
    // The unknown member is found when the pattern is constructed, without a Point to render.
    EXPECT_THROW(PatternString<Point>("{p.Z}", types), expression::ExpressionException);
}

}  // namespace
}  // namespace scorvex
