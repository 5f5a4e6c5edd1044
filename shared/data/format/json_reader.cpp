// A lenient JSON lexer: comments are allowed, commas and colons count as white space, words need no quotes, and
// scalars stay unparsed until someone asks for them.

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "base/text.h"
#include "shared/data/format/syntax_readers.h"
#include "shared/data/format/text_decoding.h"

namespace scorvex {
namespace {

using Kind = JsonValueBox::Kind;

// The digits in the largest Int32, 2147483647, and in the largest Int64. An unsigned number of
// that length may or may not fit, so GetNumberType moves to the next wider kind from there on
// instead of parsing it.
constexpr std::size_t Int32MaxLength = 10;
constexpr std::size_t Int64MaxLength = 19;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ':' || (c >= '\t' && c <= '\r'); }

bool IsBracket(char c) { return c == '{' || c == '}' || c == '[' || c == ']'; }

// One UTF-16 unit takes at most three bytes of UTF-8, so the size test settles longer words
// without counting.
bool IsOneCharacter(std::string_view word) { return word.size() <= 3 && Utf16Length(word) == 1; }

/// The kind that an unquoted lexeme would have as a number. Only signs, points and exponents are judged: words pass,
/// and fail later if a number is asked of them.
std::optional<Kind> GetNumberType(std::string_view lexeme) {
    enum class Section { Integer, Fraction, Exponent } section = Section::Integer;
    const auto isExponent = [](char c) { return c == 'e' || c == 'E'; };

    for (std::size_t i = 0; i < lexeme.size(); ++i) {
        const char c = lexeme[i];
        if (c == '+' || c == '-') {
            if (section == Section::Integer && i != 0) return std::nullopt;
            // An exponent at index 0 is refused below, so i is at least 1 here and i - 1 is in
            // range. "1e-5" passes, "1e5-" does not.
            if (section == Section::Exponent && !isExponent(lexeme[i - 1])) return std::nullopt;
        } else if (c == '.' || isExponent(c)) {
            if (i == 0) return std::nullopt;
            section = std::max(section, c == '.' ? Section::Fraction : Section::Exponent);
        }
    }
    if (section != Section::Integer) return Kind::Double;
    // The sign counts in the length: -999999999 has ten characters and is Int32, while -2147483648
    // has eleven and becomes Int64.
    if (lexeme.starts_with('-')) return lexeme.size() <= Int32MaxLength ? Kind::Int32 : Kind::Int64;
    // Up to nine characters give Int32, ten to eighteen Int64, and nineteen or more UInt64, so
    // 2147483647 comes out as Int64.
    return lexeme.size() < Int32MaxLength ? Kind::Int32 : lexeme.size() < Int64MaxLength ? Kind::Int64 : Kind::UInt64;
}

/// Takes a character code of exactly `digits` digits off the front of `text`.
char16_t TakeCode(std::string_view& text, std::size_t digits, int base) {
    const auto code = text.substr(0, digits);
    std::uint16_t unit = 0;
    const auto parsed = std::from_chars(code.data(), code.data() + code.size(), unit, base);
    // substr shortens the code at the end of the text and from_chars stops at the first bad digit,
    // so both are checked. The largest codes, 999 and FFFF, fit sixteen bits.
    if (code.size() != digits || parsed.ptr != code.data() + digits) {
        throw FormatException(fmt::format("An escape sequence needs {} digits, but has '{}'.", digits, code));
    }
    text.remove_prefix(digits);
    return unit;
}

/// Takes what follows a backslash off the front of `text`; nothing when that character stands for itself.
std::optional<char16_t> TakeEscape(std::string_view& text) {
    if (text.empty()) return u'\\';
    const char c = text.front();
    // Three decimal digits, not octal: \065 is the letter A.
    if (IsAsciiDigit(c)) return TakeCode(text, 3, 10);
    if (c == 'u' || c == 'x') {
        text.remove_prefix(1);
        return TakeCode(text, c == 'u' ? 4 : 2, 16);
    }
    const auto named = std::string_view("bfnrt\\").find(c);
    // The character stays in the text, and Unescape copies it with the next plain run: \/ gives a
    // slash. The backslash has to be among the named ones, or the second of a pair would open
    // another escape.
    if (named == std::string_view::npos) return std::nullopt;
    text.remove_prefix(1);
    return u"\b\f\n\r\t\\"[named];
}

void Unescape(std::string_view lexeme, std::string& text) {
    text.clear();
    char16_t pending = 0;
    while (!lexeme.empty()) {
        const auto plain = lexeme.substr(0, lexeme.find('\\'));
        if (!plain.empty()) {
            // A unit still pending from an escape has to be written before the plain text that
            // follows it.
            text_decoding::Flush(text, pending);
            text += plain;
            lexeme.remove_prefix(plain.size());
            continue;
        }
        lexeme.remove_prefix(1);
        if (const auto unit = TakeEscape(lexeme)) text_decoding::AppendUnit(text, *unit, pending);
    }
    text_decoding::Flush(text, pending);
}

class JsonReader final : public Reader {
public:
    JsonReader(std::string_view bytes, TextEncoding encoding) {
        // The text may be a view into decoded_, so decoded_ must stay untouched for as long as the
        // reader lives.
        const auto text = text_decoding::DecodeDocument(bytes, encoding, decoded_);
        at_ = lineStart_ = text.data();
        end_ = at_ + text.size();
    }

