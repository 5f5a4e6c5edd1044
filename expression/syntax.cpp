/*
 * Reads the maps of a stored tree on demand, with no separate pass that validates them first. A
 * `SyntaxNode` is a pointer to a map plus its depth, and each step to a nested map goes through
 * `Nested`, which checks the shape and the depth limit. Names are handed out as views into the
 * tree, so the tree must outlive the nodes, arguments and type references taken from it. Faults
 * end in `Fail`, which adds the position of the node if it has one. The operator table here links
 * kinds, symbols and precedence in both directions.
 */
#include "expression/syntax.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/text.h"

namespace scorvex::expression {
namespace {

// The symbols `+` and `-` occur twice, once unary and once binary, so a symbol alone does not
// identify an entry.
constexpr OperatorSyntax Operators[] = {
    {NodeKind::Negate, "-", Precedence::Unary, NodeKind::NegateChecked},
    {NodeKind::UnaryPlus, "+", Precedence::Unary},
    {NodeKind::Not, "!", Precedence::Unary},
    {NodeKind::Complement, "~", Precedence::Unary},
    {NodeKind::Power, "**", Precedence::Power},
    {NodeKind::Multiply, "*", Precedence::Product, NodeKind::MultiplyChecked},
    {NodeKind::Divide, "/", Precedence::Product},
    {NodeKind::Modulo, "%", Precedence::Product},
    {NodeKind::Add, "+", Precedence::Sum, NodeKind::AddChecked},
    {NodeKind::Subtract, "-", Precedence::Sum, NodeKind::SubtractChecked},
    {NodeKind::LeftShift, "<<", Precedence::Shift},
    {NodeKind::RightShift, ">>", Precedence::Shift},
    {NodeKind::LessThan, "<", Precedence::Relation},
    {NodeKind::LessThanOrEqual, "<=", Precedence::Relation},
    {NodeKind::GreaterThan, ">", Precedence::Relation},
    {NodeKind::GreaterThanOrEqual, ">=", Precedence::Relation},
    {NodeKind::TypeIs, "is", Precedence::Relation},
    {NodeKind::TypeAs, "as", Precedence::Relation},
    {NodeKind::Equal, "==", Precedence::Equality},
    {NodeKind::NotEqual, "!=", Precedence::Equality},
    {NodeKind::And, "&", Precedence::And},
    {NodeKind::ExclusiveOr, "^", Precedence::ExclusiveOr},
    {NodeKind::Or, "|", Precedence::Or},
    {NodeKind::AndAlso, "&&", Precedence::AndAlso},
    {NodeKind::OrElse, "||", Precedence::OrElse},
    {NodeKind::Coalesce, "??", Precedence::Coalesce},
};

template <class Predicate>
const OperatorSyntax* FindOperatorIf(Predicate matches) {
    const auto* found = std::ranges::find_if(Operators, matches);
    return found == std::end(Operators) ? nullptr : found;
}

std::string WithPosition(std::string_view message, std::optional<SourcePosition> position) {
    return position ? fmt::format("{} (line {}, column {})", message, position->Line, position->Column)
                    : std::string(message);
}

/// "System.Nullable`1" is "Nullable".
std::string_view ShortName(std::string_view name) {
    // The count is cut off first, because what follows it may contain dots of its own. A name
    // without a separator stays whole, as `npos + 1` is 0.
    name = name.substr(0, name.find('`'));
    return name.substr(name.find_last_of(".+") + 1);
}

bool IsPosition(std::string_view key) { return !key.empty() && std::ranges::all_of(key, IsAsciiDigit); }

// Goes through the text, so a number and a text of digits count alike; what does not parse is
// treated as absent.
std::optional<int> ToNumber(const Value* value) {
    return value ? TryParseNumber<std::int32_t>(value->ToString()) : std::nullopt;
}

std::optional<SourcePosition> ToPosition(std::optional<int> line, std::optional<int> column,
                                         std::optional<int> length) {
    // A position is complete or not there at all.
    return line && column && length ? std::optional(SourcePosition{*line, *column, *length}) : std::nullopt;
}

}  // namespace

ExpressionException::ExpressionException(std::string_view message, std::optional<SourcePosition> position)
    : Exception(WithPosition(message, position)), Position(position) {}

const OperatorSyntax* FindOperator(NodeKind kind) {
    // `AddChecked` finds the entry of `Add`. An entry without a checked kind holds an empty
    // optional, which equals no kind.
    return FindOperatorIf([&](const OperatorSyntax& entry) { return entry.Kind == kind || entry.Checked == kind; });
}

const OperatorSyntax* FindOperator(std::string_view symbol, bool isUnary) {
    return FindOperatorIf(
        [&](const OperatorSyntax& entry) { return entry.Symbol == symbol && entry.IsUnary() == isUnary; });
}

// The root has depth 0. Only the pointer to its map is kept, so a temporary must not be passed for
// longer use.
SyntaxNode::SyntaxNode(const Value& tree) : members_(tree.If<ValueMap>()) {
    if (!members_) {
        throw ExpressionException("A stored formula must be an object.", std::nullopt);
    }
}

NodeKind SyntaxNode::Kind() const {
    const std::string_view name = GetText("expressionType");
    // A type reference has the kind `TypeRef`, which is no `NodeKind` and fails here; use
    // `AsTypeReference` where one may occur.
    const EnumMember* kind = DescribeEnum(NodeKind{}).Find(name);
    if (!kind) {
        Fail(fmt::format("Unknown expression type '{}'.", name));
    }
    return static_cast<NodeKind>(kind->Number);
}

bool SyntaxNode::IsName() const {
    const NodeKind kind = Kind();
    return kind == NodeKind::PropertyOrField || kind == NodeKind::MemberResolve || kind == NodeKind::Parameter;
}

const Value* SyntaxNode::Find(std::string_view key) const {
    const Value* value = members_->Find(key);
    return value && !value->IsNull() ? value : nullptr;
}

const Value& SyntaxNode::Get(std::string_view key) const {
    // Looks in the map directly, since `Find` would report a null as missing, and the value of a
    // constant may well be null.
    const Value* value = members_->Find(key);
    if (!value) {
        FailMember(key, "is missing");
    }
    return *value;
}

std::string_view SyntaxNode::GetText(std::string_view key) const {
    const auto* text = Get(key).If<std::string>();
    if (!text) {
        FailMember(key, "must be a text");
    }
    return *text;
}

SyntaxNode SyntaxNode::Child(std::string_view key) const { return Nested(Get(key), key); }

std::optional<SyntaxNode> SyntaxNode::FindChild(std::string_view key) const {
    const Value* value = Find(key);
    return value ? std::optional(Nested(*value, key)) : std::nullopt;
}

SyntaxNode SyntaxNode::Nested(const Value& value, std::string_view key) const {
    const auto* members = value.If<ValueMap>();
    if (!members) {
        FailMember(key, "must be an object");
    }
    // Keeps recursion over a tree bounded. The root is at 0, so a node at depth 256 can still be
    // read, but not its children.
    if (depth_ >= MaxDepth) {
        Fail("The formula is nested too deeply.");
    }
    return {*members, depth_ + 1};
}

std::vector<std::pair<std::string_view, const Value*>> SyntaxNode::ArgumentValues(std::string_view key) const {
    const auto list = FindChild(key);
    if (!list) {
        return {};
    }
    // The order in which a map enumerates depends on the syntax that it was read from, so it must not count.
    std::vector<std::pair<std::string_view, const Value*>> arguments;
    arguments.reserve(list->members_->size());
    // Looks up "0", "1", "2" and so on until one is missing, which gives numeric order whatever
    // order the map has.
    while (const Value* value = list->members_->Find(std::to_string(arguments.size()))) {
        arguments.emplace_back(std::string_view(), value);
    }
    const std::size_t positional = arguments.size();
    for (const auto& [name, value] : *list->members_) {
        // An empty name is left out, as it would pass for a positional argument; like a stray
        // number, it then shows up in the count below.
        if (!name.empty() && !IsPosition(name)) {
            arguments.emplace_back(name, &value);
        }
    }
    // With the keys "0", "1" and "3" the loop stops at 2 and "3" is not taken as a name, so 2 of 3
    // members were collected and the list is refused.
    if (arguments.size() != list->members_->size()) {
        FailMember(key, "must be numbered from 0 without gaps");
    }
    // Sorts the named ones alone: the positional ones all have an empty name, so they would be
    // ordered by address.
    std::sort(arguments.begin() + static_cast<std::ptrdiff_t>(positional), arguments.end());
    return arguments;
}

std::vector<SyntaxArgument> SyntaxNode::Arguments(std::string_view key) const {
    std::vector<SyntaxArgument> arguments;
    for (const auto& [name, value] : ArgumentValues(key)) {
        // Nested from this node, not from the list, so the list's own map does not count as a
        // level of depth.
        arguments.push_back({name, Nested(*value, key)});
    }
    return arguments;
}

std::vector<SyntaxArgument> SyntaxNode::RequiredArguments(std::string_view key) const {
    // A null list counts as missing, but an empty map passes and gives no arguments.
    if (!Find(key)) {
        FailMember(key, "is missing");
    }
    return Arguments(key);
}

TypeReference SyntaxNode::Type() const { return ReadType(Get("type")); }

// A type is either a text or a map with a name and arguments. Both end up in the same shape, so
// callers need not tell them apart.
TypeReference SyntaxNode::ReadType(const Value& value) const {
    if (const auto* text = value.If<std::string>()) {
        const std::string_view name = *text;
        if (name.ends_with("[]")) {
            // "System.Int32[]" becomes `Array` with the one argument `Int32`, just as the map form
            // would spell it.
            return {"Array", {{ShortName(name.substr(0, name.size() - 2))}}};
        }
        return {ShortName(name)};
    }
    // Type arguments come back through here, so the depth limit holds for nested types as well.
    return Nested(value, "type").ReadTypeReference();
}

std::optional<TypeReference> SyntaxNode::AsTypeReference() const {
    return GetText("expressionType") == "TypeRef" ? std::optional(ReadTypeReference()) : std::nullopt;
}

TypeReference SyntaxNode::ReadTypeReference() const {
    TypeReference type{ShortName(GetText("name"))};
    for (const auto& argument : ArgumentValues("arguments")) {
        // Only the order of the arguments matters; a name given to one is ignored.
        type.Arguments.push_back(ReadType(*argument.second));
    }
    return type;
}

std::string_view SyntaxNode::ReferencedName(std::string_view key) const {
    const auto* text = Get(key).If<std::string>();
    // The reference is either the name itself or a map that has it under `name`.
    return text ? std::string_view(*text) : Child(key).GetText("name");
}

std::optional<TypeReference> SyntaxNode::DeclaringType(std::string_view key) const {
    const Value* reference = Find(key);
    // A reference in text form says nothing about the declaring type. One in map form must have a
    // `type`, or this throws.
    return reference && reference->If<ValueMap>() ? std::optional(Child(key).Type()) : std::nullopt;
}

std::string_view SyntaxNode::MemberName() const {
    if (Find("propertyOrFieldName")) {
        return GetText("propertyOrFieldName");
    }
    // A `name` wins over a `member` reference. With neither, `GetText` reports `name` as the
    // missing member.
    return !Find("name") && Find("member") ? ReferencedName("member") : GetText("name");
}

bool SyntaxNode::UsesNullPropagation() const {
    const Value* flag = Find("useNullPropagation");
    if (!flag) {
        return false;
    }
    // Accepts a number, where anything but 0 is true, as well as a truth value or its text. Absent
    // and null have already meant false.
    const auto isSet = flag->IsNumber() ? std::optional(flag->To<double>() != 0) : TryParseBoolean(flag->ToString());
    if (!isSet) {
        FailMember("useNullPropagation", "must be true or false");
    }
    return *isSet;
}

// Gives no position for a malformed one instead of failing: `Fail` calls this, so a failure here
// would call itself again.
std::optional<SourcePosition> SyntaxNode::Position() const {
    const Value* packed = Find("_pos");
    if (!packed) {
        return ToPosition(ToNumber(Find("$lineNum")), ToNumber(Find("$columnNum")), ToNumber(Find("$tokenLength")));
    }
    const auto parts = SplitAny(packed->ToString(), ":+");
    const auto part = [&](std::size_t index) { return TryParseNumber<std::int32_t>(parts[index]); };
    // The count is tested before `part` indexes into the list.
    return parts.size() == 3 ? ToPosition(part(0), part(1), part(2)) : std::nullopt;
}

const std::string* SyntaxNode::SourceText() const {
    for (const auto key : {"_cs", "_src", "$originalExpression"}) {
        if (const Value* text = Find(key)) {
            // The first key that is present decides, even if its value is no text; the later ones
            // are then not tried.
            return text->If<std::string>();
        }
    }
    return nullptr;
}

void SyntaxNode::Fail(std::string_view message) const { throw ExpressionException(message, Position()); }

void SyntaxNode::FailMember(std::string_view key, std::string_view fault) const {
    // Reads the raw member, because `Kind` reports its own faults through here and would recurse
    // without end on a node that lacks its kind.
    const Value* kind = Find("expressionType");
    Fail(fmt::format("The member '{}' of the '{}' node {}.", key, kind ? kind->ToString() : "<null>", fault));
}

}  // namespace scorvex::expression
