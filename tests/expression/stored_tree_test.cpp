/*
 * Builds stored trees by hand from nested maps and checks how they bind, evaluate, render and get
 * refused. The small helpers each make one kind of node, and the tests combine them and hand the
 * tree to Outcome for its value, to Render for its source text or to BindSample for its refusal.
 * The last test goes the other way and compares the parser's output with a tree built from the
 * same helpers.
 */
#include <gmock/gmock.h>

#include "expression/parser.h"
#include "expression/renderer.h"
#include "expression/syntax.h"
#include "tests/expression/sample_types.h"

namespace scorvex::expression::test {
namespace {

Value Node(const char* kind, ValueMap members) {
    members.Add("expressionType", kind);
    return members;
}

Value Constant(Value type, Value value) { return Node("Constant", {{"type", type}, {"value", value}}); }
Value Int(Value value) { return Constant("System.Int32", value); }
Value Name(const char* name) { return Node("PropertyOrField", {{"propertyOrFieldName", name}}); }
Value Binary(const char* kind, Value left, Value right) { return Node(kind, {{"left", left}, {"right", right}}); }
Value Reference(const char* type, const char* name) { return Node("MemberRef", {{"type", type}, {"name", name}}); }
// Argument lists are maps keyed by position, so a single argument sits under "0".
Value One(Value argument) { return ValueMap{{"0", argument}}; }

auto IsRefusedWith(const char* message) {
    return testing::ThrowsMessage<ExpressionException>(testing::HasSubstr(message));
}

TEST(StoredTree, ConstantsConvertToTheirType) {
    // The text "15" becomes the int 15 before the addition, hence 15 + 5 = 20.
    EXPECT_EQ(Outcome(Binary("Add", Int("15"), Int(5))), "int: 20");
    EXPECT_EQ(Outcome(Constant("double", "2.5")), "double: 2.5");
    EXPECT_EQ(Outcome(Constant("double", 2.5f)), "double: 2.5");
    EXPECT_EQ(Outcome(Constant("System.Boolean", "True")), "bool: True");
    EXPECT_EQ(Outcome(Constant("string", 5)), "string: 5");
    // The namespace in front of the name plays no part in finding the type, and the result carries
    // the registered name.
    EXPECT_EQ(Outcome(Constant("Some.Space.Side", "Blue")), "Side: Blue");
    // A number picks the enum member with that value: Neutral is 0, so 1 is Red.
    EXPECT_EQ(Outcome(Constant("Side", 1)), "Side: Red");
    EXPECT_EQ(Outcome(Constant("TimeSpan", "1.02:00:00")), "TimeSpan: 1.02:00:00");
    // A type can be a node as well as a name, which is how a generic type brings its own
    // arguments.
    EXPECT_EQ(Outcome(Constant(Node("TypeRef", {{"name", "System.Nullable"}, {"arguments", One("int")}}), {})),
              "int?: null");
    EXPECT_EQ(Outcome(Name("true")), "bool: True");
}

TEST(StoredTree, ArgumentsGoByTheirKeysNotTheirOrder) {
    const Value callee = Node("PropertyOrField", {{"expression", Name("Fighter")}, {"name", "Span"}});
    // Key "1" is entered first on purpose. By key, from = 2 and to = 9, so Span gives 9 - 2 = 7;
    // by order of entry it would give -7.
    const Value call = Node("Invoke", {{"expression", callee}, {"arguments", ValueMap{{"1", Int(9)}, {"0", Int(2)}}}});
    EXPECT_EQ(Outcome(call), "int: 7");
    EXPECT_EQ(Render(call), "Fighter.Span(2, 9)");
}

TEST(StoredTree, TakesTheFormOfAPackedFunction) {
    const Value self = Node("Parameter", {{"name", "x"}, {"type", "Fighter"}});
    const Value health = Node("MemberResolve", {{"expression", self}, {"member", Reference("Fighter", "Health")}});
    // The null expression marks a static member, read from the type itself; SByte.MaxValue is 127.
    const Value limit = Node("MemberResolve", {{"expression", {}}, {"member", Reference("System.SByte", "MaxValue")}});
    // With the default Health of 40 this is (40 - 127) * 2 = -174, which Abs turns into 174.
    const Value product = Binary("MultiplyChecked", Binary("Subtract", health, limit), Int(2));
    const Value body = Node("Call", {{"method", Reference("System.Math", "Abs")}, {"arguments", One(product)}});
    // The lambda's own parameter `x` takes the place of the sample's `me`, so evaluating the
    // function needs no separate call.
    const Value function = Node("Lambda", {{"arguments", One(self)}, {"expression", body}});

    EXPECT_EQ(Outcome(function), "int: 174");
    EXPECT_EQ(Render(function), "x => Math.Abs((x.Health - SByte.MaxValue) * 2)");
}

TEST(StoredTree, BindsTheKindsThatNoSourceTextGives) {
    const Value array = Node("Enclose", {{"expression", Parse("new int[3]")}});
    EXPECT_EQ(Outcome(Node("ArrayLength", {{"expression", array}})), "int: 3");

    const Value quoted = Node("Quote", {{"expression", Parse("n => n * 10")}});
    // The spare knife has 2 charges, so the left side is not null and goes through the conversion:
    // 2 * 10 = 20. The fallback 0 would show if the left side were taken for null.
    const Value coalesce = Binary("Coalesce", Parse("me.Gun.Spare.Charges"), Int(0));
    // Get reaches the map held by the value, so the key is added to the node in place even though
    // `coalesce` is const.
    coalesce.Get<ValueMap>().Add("conversion", quoted);
    EXPECT_EQ(Outcome(coalesce), "int: 20");

    const Value created = Node("New", {{"method", Reference("TimeSpan", ".ctor")}, {"arguments", One(Int(0))}});
    EXPECT_EQ(Outcome(Node("MemberInit", {{"new", created}, {"bindings", ValueMap()}})), "TimeSpan: 00:00:00");
    const Value assignment = ValueMap{{"type", "Assignment"}, {"member", "Ticks"}, {"expression", Int(1)}};
    // The refusal comes from binding, which Outcome lets through; a failure in evaluation would
    // have come back as text and thrown nothing.
    EXPECT_THAT([&] { Outcome(Node("MemberInit", {{"new", created}, {"bindings", One(assignment)}})); },
                IsRefusedWith("cannot set 'Ticks'"));
}

TEST(StoredTree, RefusesMalformedTrees) {
    Value deep = Int(1);
    // Each pass wraps the tree so far in one more Negate, which ends 300 levels deep, past what
    // binding accepts.
    for (int level = 0; level < 300; ++level) {
        deep = Node("Negate", {{"expression", deep}});
    }
    const auto call = [](Value arguments) {
        return Node("Call", {{"expression", Name("Math")}, {"method", "Abs"}, {"arguments", arguments}});
    };
    // Each tree is paired with a part of the message it must give. Several sit right at an edge:
    // 256 is one above the largest byte, and arguments that start at key "1" leave a gap at "0".
    const std::pair<Value, const char*> cases[] = {
        {Node("Add", {{"left", Int(1)}}), "'right' of the 'Add' node is missing"},
        {ValueMap{{"left", Int(1)}}, "'expressionType' of the '<null>' node is missing"},
        {Node("Loop", {{"$lineNum", 2}, {"$columnNum", "17"}, {"$tokenLength", 4}}),
         "type 'Loop'. (line 2, column 17)"},
        {call(ValueList{Int(1)}), "'arguments' of the 'Call' node must be an object"},
        {call(ValueMap{{"1", Int(1)}}), "without gaps"},
        {Int("five"), "'five' is no value of type 'int'"},
        {Int({}), "is no value of type 'int'"},
        {Constant("byte", "256"), "is no value of type 'byte'"},
        {Constant("Fighter", 1), "is no value of type 'Fighter'"},
        {deep, "nested too deeply"},
    };
    for (const auto& [tree, message] : cases) {
        EXPECT_THAT([&] { BindSample(tree); }, IsRefusedWith(message));
    }
}

TEST(StoredTree, TheParserWritesTheStoredForm) {
    // Positions read line:column+length. In `checked(1 + 2.50f)` the literal 1 is at column 9 and
    // one character long, so it gets "1:9+1", while 2.50f gets "1:13+5".
    const auto at = [](Value node, const char* position) {
        node.Get<ValueMap>().Add("_pos", position);
        return node;
    };
    // Inside `checked` the plus becomes AddChecked. The float keeps its digits as the text "2.50",
    // without the suffix, so the trailing zero is not lost.
    const Value sum = Binary("AddChecked", at(Int(1), "1:9+1"), at(Constant("System.Single", "2.50"), "1:13+5"));
    const Value expected =
        at(Node("CheckedScope", {{"expression", at(sum, "1:11+1")}, {"_cs", "checked(1 + 2.50f)"}}), "1:1+7");
    EXPECT_EQ(Parse("checked(1 + 2.50f)"), expected);
}

}  // namespace
}  // namespace scorvex::expression::test