    std::int32_t LineNumber() const override { return line_; }
    std::int32_t ColumnNumber() const override {
        // At the start of a line, reading the word of "12 " leaves the column at 1 + 2 + 1 = 4.
        return static_cast<std::int32_t>(1 + Utf16Length({lineStart_, at_}) + lookaheads_);
    }

private:
    // The lexer keeps no track of nesting, so a member's name comes out as a Value token like any
    // other string; ReadMember accepts that.
    void ReadToken(ReaderNode& node) override {
        SkipBlanks();
        if (at_ == end_) {
            node = {ReaderToken::EndOfStream, {}};
        } else if (*at_ == '"') {
            ReadString(node);
        } else if (IsBracket(*at_)) {
            const char bracket = *at_++;
            node.Box = std::monostate{};
            node.Token = bracket == '{'   ? ReaderToken::BeginObject
                         : bracket == '}' ? ReaderToken::EndOfObject
                         : bracket == '[' ? ReaderToken::BeginArray
                                          : ReaderToken::EndOfArray;
        } else {
            ReadWord(node);
        }
    }

    /// U+0085 and U+00A0 are white space too.
    bool AtWideBlank() const { return *at_ == '\xC2' && (at_[1] == '\x85' || at_[1] == '\xA0'); }

    char Take() {
        const char c = *at_++;
        // CR LF counts as one line, by its line feed.
        if (c == '\n') {
            ++line_;
            lineStart_ = at_;
            lookaheads_ = 0;
        }
        return c;
    }

    void SkipBlanks() {
        while (at_ != end_) {
            if (IsSeparator(*at_)) {
                Take();
            } else if (*at_ == '/') {
                SkipComment();
            } else if (AtWideBlank()) {
                at_ += 2;
            } else {
                return;
            }
        }
    }

    void SkipComment() {
        // A lone slash at the very end of the input is passed over without an error.
        if (++at_ == end_) return;
        std::size_t length = 0;
        NextCodePoint({at_, end_}, length);
        const std::string_view opener(at_, length);
        at_ += length;
        if (opener == "/") {
            // The line break itself is left for SkipBlanks, so that Take counts it.
            at_ = std::find_if(at_, end_, IsLineBreak);
        } else if (opener == "*") {
            for (char previous = 0; at_ != end_;) {
                const char c = Take();
                if (previous == '*' && c == '/') return;
                previous = c;
            }
        } else {
            throw ReaderException::UnknownNotation(*this, fmt::format("/{}", opener));
        }
    }

    void ReadString(ReaderNode& node) {
        const char* const start = at_ + 1;
        const char* at = start;
        bool hasEscapes = false;
        for (; at != end_ && *at != '"' && !IsLineBreak(*at); ++at) {
            if (*at != '\\') continue;
            hasEscapes = true;
            // Passes over the escaped character, so \" does not end the string. A line break is
            // left to the loop condition, which stops the literal there.
            if (at + 1 != end_ && !IsLineBreak(at[1])) ++at;
        }
        at_ = at == end_ ? at : at + 1;
        if (at == end_ || *at != '"') throw ReaderException::UnterminatedStringLiteral(*this);

        node.Token = ReaderToken::Value;
        if (at == start) {
            node.Box = std::string_view();
        } else {
            node.Box = MakeBox({start, at}, hasEscapes, Kind::String);
        }
    }

    void ReadWord(ReaderNode& node) {
        // A slash does not end a word, so a comment after one needs a separator or a bracket in
        // front of it.
        const char* const start = at_;
        while (at_ != end_ && !IsSeparator(*at_) && !IsBracket(*at_) && !AtWideBlank()) ++at_;
        if (at_ != end_) ++lookaheads_;
        const std::string_view word(start, at_);

        if (word.size() == 1 && IsAsciiDigit(word[0])) {
            node = {ReaderToken::Value, std::int32_t{word[0] - '0'}};
        } else if (word == "true" || word == "false") {
            node = {ReaderToken::Value, word == "true"};
        } else if (word == "null") {
            node = {ReaderToken::Null, {}};
        } else if (const auto kind = GetNumberType(word); kind && !IsOneCharacter(word)) {
            node = {ReaderToken::Value, MakeBox(word, word.find('\\') != std::string_view::npos, *kind)};
        } else {
            // Besides misplaced signs, points and exponents, this refuses a lone character that is
            // not a digit: xy passes as a number to be parsed later, x does not.
            throw ReaderException::UnknownNotation(*this, word);
        }
    }

    JsonValueBox MakeBox(std::string_view lexeme, bool hasEscapes, Kind kind) {
        // Both views start at the same address here, which is how ReadMember sees that no copy is
        // needed.
        if (!hasEscapes) return {lexeme, lexeme, kind};
        // The next token with escapes overwrites unescaped_, so a value has to be converted before
        // the reader moves on.
        Unescape(lexeme, unescaped_);
        return {lexeme, unescaped_, kind};
    }

    std::string decoded_;
    std::string unescaped_;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    const char* lineStart_ = nullptr;
    std::int32_t line_ = 1;
    /// The character that ends a word is looked at twice, and the column counts both looks.
    std::size_t lookaheads_ = 0;
};

}  // namespace

std::unique_ptr<Reader> OpenJsonReader(std::string_view bytes, TextEncoding encoding) {
    return std::make_unique<JsonReader>(bytes, encoding);
}

}  // namespace scorvex
