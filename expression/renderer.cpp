/*
 * Walks a stored tree from the root down and writes each node as source text together with its
 * precedence. `RenderNode` picks the form by kind, and `Operand` calls back into it for child
 * nodes and adds parentheses where a child is looser than its place demands. So the code for a
 * form only names the level that a place needs and returns the level of what it made. A malformed
 * tree throws from the `SyntaxNode` accessors along the way.
 */
#include "expression/renderer.h"

#include <fmt/format.h>

#include "base/text.h"
#include "expression/syntax.h"

namespace scorvex::expression {
namespace {

struct BuiltInSyntax {
    std::string_view StoredName;
    std::string_view Word;
    /// What follows the digits of a literal; nothing for a type that has no number literals.
    std::optional<std::string_view> Suffix;
};

// An empty suffix still marks a type with number literals, as for `int`. An entry without any,
// such as `object`, makes `RenderConstant` pass over its number branch.
constexpr BuiltInSyntax BuiltIns[] = {
    {"Int32", "int", ""},     {"UInt32", "uint", "u"},  {"Int64", "long", "L"},      {"UInt64", "ulong", "UL"},
    {"Single", "float", "f"}, {"Double", "double", ""}, {"Decimal", "decimal", "m"}, {"Boolean", "bool"},
    {"String", "string"},     {"Char", "char"},         {"Object", "object"}};

// Matches both spellings, since a tree may say `Int32` while `RenderConstant` passes in the `int`
// that `TypeText` has made of it.
const BuiltInSyntax* FindBuiltIn(std::string_view name) {
    const auto* found = std::ranges::find_if(
        BuiltIns, [&](const BuiltInSyntax& type) { return type.StoredName == name || type.Word == name; });
    return found == std::end(BuiltIns) ? nullptr : found;
}

// `Level` belongs to the outermost form in `Source`. A form that sets none counts as `Primary`,
// which `Operand` never puts in parentheses.
struct Rendered {
    std::string Source;
    Precedence Level = Precedence::Primary;
};

Rendered RenderNode(const SyntaxNode& node);

// Must not be given `Primary`, which has no level above it. The tightest binary operator is at
// `Power`, which gives `Unary`.
Precedence Tighter(Precedence level) { return Precedence{static_cast<int>(level) + 1}; }

/// In parentheses if it holds together less tightly than `level`.
std::string Operand(const SyntaxNode& node, Precedence level = Precedence::Lambda) {
    Rendered rendered = RenderNode(node);
    // A sum is looser than a product, so under `*` it becomes `(a + b) * c`. Equal levels get no
    // parentheses, and with the default level, the loosest, nothing does.
    return rendered.Level < level ? "(" + rendered.Source + ")" : std::move(rendered.Source);
}

// Works from the inside out: an `Array` of `Nullable` of `Int32` gives `int`, then `int?`, then
// `int?[]`.
std::string TypeText(const TypeReference& type) {
    if (type.Arguments.empty()) {
        const BuiltInSyntax* builtIn = FindBuiltIn(type.Name);
        return std::string(builtIn ? builtIn->Word : type.Name);
    }
    const std::string arguments = Join(", ", type.Arguments, TypeText);
    if (type.Name == "Array" || type.Name == "Nullable") {
        return arguments + (type.Name == "Array" ? "[]" : "?");
    }
    return fmt::format("{}<{}>", type.Name, arguments);
}

std::string ArgumentsText(const SyntaxNode& node) {
    return Join(", ", node.Arguments(), [](const SyntaxArgument& argument) {
        return fmt::format("{}{}{}", argument.Name, argument.Name.empty() ? "" : ": ", Operand(argument.Node));
    });
}

std::string Quoted(std::string_view text, char quote) {
    std::string quoted(1, quote);
    for (const char c : text) {
        if (c == quote || c == '\\') {
            quoted += '\\';
        }
        quoted += c >= 0 && c < ' ' ? fmt::format("\\u{:04X}", int{c}) : std::string(1, c);
    }
    return quoted + quote;
}

Rendered RenderConstant(const SyntaxNode& node) {
    const std::string type = TypeText(node.Type());
    const Value& value = node.Get("value");
    const std::string text = value.ToString();
    // Comes before the cases by type, so a null of any type is the bare word.
    if (value.IsNull()) {
        return {"null"};
    }
    if (type == "string" || type == "char") {
        return {Quoted(text, type == "char" ? '\'' : '"')};
    }
    if (type == "bool") {
        return {ToLower(text)};
    }
    if (const BuiltInSyntax* builtIn = FindBuiltIn(type); builtIn && builtIn->Suffix) {
        // A `double` has no suffix of its own, so the text 3 would read back as an `int`; it
        // becomes `3d`, while 2.5 stays as it is.
        const bool looksWhole = type == "double" && text.find_first_not_of("-0123456789") == std::string::npos;
        // The minus sign makes it a unary form, so that a member access on it gives `(-5).Name`.
        return {text + std::string(looksWhole ? "d" : *builtIn->Suffix),
                text.starts_with('-') ? Precedence::Unary : Precedence::Primary};
    }
    // A text that starts with a letter is taken for a member of the type, as in `Color.Red`;
    // anything else becomes a cast, as in `(Color)3`.
    if (!text.empty() && IsLetter(static_cast<unsigned char>(text[0]))) {
        return {type + "." + text};
    }
    return {fmt::format("({}){}", type, text), Precedence::Unary};
}

/// What stands before a member's name, with its dot.
std::string Qualifier(const SyntaxNode& node, std::string_view referenceKey) {
    // The target may be a type reference, which is no expression and would fail in `RenderNode`,
    // so that is asked first.
    if (const auto target = node.FindChild("expression")) {
        const auto type = target->AsTypeReference();
        return (type ? TypeText(*type) : Operand(*target, Precedence::Primary)) +
               (node.UsesNullPropagation() ? "?." : ".");
    }
    // Without a target, only a reference stored as a map can name a type; one stored as a text
    // leaves the member's name bare.
    const auto declaring = node.DeclaringType(referenceKey);
    return declaring ? TypeText(*declaring) + "." : "";
}

std::string RenderNew(const SyntaxNode& node) {
    // The type in the constructor reference wins; the node's own `type` is read, and must exist,
    // only without it.
    const auto declaring = node.DeclaringType("method");
    return fmt::format("new {}({})", TypeText(declaring ? *declaring : node.Type()), ArgumentsText(node));
}

std::string RenderInitializers(const SyntaxNode& node) {
    const auto element = [](const SyntaxArgument& initializer) { return ArgumentsText(initializer.Node); };
    return "{ " + Join(", ", node.Arguments("initializers"), element) + " }";
}

std::string RenderBindings(const SyntaxNode& node) {
    const auto binding = [](const SyntaxArgument& argument) {
        const SyntaxNode& item = argument.Node;
        const std::string_view kind = item.GetText("type");
        // Any kind but the first two is read as nested bindings, which recurse into braces of
        // their own.
        const std::string value = kind == "Assignment"    ? Operand(item.Child("expression"))
                                  : kind == "ListBinding" ? RenderInitializers(item)
                                                          : RenderBindings(item);
        return fmt::format("{} = {}", item.ReferencedName("member"), value);
    };
    return "{ " + Join(", ", node.Arguments("bindings"), binding) + " }";
}

Rendered RenderLambda(const SyntaxNode& node) {
    const auto parameters = node.Arguments();
    const std::string names = Join(", ", parameters, [](const SyntaxArgument& item) { return item.Node.MemberName(); });
    // One parameter stands bare, as in `x => x`; none or several get parentheses, as in `() => 1`.
    return {(parameters.size() == 1 ? names : "(" + names + ")") + " => " + Operand(node.Child("expression")),
            Precedence::Lambda};
}

Rendered RenderOperator(const SyntaxNode& node, const OperatorSyntax& syntax) {
    const Precedence level = syntax.Level;
    if (syntax.IsUnary()) {
        return {std::string(syntax.Symbol) + Operand(node.Child("expression"), level), level};
    }
    if (syntax.Kind == NodeKind::TypeIs || syntax.Kind == NodeKind::TypeAs) {
        return {fmt::format("{} {} {}", Operand(node.Child("expression"), level), syntax.Symbol, TypeText(node.Type())),
                level};
    }
    const std::string left = Operand(node.Child("left"), syntax.GroupsToTheRight() ? Tighter(level) : level);
    const std::string right = Operand(node.Child("right"), syntax.GroupsToTheRight() ? level : Tighter(level));
    return {fmt::format("{} {} {}", left, syntax.Symbol, right), level};
}

Rendered RenderNode(const SyntaxNode& node) {
    const auto inner = [&](Precedence level = Precedence::Lambda) { return Operand(node.Child("expression"), level); };
    const auto type = [&] { return TypeText(node.Type()); };
    switch (const NodeKind kind = node.Kind()) {
        case NodeKind::Constant: return RenderConstant(node);
        case NodeKind::Parameter: return {std::string(node.MemberName())};
        case NodeKind::PropertyOrField:
        case NodeKind::MemberResolve: return {Qualifier(node, "member").append(node.MemberName())};
        case NodeKind::Call:
            return {Qualifier(node, "method").append(node.ReferencedName("method")) + "(" + ArgumentsText(node) + ")"};
        case NodeKind::Invoke: return {inner(Precedence::Primary) + "(" + ArgumentsText(node) + ")"};
        case NodeKind::Index:
            return {inner(Precedence::Primary) + (node.UsesNullPropagation() ? "?[" : "[") + ArgumentsText(node) + "]"};
        // These parentheses are part of the tree. The result is `Primary`, so `Operand` adds no
        // second pair.
        case NodeKind::Group:
        case NodeKind::Enclose: return {"(" + inner() + ")"};
        case NodeKind::CheckedScope: return {"checked(" + inner() + ")"};
        case NodeKind::UncheckedScope: return {"unchecked(" + inner() + ")"};
        // Passes on the level of the inner node too, so the parentheses come out as if the quote
        // were not there.
        case NodeKind::Quote: return RenderNode(node.Child("expression"));
        case NodeKind::Lambda: return RenderLambda(node);
        case NodeKind::TypeOf: return {"typeof(" + type() + ")"};
        case NodeKind::Default: return {"default(" + type() + ")"};
        case NodeKind::Convert:
        case NodeKind::ConvertChecked: return {"(" + type() + ")" + inner(Precedence::Unary), Precedence::Unary};
        case NodeKind::New: return {RenderNew(node)};
        case NodeKind::NewArrayInit: return {"new " + type() + "[] { " + ArgumentsText(node) + " }"};
        case NodeKind::NewArrayBounds: return {"new " + type() + "[" + ArgumentsText(node) + "]"};
        case NodeKind::MemberInit: return {RenderNew(node.Child("new")) + " " + RenderBindings(node)};
        case NodeKind::ListInit: return {RenderNew(node.Child("new")) + " " + RenderInitializers(node)};
        case NodeKind::ArrayLength: return {inner(Precedence::Primary) + ".Length"};
        case NodeKind::Condition:
            // A condition as the test needs parentheses, but as a branch it does not: `a ? b : c ?
            // d : e`.
            return {fmt::format("{} ? {} : {}", Operand(node.Child("test"), Precedence::Coalesce),
                                Operand(node.Child("ifTrue")), Operand(node.Child("ifFalse"))),
                    Precedence::Condition};
        // Relies on each kind without a case above being in the operator table; a new kind needs
        // one or the other, or this dereferences null. Checked kinds print the plain symbol, as
        // `checked(...)` comes from its own node.
        default: return RenderOperator(node, *FindOperator(kind));
    }
}

}  // namespace

std::string Render(const Value& tree) { return Operand(SyntaxNode(tree)); }

}  // namespace scorvex::expression
