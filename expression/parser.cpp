/*
 * Turns the text of a formula into a tree of nested maps by recursive descent over a list of
 * tokens. Control runs from the loosest syntax to the tightest: lambdas and conditionals, then
 * binary operators by precedence, then prefix operators and casts, then member access, calls and
 * indexing, then single values. The methods share one cursor, which moves forward except when an
 * attempt at a cast is given up. A shared flag makes operators inside a checked scope take their
 * checked kinds. Syntax errors leave as exceptions that carry the position of the current token.
 */
#include "expression/parser.h"

#include <algorithm>

#include <fmt/format.h>

#include "expression/lexer.h"

namespace scorvex::expression {
namespace {

/// Leaves room below `MaxDepth` for the document that the tree is stored in.
constexpr int MaxParsedDepth = MaxDepth - 56;

/// After these in parentheses, a sign starts the operand of a cast; after any other name it is an operator.
constexpr std::string_view NumberTypeWords[] = {"sbyte", "byte",  "short", "ushort", "int",     "uint",
                                                "long",  "ulong", "float", "double", "decimal", "char"};

/// A stored value, with the count of maps on the longest way down through it.
struct Tree {
    // Implicit on purpose of use: a plain `Value` can stand directly in a list of members and
    // counts as height 0, since it adds no map.
    Tree(Value stored = {}, int height = 0) : Stored(std::move(stored)), Height(height) {}

    Value Stored;
    // Kept alongside the value so that the depth test in `Object` needs no walk through the tree.
    // A lone name is 1, and `a.b` is 2.
    int Height;
};

// Reads one source, once. The tokens hold views of the text, so the source must outlive the
// parser.
class Parser {
public:
    explicit Parser(std::string_view source) : tokens_(Tokenize(source)) {}

    Value ParseAll() {
        Tree tree = ParseExpression();
        // A complete expression may be followed by leftovers: in `a b` parsing stops before `b`,
        // which is reported here.
        if (Peek().Kind != TokenKind::End) {
            FailExpected("an operator");
        }
        return std::move(tree.Stored);
    }

private:
    using Members = std::vector<std::pair<std::string, Tree>>;

    /// Counts the nesting of the parser's own calls.
    class Descent {
    public:
        // Protects the call stack. A pair of parentheses costs two levels, one in
        // `ParseExpression` and one in `ParseBinary`, and each prefix operator or cast costs one
        // more.
        explicit Descent(Parser& parser) : parser_(parser) { parser_.CheckDepth(++parser_.depth_); }
        ~Descent() { --parser_.depth_; }

    private:
        Parser& parser_;
    };

    // Tokens.

