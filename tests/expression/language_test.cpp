/*
 * Runs tables of C#-like formulas through the parser and compares the result with expected text.
 * ExpectOutcomes handles formulas that parse: Outcome turns the result into a "type: value"
 * string, or into the bare name of the exception that evaluation ended with, so runtime failures
 * are ordinary expected rows. ExpectRefusals handles formulas that must be turned down while
 * parsing or binding, before any evaluation, and matches part of the message. The expected numbers
 * depend on the sample objects behind `me`, so changing those objects changes the rows here.
 */
#include <gmock/gmock.h>

#include "expression/parser.h"
#include "expression/renderer.h"
#include "expression/syntax.h"
#include "tests/expression/sample_types.h"

namespace scorvex::expression::test {
namespace {

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// Each formula must also mean the same after a trip through the renderer.
void ExpectOutcomes(Cases cases) {
    for (const auto& [source, expected] : cases) {
        try {
            // EXPECT_EQ does not stop the loop on a mismatch, so one run reports all the wrong
            // rows in a table.
            EXPECT_EQ(Outcome(Parse(source)), expected) << source;
            // Only outcomes are compared, not the rendered text, so the renderer is free to change
            // spacing or parentheses as long as type and value survive.
            EXPECT_EQ(Outcome(Parse(Render(Parse(source)))), expected) << source << ", rendered";
        } catch (const Exception& failure) {
            // An Exception escaping here means the formula was rejected instead of giving an
            // outcome. Catching it per row keeps the rest of the table running.
            ADD_FAILURE() << source << ": " << failure.Message();
        }
    }
}

void ExpectRefusals(Cases cases) {
    for (const auto& [source, message] : cases) {
        // Parsing sits inside the lambda because a refusal may come from Parse or from BindSample.
        // The matcher also fails when nothing is thrown or when the exception is of another type.
        EXPECT_THAT([&] { BindSample(Parse(source)); },
                    testing::ThrowsMessage<ExpressionException>(testing::HasSubstr(message)))
            << source;
    }
}

std::string Repeat(std::string_view text, int count) {
    std::string repeated;
    // A zero or negative count gives an empty string.
    while (count-- > 0) {
        repeated += text;
    }
    return repeated;
}

// Rows are chosen so that a wrong grouping changes the answer. Power groups to the right, 2 ** (3
// ** 2) = 512 rather than 64, and unary minus binds tighter than power, so -2 ** 2 is 4.
// `(me.Health) - 1` must read as a subtraction, not as a cast of -1.
TEST(FormulaLanguage, OperatorsGroupByPrecedence) {
    ExpectOutcomes({
        {"1 + 2 * 3 - 4", "int: 3"},
        {"10 - 3 - 2", "int: 5"},
        {"(1 + 2) * 3", "int: 9"},
        {"2 ** 3 ** 2", "double: 512"},
        {"-2 ** 2", "double: 4"},
        {"1 << 2 + 1 >> 1", "int: 4"},
        {"6 & 3 | 8 ^ 1", "int: 11"},
        {"true || false && false", "bool: True"},
        {"1 < 2 == 2 >= 3", "bool: False"},
        {"false ? 1 : true ? .5 : 3", "double: 0.5"},
        {"(me.Health) - 1", "int: 39"},
        {"(int)-2.9 * 2", "int: -4"},
        {"- -me.Health + ~0", "int: 39"},
    });
}

// The expected text includes the type, so a right value of the wrong width still fails. A constant
// 2 fits uint, so `1u - 2` stays uint and wraps to 4294967295, while the non-constant int in `1u +
// me.Health` pushes both sides to long. Shift counts are masked by the width of the left operand:
// 33 & 31 = 1 makes `1 << 33` equal 2, but a long really shifts by 33.
TEST(FormulaLanguage, NumbersArePromotedAndKeepTheirWidth) {
    ExpectOutcomes({
        {"7 / 2", "int: 3"},
        {"-7 / 2 * 10 + -7 % 2", "int: -31"},
        {"7 / 2f", "float: 3.5"},
        {"me.Accuracy * 3", "float: 0.3"},
        {"me.Accuracy * 3.0", "double: 0.300000004470348"},
        {"16777216f + 1 == 16777216f", "bool: True"},
        {"(byte)200 + (byte)100", "int: 300"},
        {"(byte)(me.Health * 10)", "byte: 144"},
        {"1u + me.Health", "long: 41"},
        {"1u - 2", "uint: 4294967295"},
        {"0xFFFFFFFFFFFFFFFF / 2", "ulong: 9223372036854775807"},
        {"3000000000 * -1", "long: -3000000000"},
        {"1 << 33", "int: 2"},
        {"1L << 33", "long: 8589934592"},
        {"-8 >> 1", "int: -4"},
        {"5.5 % 2 + 1e1 + 0.25m", "double: 11.75"},
        {"'a' + 1", "int: 98"},
        {"Math.Max(me.Health, 2.5f)", "float: 40"},
        {"Math.Min(me.Accuracy, 1.5)", "double: 0.100000001490116"},
        {"System.Math.Abs(-3L)", "long: 3"},
        {"Math.Round(2.5) + Math.Round(3.5) * 10", "double: 42"},
        {"Math.Floor(Math.Pow(2, 0.5) * 10)", "double: 14"},
    });
}

// The innermost checked or unchecked decides: int.MaxValue * 2 wraps to -2, and the checked
// addition of 1 then gives -1. Outside checked, an oversized double saturates and NaN becomes 0,
// while int.MinValue / -1 is an error even there.
TEST(FormulaLanguage, OverflowWrapsUnlessCheckedAndIsNeverUndefined) {
    ExpectOutcomes({
        {"int.MaxValue + 1", "int: -2147483648"},
        {"-int.MinValue", "int: -2147483648"},
        {"checked(int.MaxValue + 1)", "OverflowException"},
        {"checked(-int.MinValue)", "OverflowException"},
        {"checked(1 + unchecked(int.MaxValue * 2))", "int: -1"},
        {"checked((byte)256)", "OverflowException"},
        {"checked((int)1e10)", "OverflowException"},
        {"(int)1e10", "int: 2147483647"},
        {"(int)(0.0 / 0)", "int: 0"},
        {"1 / (me.Health - 40)", "DivideByZeroException"},
        {"1 % 0", "DivideByZeroException"},
        {"int.MinValue / -1", "OverflowException"},
        {"1f / 0", "float: Infinity"},
    });
}

// A null at `?.` skips the rest of the chain, including `.Damage`; parentheses end the chain, so
// the next access meets the null and fails. With a null operand, <, >= and == 0 are all false,
// whereas != 0 is true.
TEST(FormulaLanguage, AbsentValuesFailUnlessHandled) {
    ExpectOutcomes({
        {"me.Target.Health", "NullReferenceException"},
        {"me.Target != null && me.Target.Health > 0", "bool: False"},
        {"me.Target?.Gun.Damage", "int?: null"},
        {"(me.Target?.Gun).Damage", "NullReferenceException"},
        {"me.Target?.Holds(\"Rifle\") ?? true", "bool: True"},
        {"me.Gun.Spare?.Tags?[0]", "IndexOutOfRangeException"},
        {"me.Gun.Charges + 1", "int?: null"},
        {"me.Gun.Spare.Charges * 1.5", "double?: 3"},
        {"me.Gun.Charges < 1 || me.Gun.Charges >= 1 || me.Gun.Charges == 0", "bool: False"},
        {"me.Gun.Charges != 0 && null == me.Gun.Charges", "bool: True"},
        {"me.Gun.Charges ?? me.Gun.Spare.Charges ?? 0.5", "double: 2"},
        {"me.Gun.Charges.HasValue ? 1 : null", "int?: null"},
        {"me.Gun.Charges.GetValueOrDefault(7)", "int: 7"},
        {"me.Gun.Charges.Value", "InvalidOperationException"},
        {"(long)me.Gun.Charges", "InvalidOperationException"},
        {"me.Holds((string)null)", "ArgumentNullException"},
        {"default(int?) == default(int)", "bool: False"},
    });
}

// Text length counts characters rather than UTF-8 bytes: "жук" gives 3 and "40" gives 2, hence 5.
// Unboxing needs the exact type, so a boxed int cannot be cast straight to long.
TEST(FormulaLanguage, ReadsMembersTextsAndEnumerations) {
    ExpectOutcomes({
        {"this.Gun.Doubled + me.Gun.Spare.Damage", "int: 27"},
        {"me.Holds(\"Rifle\") && me.Holds(me.Gun) && !me.Holds(me.Gun.Spare)", "bool: True"},
        {"Fighter.Span(to: 10, from: 3) + Fighter.Span(1, to: 101)", "int: 107"},
        {"me == this && me.Gun != me.Gun.Spare", "bool: True"},
        {"me.Side == Side.Red && me.Side < Side.Blue && (Side)2 == Side.Blue", "bool: True"},
        {"me.Status & ~Status.Burning", "Status: Stunned"},
        {"(me.Status & Status.Frozen) == 0 && me.Status.HasFlag(Status.Stunned)", "bool: True"},
        {"me.Gun.Id + ' ' + me.Side + 1.5f + null + \"\\u0436\\\"\"", "string: Rifle Red1.5ж\""},
        {"\"жук\".Length + me.Health.ToString().Length", "int: 5"},
        {"me.Gun.Id.ToUpper().StartsWith(\"RI\") && me.Gun.Id[1] == 'i' && \"\" != null", "bool: True"},
        {"(new DateTime(2020, 3, 1) - TimeSpan.FromDays(1)).Day", "int: 29"},
        {"TimeSpan.FromHours(1) > new TimeSpan(0, 59, 0) && default(TimeSpan) == TimeSpan.Zero", "bool: True"},
        {"(object)me.Health is int && !(me.Gun is Fighter) && !(me.Target is Fighter)", "bool: True"},
        {"(object)1.5 as int", "int?: null"},
        {"(long)(object)1", "InvalidCastException"},
        {"typeof(Int32) == typeof(int)", "bool: True"},
    });
}

// In the nested lambdas the inner body still sees the outer parameter `a`; the count is 1 because
// only one weapon is out-damaged by another.
TEST(FormulaLanguage, WalksCollections) {
    ExpectOutcomes({
        {"me.Gun.Tags[1] + me.Gun.Tags.Count", "string: loud2"},
        {"me.Gun.Tags[-1]", "IndexOutOfRangeException"},
        {"me.Gun.Cost[\"Money\"]", "long: 500"},
        {"me.Gun.Cost[\"Gold\"]", "KeyNotFoundException"},
        {"me.Gun.Cost.ContainsKey(\"Money\") && !me.Gun.Tags.Contains(\"Money\")", "bool: True"},
        {"me.Arsenal[1].Id", "string: Knife"},
        {"me.Arsenal.Count(a => me.Arsenal.Any(b => b.Damage > a.Damage))", "int: 1"},
        {"me.Arsenal.All(w => w.Damage > 2) && !me.Arsenal.All(w => w.Damage > 3)", "bool: True"},
        {"new float[] { 1, 2.5 }[me.Health / 40]", "float: 2.5"},
        {"new List<int> { 4, 5 }.Contains(5)", "bool: True"},
        {"new int[2, 3][1, 2] + new string[4].Length", "int: 4"},
        {"((a, b) => a - b)(5, 3) + ((Func<long, double>)(x => x))(1)", "double: 3"},
    });
}

TEST(FormulaLanguage, BoundsWhatAFormulaMayUseUp) {
    // The Repeat results are temporaries that live until the end of this call, which is why the
    // tables, made of string views, are passed directly and not kept in a variable. Thirty
    // doublings of "x" would need 2^30 characters.
    ExpectOutcomes({
        {"new int[2000000000].Length", "ArgumentOutOfRangeException"},
        {"new int[-1].Length", "ArgumentOutOfRangeException"},
        {"new int[1000].Any(a => me.Gun.Tags.Any(b => new int[1000].Length == 0))", "InvalidOperationException"},
        {"(big => big.Any(a => big.Any(b => big.Any(c => false))))(new int[1000])", "InvalidOperationException"},
        {Repeat("(s => s + s)(", 30) + "\"x\"" + Repeat(")", 30), "InvalidOperationException"},
        {Repeat("-(", 66) + "1" + Repeat(")", 66), "int: 1"},
        {Repeat("Math.Abs(", 98) + "-1" + Repeat(")", 98), "int: 1"},
    });
    // Long flat input counts as depth too: `1+1+...` has no brackets, yet it is refused like the
    // bracketed rows.
    ExpectRefusals({
        {Repeat("(", 100000), "nested too deeply"},
        {Repeat("-", 100000), "nested too deeply"},
        {Repeat("1+", 100000) + "1", "nested too deeply"},
        {"(f => f(f))((Func<int>)(() => 1))", "takes 0 arguments"},
        {"(f => f())((Func<int>)(() => 1))", "can only be called"},
    });
}

TEST(FormulaLanguage, SaysWhatIsWrongAndWhere) {
    // Positions start at 1 and point at the offending token: in "1 + you.Health" the name begins
    // at column 5, and a newline restarts the column count.
    ExpectRefusals({
        {"1 +\n  * 2", "Expected a value but found '*'. (line 2, column 3)"},
        {"me.Health me", "Expected an operator"},
        {"(1", "Expected ')' but found the end."},
        {"\"abc", "closing quote"},
        {"1 # 2", "Unexpected character '#'"},
        {"99999999999999999999", "not a valid number"},
        {"1.5L", "not a valid number"},
        {"1 + you.Health", "Unknown name 'you'. (line 1, column 5)"},
        {"me.health", "'Fighter' has no member 'health'. (line 1, column 4)"},
        {"me.Holds(1)", "no member 'Holds' that takes (int)"},
        {"Fighter.Span(1, from: 2)", "no member 'Span' that takes"},
        {"Side.Green", "'Side' has no member 'Green'"},
        {"Side", "is a type"},
        {"new Weapon()", "'Weapon' has no constructor"},
        {"(File)me", "Unknown type 'File'"},
        {"me.Side == Status.None", "does not apply to 'Side' and 'Status'"},
        {"1UL + me.Health", "does not apply"},
        {"me.Health ? 1 : 2", "Expected 'bool' but found 'int'"},
        {"true ? 1 : \"a\"", "no common type"},
    });
}

}  // namespace
}  // namespace scorvex::expression::test
