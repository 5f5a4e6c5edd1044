#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enums.h"
#include "base/failures.h"
#include "base/value.h"

// The stored form of a formula: one map per node, which names its kind under "expressionType".

namespace scorvex::expression {

/// Stored trees are downloaded, so everything that walks one stops at this depth.
inline constexpr int MaxDepth = 256;

struct SourcePosition {
    int Line = 1;
    int Column = 1;
    int Length = 0;
};

/// A formula that does not parse or does not bind. The message ends in the position, when that is known.
class ExpressionException : public Exception {
public:
    ExpressionException(std::string_view message, std::optional<SourcePosition> position);

    std::optional<SourcePosition> Position;
};

// clang-format off
enum class NodeKind {
    Constant, PropertyOrField, MemberResolve, Parameter, Call, Invoke, Index, Group, Enclose, CheckedScope,
    UncheckedScope, Lambda, TypeOf, Default, Convert, ConvertChecked, TypeAs, TypeIs, New, NewArrayInit,
    NewArrayBounds, MemberInit, ListInit, Condition, Quote, ArrayLength,
    // One operand.
    Negate, NegateChecked, UnaryPlus, Not, Complement,
    // Two operands.
    Add, AddChecked, Subtract, SubtractChecked, Multiply, MultiplyChecked, Divide, Modulo, Power, LeftShift, RightShift,
    And, Or, ExclusiveOr, AndAlso, OrElse, Equal, NotEqual, LessThan, LessThanOrEqual, GreaterThan, GreaterThanOrEqual,
    Coalesce,
};
SCORVEX_ENUM(NodeKind,
    Constant, PropertyOrField, MemberResolve, Parameter, Call, Invoke, Index, Group, Enclose, CheckedScope,
    UncheckedScope, Lambda, TypeOf, Default, Convert, ConvertChecked, TypeAs, TypeIs, New, NewArrayInit,
    NewArrayBounds, MemberInit, ListInit, Condition, Quote, ArrayLength, Negate, NegateChecked, UnaryPlus, Not,
    Complement, Add, AddChecked, Subtract, SubtractChecked, Multiply, MultiplyChecked, Divide, Modulo, Power, LeftShift,
    RightShift, And, Or, ExclusiveOr, AndAlso, OrElse, Equal, NotEqual, LessThan, LessThanOrEqual, GreaterThan,
    GreaterThanOrEqual, Coalesce)

/// How tightly a form of expression holds its operands, loosest first.
enum class Precedence {
    Lambda, Condition, Coalesce, OrElse, AndAlso, Or, ExclusiveOr, And, Equality, Relation, Shift, Sum, Product, Power,
    Unary, Primary,
};
// clang-format on

struct OperatorSyntax {
    NodeKind Kind;
    std::string_view Symbol;
    Precedence Level;
    /// The kind that stands for it inside `checked(...)`, if it can overflow.
    std::optional<NodeKind> Checked;

    bool IsUnary() const { return Level == Precedence::Unary; }
    bool GroupsToTheRight() const { return Level == Precedence::Coalesce || Level == Precedence::Power; }
};

/// The operator of a kind, checked or not, or null.
const OperatorSyntax* FindOperator(NodeKind kind);
const OperatorSyntax* FindOperator(std::string_view symbol, bool isUnary);

/// A type as a tree names it.
struct TypeReference {
    /// Without namespace and count of generic arguments. "Array", "Nullable", "List" and "Func" take arguments.
    std::string_view Name;
    std::vector<TypeReference> Arguments;
};

struct SyntaxArgument;

/// A view of one map of a stored tree. What is missing or malformed throws `ExpressionException` when it is asked for.
class SyntaxNode {
public:
    explicit SyntaxNode(const Value& tree);

    NodeKind Kind() const;
    /// Whether it is a bare name or a member access.
    bool IsName() const;

    /// The member, or null when it is absent or null.
    const Value* Find(std::string_view key) const;
    /// The member, which may be null.
    const Value& Get(std::string_view key) const;
    std::string_view GetText(std::string_view key) const;
    SyntaxNode Child(std::string_view key) const;
    std::optional<SyntaxNode> FindChild(std::string_view key) const;

    /// The positional arguments in order, then the named ones sorted by name. None when the member is absent.
    std::vector<SyntaxArgument> Arguments(std::string_view key = "arguments") const;
    std::vector<SyntaxArgument> RequiredArguments(std::string_view key = "arguments") const;
    TypeReference Type() const;
    /// The type that the node stands for, when it is no expression but a type reference.
    std::optional<TypeReference> AsTypeReference() const;
    /// The name in a member reference, and the type that it says declares the member.
    std::string_view ReferencedName(std::string_view key) const;
    std::optional<TypeReference> DeclaringType(std::string_view key) const;
    /// The name of a parameter, or of the member that is read.
    std::string_view MemberName() const;
    bool UsesNullPropagation() const;

    std::optional<SourcePosition> Position() const;
    /// The text that the formula was parsed from, or null when the tree does not have it.
    const std::string* SourceText() const;

    [[noreturn]] void Fail(std::string_view message) const;

private:
    SyntaxNode(const ValueMap& members, int depth) : members_(&members), depth_(depth) {}

    SyntaxNode Nested(const Value& value, std::string_view key) const;
    std::vector<std::pair<std::string_view, const Value*>> ArgumentValues(std::string_view key) const;
    TypeReference ReadType(const Value& value) const;
    TypeReference ReadTypeReference() const;
    [[noreturn]] void FailMember(std::string_view key, std::string_view fault) const;

    const ValueMap* members_;
    int depth_ = 0;
};

struct SyntaxArgument {
    std::string_view Name;  // empty for a positional one
    SyntaxNode Node;
};

}  // namespace scorvex::expression
