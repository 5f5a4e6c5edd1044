/*
 * Cuts formula source into tokens, each with its text and position. Tokenize asks a Lexer for one
 * token after another until the end token. For each, the lexer skips blanks, marks the start, lets
 * the first character choose a reader that moves at_ forward, and then takes everything between
 * the two marks as the token's text. Literals also carry a type name and a value. Bad input throws
 * an ExpressionException at the position of the token read so far.
 */
#include "expression/lexer.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/text.h"

namespace scorvex::expression {
namespace {

// Pairs are tried before single characters, so <= is not split. There is no pair for >>, which
// comes out as two > tokens, just like the end of nested type arguments.
constexpr std::string_view PairedSymbols[] = {"**", "<<", "<=", ">=", "==", "!=", "&&", "||", "??", "?.", "?[", "=>"};
constexpr std::string_view SingleSymbols = "+-*/%<>=!~&|^?:.,()[]{}";

// Setting bit 0x20 folds ASCII capitals onto small letters: 'A' is 0x41 and becomes 0x61. Bytes of
// non-ASCII characters never match.
bool IsWordCharacter(char c) { return c == '_' || IsAsciiDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

template <class T>
std::optional<T> ReadDigits(std::string_view digits, int base) {
    // The whole text must be used up. An empty text, a stray character or a number too large for T
    // all give nothing.
    T number{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(number) : std::nullopt;
}

class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    Token Next() {
        SkipBlanks();
        // Set after the blanks, so that they belong to no token.
        start_ = at_;
        Token token;
        const char first = Peek();
        // The end is judged by position, because Peek also answers '\0' for a real null character
        // in the source. Digits are tested before words, since word characters include digits.
        if (at_ == source_.size()) {
            token.Kind = TokenKind::End;
        } else if (IsAsciiDigit(first) || (first == '.' && IsAsciiDigit(Peek(1)))) {
            token = ReadNumber();
        } else if (IsWordCharacter(first)) {
            token = ReadWord();
        } else if (first == '"' || first == '\'') {
            token = ReadQuoted(first);
        } else {
            token = ReadSymbol();
        }
        // Text and position are filled in here because the readers return fresh tokens without
        // them.
        token.Text = Taken();
        token.Position = Position();
        // Must follow Position(), which reports the column where the token starts. In "ab + 1", ab
        // starts at column 1 and moves the count to 3; the blank makes it 4, where + starts. No
        // token spans a line break, so only SkipBlanks changes the line.
        column_ += token.Position.Length;
        return token;
    }

private:
    static Token Literal(std::string_view typeName, Value value) {
        return {.Kind = TokenKind::Literal, .TypeName = typeName, .Constant = std::move(value)};
    }

    // Answering '\0' past the end lets the readers look ahead without checking the length.
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0'; }
    std::string_view Taken() const { return source_.substr(start_, at_ - start_); }
    SourcePosition Position() const { return {line_, column_, static_cast<int>(Utf16Length(Taken()))}; }
    [[noreturn]] void Fail(std::string_view message) const { throw ExpressionException(message, Position()); }

    template <class Predicate>
    std::string_view TakeWhile(Predicate matches) {
        const std::size_t from = at_;
        while (at_ < source_.size() && matches(source_[at_])) {
            ++at_;
        }
        return source_.substr(from, at_ - from);
    }

    void SkipBlanks() {
        for (const char blank : TakeWhile([](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); })) {
            line_ += blank == '\n';
            // Columns restart at 1 after a line feed; any other blank, a tab included, counts as
            // one column.
            column_ = blank == '\n' ? 1 : column_ + 1;
        }
    }

    Token ReadWord() {
        const std::string_view word = TakeWhile(IsWordCharacter);
        // These words are matched in this exact case; True is an ordinary word.
        if (word == "true" || word == "false") {
            return Literal("System.Boolean", word == "true");
        }
        return word == "null" ? Literal("System.Object", {}) : Token{.Kind = TokenKind::Word};
    }

    Token ReadSymbol() {
        // On the last character this is a single character, which matches no pair.
        const std::string_view pair = source_.substr(at_, 2);
        // In a?.5:1 the question mark starts a conditional and .5 is a number, so ?. is not taken
        // as a pair before a digit.
        const bool startsFraction = pair == "?." && IsAsciiDigit(Peek(2));
        if (std::ranges::find(PairedSymbols, pair) != std::end(PairedSymbols) && !startsFraction) {
            at_ += 2;
        } else if (SingleSymbols.find(Peek()) != std::string_view::npos) {
            ++at_;
        } else {
            // Moves past the whole character, so that the message shows it complete and not just
            // its first byte.
            NextCodePoint(source_, at_);
            Fail(fmt::format("Unexpected character '{}'.", Taken()));
        }
        return {.Kind = TokenKind::Symbol};
    }

    Token ReadNumber() {
        if (Peek() == '0' && (Peek(1) | 0x20) == 'x') {
            at_ += 2;
            // The letters a to f count as digits here, so 0x1F is 31 and has no suffix. A bare 0x
            // leaves no digits and fails in Integer.
            const auto digits = TakeWhile([](char c) { return ReadDigits<int>({&c, 1}, 16).has_value(); });
            return Integer(digits, 16, ToLower(TakeWhile(IsWordCharacter)));
        }
        const std::string_view whole = TakeWhile(IsAsciiDigit);
        // The point belongs to the number only if a digit follows; otherwise it stays for a member
        // access.
        if (Peek() == '.' && IsAsciiDigit(Peek(1))) {
            ++at_;
            TakeWhile(IsAsciiDigit);
        }
        // An exponent needs a digit after its optional sign. In 1e+5 the sign length is 1 and the
        // digit is found two places ahead. In 2e the letter is left over and fails as a suffix.
        const std::size_t signLength = Peek(1) == '+' || Peek(1) == '-' ? 1 : 0;
        if ((Peek() | 0x20) == 'e' && IsAsciiDigit(Peek(1 + signLength))) {
            at_ += 1 + signLength;
            TakeWhile(IsAsciiDigit);
        }
        const std::string_view digits = Taken();
        // Takes every word character that follows, so 12abc is one bad number and not a number
        // followed by a word.
        const std::string suffix = ToLower(TakeWhile(IsWordCharacter));
        if (suffix == "f") {
            return Real<float>("System.Single", digits);
        }
        if (suffix == "m") {
            return Real<double>("System.Decimal", digits);
        }
        // The digits differ from the whole part when a fraction or an exponent was read, so 1e3 is
        // a Double while 1000 is an integer.
        if (suffix == "d" || (suffix.empty() && digits != whole)) {
            return Real<double>("System.Double", digits);
        }
        return Integer(digits, 10, suffix);
    }

    /// The digits stay text, so that no writer or reader on the way can round them.
    template <class T>
    Token Real(std::string_view typeName, std::string_view digits) const {
        // Parsing serves only as a check here; its result is dropped.
        if (!TryParseNumber<T>(digits)) {
            FailNumber();
        }
        return Literal(typeName, digits);
    }

    /// Of the first type that the suffix allows and the value fits.
    Token Integer(std::string_view digits, int base, std::string_view suffix) const {
        const bool isLong = suffix == "l" || suffix == "ul" || suffix == "lu";
        const bool isUnsigned = suffix == "u" || suffix == "ul" || suffix == "lu";
        const auto number = ReadDigits<std::uint64_t>(digits, base);
        if (!number || !(suffix.empty() || isLong || isUnsigned)) {
            FailNumber();
        }
        // Without a suffix, 2147483647 is an Int32, 2147483648 a UInt32 and 4294967296 an Int64;
        // from 9223372036854775808 on it is a UInt64. The u suffix skips the signed types and l
        // skips the 32-bit ones. A minus sign is a separate token and plays no part here.
        if (suffix.empty() && std::in_range<std::int32_t>(*number)) {
            return Literal("System.Int32", static_cast<std::int32_t>(*number));
        }
        if (!isLong && std::in_range<std::uint32_t>(*number)) {
            return Literal("System.UInt32", NumberText(*number));
        }
        const bool isSigned = !isUnsigned && std::in_range<std::int64_t>(*number);
        return Literal(isSigned ? "System.Int64" : "System.UInt64", NumberText(*number));
    }

    [[noreturn]] void FailNumber() const { Fail(fmt::format("'{}' is not a valid number.", Taken())); }

    Token ReadQuoted(char quote) {
        std::u16string text;
        for (++at_;;) {
            text += ToUtf16(TakeWhile([&](char c) { return c != quote && c != '\\' && c != '\n'; }));
            if (Peek() != '\\') {
                break;
            }
            text += ReadEscape();
        }
        // The loop also stops at a line break or the end of the source, and both end up here.
        if (Peek() != quote) {
            Fail("The closing quote is missing.");
        }
        ++at_;
        // Counts UTF-16 units, so '' fails, and so does a character that needs a surrogate pair.
        if (quote == '\'' && text.size() != 1) {
            Fail("Single quotes hold one character; a text takes double quotes.");
        }
        return Literal(quote == '"' ? "System.String" : "System.Char", ToUtf8(text));
    }

    char16_t ReadEscape() {
        constexpr std::string_view letters = "\\\"'nrt0";
        // Matched to the letters by index. The seventh letter, 0, has no written entry: it lands
        // on the null character that ends this literal, so a letter added after it would read past
        // the array.
        constexpr char16_t meanings[] = u"\\\"'\n\r\t";
        if (const auto index = letters.find(Peek(1)); index != std::string_view::npos) {
            at_ += 2;
            return meanings[index];
        }
        // Six characters are the backslash, the u and exactly four hexadecimal digits. The length
        // check keeps a shorter rest from passing as a code.
        const bool hasCode = Peek(1) == 'u' && at_ + 6 <= source_.size();
        const auto code = hasCode ? ReadDigits<std::uint16_t>(source_.substr(at_ + 2, 4), 16) : std::nullopt;
        if (!code) {
            Fail("Unknown escape sequence.");
        }
        at_ += 6;
        return *code;
    }

    std::string_view source_;
    std::size_t start_ = 0;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

// The list always finishes with the end token, so even an empty source gives one token. An error
// throws and no partial list comes back.
std::vector<Token> Tokenize(std::string_view source) {
    Lexer lexer(source);
    std::vector<Token> tokens;
    do {
        tokens.push_back(lexer.Next());
    } while (tokens.back().Kind != TokenKind::End);
    return tokens;
}

}  // namespace scorvex::expression