    const Token& Peek(std::size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
    // Looking beyond the last token is fine, because `Peek` then stays on the closing `End`.
    bool IsAt(std::string_view text, std::size_t ahead = 0) const { return Peek(ahead).Text == text; }
    bool IsAtWord(std::size_t ahead = 0) const { return Peek(ahead).Kind == TokenKind::Word; }

    // The cursor moves only on a match, so alternatives can be tried one after another.
    bool Accept(std::string_view text) {
        const bool isThere = IsAt(text);
        at_ += isThere ? 1 : 0;
        return isThere;
    }

    void Expect(std::string_view text) {
        if (!Accept(text)) {
            FailExpected(fmt::format("'{}'", text));
        }
    }

    const Token& ExpectWord() {
        if (!IsAtWord()) {
            FailExpected("a name");
        }
        // The reference stays valid while parsing goes on, because `tokens_` is not changed after
        // construction.
        return tokens_[at_++];
    }

    // Reports the token at the cursor, so call it before moving past the offending one.
    [[noreturn]] void FailExpected(std::string_view what) const {
        const std::string found = Peek().Kind == TokenKind::End ? "the end" : fmt::format("'{}'", Peek().Text);
        throw ExpressionException(fmt::format("Expected {} but found {}.", what, found), Peek().Position);
    }

    void CheckDepth(int depth) const {
        if (depth > MaxParsedDepth) {
            throw ExpressionException("The formula is nested too deeply.", Peek().Position);
        }
    }

    // Building the tree.

    Tree Object(Members members) const {
        ValueMap map;
        int height = 0;
        for (auto& [key, member] : members) {
            height = std::max(height, member.Height);
            // Positional keys are distinct numbers, so a clash comes from names, as in `f(a: 1, a:
            // 2)`.
            if (!map.TryAdd(key, std::move(member.Stored))) {
                throw ExpressionException(fmt::format("The argument '{}' is given twice.", key), Peek().Position);
            }
        }
        // Counting calls is not enough: `a.b.c` is built in a loop without deeper recursion, yet
        // each step wraps the tree in another map, giving heights 1, 2 and 3.
        CheckDepth(height + 1);
        return {std::move(map), height + 1};
    }

    Tree Node(NodeKind kind, const Token& token, Members members) const {
        const auto [line, column, length] = token.Position;
        members.emplace(members.begin(), "expressionType", Value(EnumName(kind)));
        members.emplace_back("_pos", Value(fmt::format("{}:{}+{}", line, column, length)));
        return Object(std::move(members));
    }

    Tree GenericType(std::string_view name, Members arguments) const {
        return Object(
            {{"expressionType", Value("TypeRef")}, {"name", Value(name)}, {"arguments", Object(std::move(arguments))}});
    }

    Tree Name(const Token& word) const { return Node(NodeKind::PropertyOrField, word, {{"name", Value(word.Text)}}); }

    // The key is the item's index, which holds only while everything already in the list was
    // appended this way.
    static void Append(Members& list, Tree item) { list.emplace_back(std::to_string(list.size()), std::move(item)); }

    /// Items with commas between them, up to and with `closer`.
    template <class ParseItem>
    Tree ParseList(std::string_view closer, ParseItem parseItem) {
        Members items;
        // An empty list is accepted, but a comma must be followed by another item, so `(a, )`
        // fails in `parseItem`.
        if (!Accept(closer)) {
            do {
                parseItem(items);
            } while (Accept(","));
            Expect(closer);
        }
        return Object(std::move(items));
    }

    Tree ParseArguments(std::string_view closer) {
        bool hasNames = false;
        return ParseList(closer, [&](Members& arguments) {
            // A word counts as an argument's name only with a colon right behind it, so `f(a ? b :
            // c)` still starts an expression at `a`.
            if (IsAtWord() && IsAt(":", 1)) {
                const std::string name(ExpectWord().Text);
                Expect(":");
                arguments.emplace_back(name, ParseExpression());
                hasNames = true;
            } else if (hasNames) {
                // Positional arguments must come first, which keeps their keys equal to their
                // positions: `f(1, b: 2)` gives the keys `0` and `b`.
                FailExpected("a named argument");
            } else {
                Append(arguments, ParseExpression());
            }
        });
    }

    // Types.

    /// Nothing when the tokens are no type; the caller then goes back or fails.
    std::optional<Tree> TryParseType(bool mayBeOptional) {
        // On failure the cursor stays where the attempt ended. `TryParseCast` puts it back, while
        // `ParseType` uses it to name the unexpected token.
        const Descent descent(*this);
        if (!IsAtWord()) {
            return std::nullopt;
        }
        std::string name(ExpectWord().Text);
        // The dot is taken only after a word has been seen behind it, so `ExpectWord` cannot fail
        // here.
        while (IsAtWord(1) && Accept(".")) {
            name.append(".").append(ExpectWord().Text);
        }
        Tree type(name);
        if (Accept("<")) {
            Members arguments;
            do {
                auto argument = TryParseType(true);
                if (!argument) {
                    return std::nullopt;
                }
                Append(arguments, std::move(*argument));
            } while (Accept(","));
            // One `>` closes one list, so the two tokens at the end of `A<B<int>>` close the inner
            // and then the outer.
            if (!Accept(">")) {
                return std::nullopt;
            }
            type = GenericType(name, std::move(arguments));
        }
        // After `is` and `as` the mark is left alone, so that `x is int ? a : b` reads as a
        // conditional.
        if (mayBeOptional && Accept("?")) {
            type = GenericType("System.Nullable", {{"0", type}});
        }
        // A pair of brackets before `{` is left for `ParseNew`. In `new int[][] {` the first pair
        // makes the element type `int[]`, and the second announces the items.
        for (; IsAt("[") && IsAt("]", 1) && !IsAt("{", 2); at_ += 2) {
            type = GenericType("System.Array", {{"0", type}});
        }
        return type;
    }

    Tree ParseType(bool mayBeOptional = true) {
        auto type = TryParseType(mayBeOptional);
        if (!type) {
            FailExpected("a type");
        }
        return std::move(*type);
    }

    // Expressions, loosest first.

    Tree ParseExpression() {
        const Descent descent(*this);
        // Must come before the operators, which would take `(x, y)` for a parenthesized expression
        // and fail at the comma.
        if (IsAtLambda()) {
            return ParseLambda();
        }
        Tree test = ParseBinary(Precedence::Coalesce);
        const Token& mark = Peek();
        if (!Accept("?")) {
            return test;
        }
        Tree ifTrue = ParseExpression();
        Expect(":");
        // The last branch takes a whole expression, so `a ? b : c ? d : e` groups as `a ? b : (c ?
        // d : e)`.
        return Node(NodeKind::Condition, mark, {{"test", test}, {"ifTrue", ifTrue}, {"ifFalse", ParseExpression()}});
    }

    // Only looks ahead and leaves the cursor alone. The scan is loose about commas: `(a b) =>`
    // passes, and `ParseLambda` then reports the missing one.
    bool IsAtLambda() const {
        if (!IsAt("(")) {
            return IsAtWord() && IsAt("=>", 1);
        }
        std::size_t ahead = 1;
        while (IsAtWord(ahead) || IsAt(",", ahead)) {
            ++ahead;
        }
        return IsAt(")", ahead) && IsAt("=>", ahead + 1);
    }

    Tree ParseLambda() {
        // A bare `x =>` gives the same one-item map as `(x) =>`, so both forms produce one shape
        // of tree.
        const Tree parameters = Accept("(") ? ParseList(")", [&](Members& names) { Append(names, Name(ExpectWord())); })
                                            : Object({{"0", Name(ExpectWord())}});
        const Token& arrow = Peek();
        Expect("=>");
        return Node(NodeKind::Lambda, arrow, {{"arguments", parameters}, {"expression", ParseExpression()}});
    }

    // The two tokens must touch in the source: `a >> b` is a shift, but `a > > b` is not.
    bool IsAtRightShift() const { return IsAt(">") && IsAt(">", 1) && Peek().Text.end() == Peek(1).Text.begin(); }

    // Operators without a checked kind keep their usual one, even in a checked scope.
    NodeKind KindOf(const OperatorSyntax& syntax) const {
        return isChecked_ ? syntax.Checked.value_or(syntax.Kind) : syntax.Kind;
    }

    // Takes operators at level `loosest` or tighter and leaves a looser one to the caller, which
    // is still in its own loop.
    Tree ParseBinary(Precedence loosest) {
        const Descent descent(*this);
        Tree left = ParseUnary();
        for (;;) {
            const Token& token = Peek();
            const OperatorSyntax* syntax = FindOperator(IsAtRightShift() ? ">>" : token.Text, false);
            if (!syntax || syntax->Level < loosest) {
                return left;
            }
            at_ += syntax->Kind == NodeKind::RightShift ? 2 : 1;
            if (syntax->Kind == NodeKind::TypeIs || syntax->Kind == NodeKind::TypeAs) {
                left = Node(syntax->Kind, token, {{"expression", left}, {"type", ParseType(false)}});
            } else {
                // Starting the right side one level tighter makes `a - b - c` group as `(a - b) -
                // c`: the inner call stops at the second minus. An operator that groups to the
                // right keeps its own level, so the inner call takes the repeat.
                const int level = static_cast<int>(syntax->Level) + (syntax->GroupsToTheRight() ? 0 : 1);
                left = Node(KindOf(*syntax), token, {{"left", left}, {"right", ParseBinary(Precedence{level})}});
            }
        }
    }

    Tree ParseUnary() {
        const Token& token = Peek();
        if (const OperatorSyntax* syntax = FindOperator(token.Text, true)) {
            const Descent descent(*this);
            ++at_;
            return Node(KindOf(*syntax), token, {{"expression", ParseUnary()}});
        }
        // Casts are tried before parentheses, as both open alike. The operand is again a unary
        // one, so `(int)a.b` converts `a.b`, but `(int)a + b` converts only `a`.
        if (auto type = TryParseCast()) {
            const Descent descent(*this);
            const NodeKind kind = isChecked_ ? NodeKind::ConvertChecked : NodeKind::Convert;
            return Node(kind, token, {{"type", *type}, {"expression", ParseUnary()}});
        }
        return ParsePostfix(ParsePrimary());
    }

    std::optional<Tree> TryParseCast() {
        const std::size_t start = at_;
        if (Accept("(")) {
            const bool isNumberType = std::ranges::find(NumberTypeWords, Peek().Text) != std::end(NumberTypeWords);
            auto type = TryParseType(true);
            // What follows decides. `(a) - b` is a subtraction and `(int) - b` a cast, while
            // `(a)(b)` counts as a cast of `b`. Failing any part, the cursor returns to the
            // opening parenthesis.
            if (type && Accept(")") && (IsAtOperand() || (isNumberType && (IsAt("-") || IsAt("+"))))) {
                return type;
            }
        }
        at_ = start;
        return std::nullopt;
    }

    bool IsAtOperand() const {
        // `is` and `as` are words too, so in `(a) as b` the operator lookup keeps `(a)` from being
        // read as a cast.
        return (IsAtWord() && !FindOperator(Peek().Text, false)) || Peek().Kind == TokenKind::Literal || IsAt("(") ||
               IsAt("!") || IsAt("~");
    }

    Tree ParsePostfix(Tree target) {
        for (;;) {
            const Token* token = &Peek();
            // Holds a copy of `target`, which must stay intact in case nothing follows and it is
            // returned as it is.
            Members members{{"expression", target}};
            if (IsAt("?.") || IsAt("?[")) {
                members.emplace_back("useNullPropagation", Value(true));
            }
            NodeKind kind = NodeKind::PropertyOrField;
            if (Accept(".") || Accept("?.")) {
                // A member access or call takes the position of the member's name; indexing and
                // invoking keep that of the bracket.
                token = &ExpectWord();
                members.emplace_back(IsAt("(") ? "method" : "name", Value(token->Text));
                if (Accept("(")) {
                    kind = NodeKind::Call;
                    members.emplace_back("arguments", ParseArguments(")"));
                }
            } else if (Accept("[") || Accept("?[")) {
                kind = NodeKind::Index;
                members.emplace_back("arguments", ParseArguments("]"));
            } else if (Accept("(")) {
                kind = NodeKind::Invoke;
                members.emplace_back("arguments", ParseArguments(")"));
            } else {
                return target;
            }
            target = Node(kind, *token, std::move(members));
        }
    }

    Tree ParsePrimary() {
        const Token& token = Peek();
        if (token.Kind == TokenKind::Literal) {
            ++at_;
            return Node(NodeKind::Constant, token, {{"type", Value(token.TypeName)}, {"value", token.Constant}});
        }
        if (IsAt("(")) {
            return Node(NodeKind::Group, token, {{"expression", ParseParenthesized()}});
        }
        if (Accept("checked") || Accept("unchecked")) {
            // Set before the contents are parsed, since `KindOf` reads it as each operator is
            // built, and put back afterwards. In `checked(a + unchecked(b * c) + d)` only the
            // multiplication is unchecked.
            const bool outer = std::exchange(isChecked_, token.Text == "checked");
            const NodeKind kind = isChecked_ ? NodeKind::CheckedScope : NodeKind::UncheckedScope;
            Tree scope = Node(kind, token, {{"expression", ParseParenthesized()}});
            isChecked_ = outer;
            return scope;
        }
        if (Accept("typeof") || Accept("default")) {
            Expect("(");
            Tree type = ParseType();
            Expect(")");
            return Node(token.Text == "typeof" ? NodeKind::TypeOf : NodeKind::Default, token, {{"type", type}});
        }
        if (Accept("new")) {
            return ParseNew(token);
        }
        if (!IsAtWord()) {
            FailExpected("a value");
        }
        return Name(ExpectWord());
    }

    Tree ParseParenthesized() {
        Expect("(");
        Tree inner = ParseExpression();
        Expect(")");
        return inner;
    }

    Tree ParseNew(const Token& token) {
        const Tree type = ParseType();
        if (Accept("[")) {
            if (!Accept("]")) {
                // Something between the brackets means sizes, as in `new int[3]`; an empty pair
                // must be followed by the items in braces.
                return Node(NodeKind::NewArrayBounds, token, {{"type", type}, {"arguments", ParseArguments("]")}});
            }
            Expect("{");
            return Node(NodeKind::NewArrayInit, token, {{"type", type}, {"arguments", ParseArguments("}")}});
        }
        Tree arguments = Object({});
        // The parentheses may be left out before an initializer, so `new A { 1 }` has an empty map
        // of arguments.
        if (!IsAt("{")) {
            Expect("(");
            arguments = ParseArguments(")");
        }
        const Tree created = Node(NodeKind::New, token, {{"type", type}, {"arguments", arguments}});
        if (!Accept("{")) {
            return created;
        }
        const Tree initializers = ParseList("}", [&](Members& items) {
            // Each item becomes a call of `Add` with that item as its sole argument.
            Append(items, Object({{"method", Value("Add")}, {"arguments", Object({{"0", ParseExpression()}})}}));
        });
        return Node(NodeKind::ListInit, token, {{"new", created}, {"initializers", initializers}});
    }

    std::vector<Token> tokens_;
    // Index of the next token to read; `Peek` keeps lookups within the list even near its end.
    std::size_t at_ = 0;
    int depth_ = 0;
    bool isChecked_ = false;
};

}  // namespace

Value Parse(std::string_view source) {
    Value tree = Parser(source).ParseAll();
    // The root is a map whatever the formula, since each form of expression ends in `Node`. The
    // source goes there once, as the text that the `_pos` entries refer to.
    tree.Get<ValueMap>().Add("_cs", source);
    return tree;
}

}  // namespace scorvex::expression
