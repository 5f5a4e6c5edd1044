/*
 * Writes numbers as text by first turning them into `DecimalDigits`, then laying those digits out
 * by a letter format or a picture. `ReadLetterFormat` decides between the two, and whatever it
 * does not recognise goes to `PictureText`. Binary values are converted once, in `DigitsOf`;
 * rounding, scaling and grouping after that work on decimal digits, so halves are judged in
 * decimal. Hexadecimal is the exception and uses the integer's bits. The layout code relies on
 * `Round` to keep the digits free of trailing zeros and to clear the sign of zero.
 */
#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex {
namespace {

/// A number as decimal digits: 0.Digits x 10^Point. Zero has no digits, and there are never trailing zeros.
struct DecimalDigits {
    // 1250 is "125" with Point 4, and 0.05 is "5" with Point -1.
    std::string Digits;
    int Point = 0;
    bool IsNegative = false;

    bool IsZero() const { return Digits.empty(); }
    int Count() const { return static_cast<int>(Digits.size()); }
    // Positions beyond either end read as '0', so callers can ask for leading and trailing zeros
    // without checking bounds.
    char At(int index) const { return index >= 0 && index < Count() ? Digits[static_cast<std::size_t>(index)] : '0'; }
    std::string SignText() const { return IsNegative ? "-" : ""; }

    std::string Range(int first, int last) const {
        std::string digits;
        for (int index = first; index < last; ++index) {
            digits += At(index);
        }
        return digits;
    }

    // Zero keeps Point 0; moved to 2 by a percent, it would print as "00.00".
    void Scale(int powerOfTen) { Point += IsZero() ? 0 : powerOfTen; }

    /// Keeps `count` digits, a half going away from zero. A number that vanishes loses its sign.
    void Round(int count) {
        // Must be read before the resize drops the deciding digit. A negative `count` reads '0'
        // and so never rounds up.
        const bool roundsUp = At(count) >= '5';
        Digits.resize(static_cast<std::size_t>(std::clamp(count, 0, Count())));
        // Dropping nines carries the increment to the digit before them: 1996 kept to three digits
        // goes from "199" to "1" to "2", with Point still 4. Without a carry the same loop removes
        // trailing zeros.
        while (Digits.ends_with(roundsUp ? '9' : '0')) {
            Digits.pop_back();
        }
        if (!roundsUp) {
            *this = IsZero() ? DecimalDigits() : *this;
        } else if (IsZero()) {
            // Either all kept digits were nines or none were kept, so the carry opens a new place:
            // 996 to two digits becomes "1" with Point 4, which is 1000.
            Digits = "1";
            ++Point;
        } else {
            ++Digits.back();
        }
    }
};

DecimalDigits DigitsOf(detail::AnyInteger value) {
    // Negating the unsigned bits gives the magnitude even of the lowest 64-bit value, which has no
    // positive counterpart.
    DecimalDigits number{.Digits = std::to_string(value.IsNegative ? 0 - value.Bits : value.Bits),
                         .IsNegative = value.IsNegative};
    // Taken before `Round` strips trailing zeros, or 1200 would become 12.
    number.Point = number.Count();
    number.Round(number.Count());
    return number;
}

/// With `significant` digits, or for 0 with the fewest that read back exactly.
template <std::floating_point T>
DecimalDigits DigitsOf(T value, int significant) {
    const auto magnitude = std::abs(value);
    // The longest text has 17 digits, a point and an exponent such as "e-308", 23 characters in
    // all.
    std::array<char, 32> buffer{};
    const auto [end, error] =
        significant == 0
            ? std::to_chars(buffer.begin(), buffer.end(), magnitude, std::chars_format::scientific)
            : std::to_chars(buffer.begin(), buffer.end(), magnitude, std::chars_format::scientific, significant - 1);
    const std::string_view text(buffer.begin(), end);
    const auto exponent = text.find('e');

    // Scientific text has one digit before the point and `DecimalDigits` none, hence the + 1:
    // "2.5e+02" becomes "25" with Point 3.
    DecimalDigits number{std::string(text.substr(0, exponent)), ParseNumber<int>(text.substr(exponent + 1)) + 1,
                         value < 0};
    std::erase(number.Digits, '.');
    number.Round(number.Count());
    return number;
}

// Formats of one letter.

struct LetterFormat {
    char Letter = 'G';  // in upper case
    bool IsLowerCase = false;
    std::optional<int> Precision;
};

/// Nothing when the format is a picture.
std::optional<LetterFormat> ReadLetterFormat(std::string_view format) {
    if (format.empty()) {
        return LetterFormat();
    }
    // Clearing this bit folds lower case to upper; digits and picture symbols then fall outside
    // 'A' to 'Z'.
    const auto letter = static_cast<char>(format.front() & ~0x20);
    const auto precision = format.substr(1);
    if (letter < 'A' || letter > 'Z' || precision.size() > 2 || !std::ranges::all_of(precision, IsAsciiDigit)) {
        return std::nullopt;
    }
    // An absent precision stays empty, so each letter can apply its own default.
    return LetterFormat{letter, letter != format.front(), TryParseNumber<int>(precision)};
}

bool EndsGroup(int digitsToItsRight) { return digitsToItsRight > 0 && digitsToItsRight % 3 == 0; }

std::string FixedText(DecimalDigits number, int decimals, bool isGrouped = false) {
    // `Round` counts from the first significant digit, so the decimals are added to Point. The
    // sign is read only afterwards, so -0.001 at two decimals gives "0.00".
    number.Round(number.Point + decimals);
    auto text = number.SignText();
    // Starts at one place or more, so that 0.5 gets its leading zero.
    for (int place = std::max(number.Point, 1); place > 0; --place) {
        text += number.At(number.Point - place);
        text += isGrouped && EndsGroup(place - 1) ? "," : "";
    }
    return decimals > 0 ? text + '.' + number.Range(number.Point, number.Point + decimals) : text;
}

std::string ExponentText(DecimalDigits number, int decimals, int exponentWidth, bool isLowerCase) {
    // Rounding comes first because a carry can raise the exponent: 9.96 with one decimal becomes
    // 1.0E+001, not 10.0E+000.
    number.Round(decimals + 1);
    const int exponent = number.IsZero() ? 0 : number.Point - 1;
    number.Scale(-exponent);
    return fmt::format("{}{}{:+0{}}", FixedText(number, decimals), isLowerCase ? 'e' : 'E', exponent,
                       exponentWidth + 1);
}

std::string GeneralText(DecimalDigits number, int significant, bool isLowerCase) {
    number.Round(significant);
    // With 7 digits, 1234567 stays fixed and 10000000 becomes "1E+07"; 0.0001 has Point -3 and
    // stays fixed, while 0.00001 becomes "1E-05".
    if (number.Point > significant || number.Point < -3) {
        return ExponentText(number, number.Count() - 1, 2, isLowerCase);
    }
    return FixedText(number, std::max(0, number.Count() - number.Point));
}

std::string LetterText(DecimalDigits number, const LetterFormat& format, int generalDigits) {
    switch (format.Letter) {
        case 'F':
        case 'N': return FixedText(number, format.Precision.value_or(2), format.Letter == 'N');
        case 'P': number.Scale(2); return FixedText(number, format.Precision.value_or(2), true) + " %";
        case 'E': return ExponentText(number, format.Precision.value_or(6), 3, format.IsLowerCase);
        case 'G':
            // An empty optional compares below 0, so "G" and "G0" both use the type's own digit
            // count.
            return GeneralText(number, format.Precision > 0 ? *format.Precision : generalDigits, format.IsLowerCase);
        default: throw FormatException(fmt::format("'{}' is not a format of this kind of number.", format.Letter));
    }
}

// Pictures.

/// One section of a picture such as "+#,##0.0#".
class Picture {
public:
    static std::vector<Picture> ReadSections(std::string_view format) {
        std::vector<Picture> sections(1);
        while (!format.empty()) {
            const char symbol = format.front();
            format.remove_prefix(1);
            if (symbol == ';') {
                sections.emplace_back();
            } else if (symbol == '\\' || symbol == '\'' || symbol == '"') {
                // Escaped and quoted text is consumed here, so a ';' or '0' inside it stays
                // literal. An unclosed quote runs to the end of the format.
                const auto literal = format.substr(0, symbol == '\\' ? 1 : format.find(symbol));
                sections.back().literals_.back() += literal;
                format.remove_prefix(std::min(format.size(), literal.size() + (symbol == '\\' ? 0 : 1)));
            } else {
                sections.back().Append(symbol);
            }
        }
        return sections;
    }

    bool IsEmpty() const { return literals_.size() == 1 && literals_.front().empty(); }

    DecimalDigits Fit(DecimalDigits number) const {
        // Scaling precedes rounding, which must see the final places: 1234567 in "0," becomes
        // 1234.567 and then 1235.
        number.Scale(2 * percentSigns_ - 3 * pendingCommas_);
        number.Round(number.Point + decimalPlaces_);
        return number;
    }

    /// Writes a fitted number without its sign.
    std::string Write(const DecimalDigits& number) const {
        // The iterator takes one literal per place, plus one for the point, in the order `Append`
        // and `AppendPlace` added them; both sides must change together.
        auto literal = literals_.begin();
        auto text = *literal++;
        // Digits for which the picture has no place go to its first.
        const int wholeDigits = literals_.size() > 1 ? std::max(number.Point, forcedWholePlaces_) : 0;
        // 1234 in "0-0" gives "123-4". A place without a digit still writes its literal, so 5 in
        // "#-0" gives "-5".
        for (int place = std::max(wholeDigits, wholePlaces_); place > 0; --place) {
            if (place <= wholeDigits) {
                text += number.At(number.Point - place);
                text += isGrouped_ && EndsGroup(place - 1) ? "," : "";
            }
            text += place <= wholePlaces_ ? *literal++ : "";
        }
        if (hasPoint_) {
            const int decimals = std::max(number.Count() - number.Point, forcedDecimalPlaces_);
            // The point goes when no decimals follow, so 3 in "0.##" is "3".
            text += (decimals > 0 ? "." : "") + *literal++;
            for (int place = 0; place < decimalPlaces_; ++place) {
                text += place < decimals ? std::string(1, number.At(number.Point + place)) : "";
                text += *literal++;
            }
        }
        return text;
    }

private:
    void Append(char symbol) {
        if (symbol == '0' || symbol == '#') {
            AppendPlace(symbol == '0');
        } else if (symbol == ',') {
            pendingCommas_ += wholePlaces_ > 0 && !hasPoint_ ? 1 : 0;
        } else if (symbol != '.') {
            percentSigns_ += symbol == '%' ? 1 : 0;
            literals_.back() += symbol;
        } else if (!hasPoint_) {
            hasPoint_ = true;
            literals_.emplace_back();
        }
    }

    void AppendPlace(bool isForced) {
        literals_.emplace_back();
        if (hasPoint_) {
            ++decimalPlaces_;
            // Forced up to the last '0', so "0.0#0" always shows three decimals.
            forcedDecimalPlaces_ = isForced ? decimalPlaces_ : forcedDecimalPlaces_;
            return;
        }
        ++wholePlaces_;
        // After the first '0' each further whole place is forced, even a '#'.
        forcedWholePlaces_ += isForced || forcedWholePlaces_ > 0 ? 1 : 0;
        isGrouped_ = isGrouped_ || pendingCommas_ > 0;
        pendingCommas_ = 0;
    }

    std::vector<std::string> literals_{1};  // the text before the first place, and after each place and the point
    int wholePlaces_ = 0;
    int forcedWholePlaces_ = 0;
    int decimalPlaces_ = 0;
    int forcedDecimalPlaces_ = 0;
    int percentSigns_ = 0;
    int pendingCommas_ = 0;  // between places a comma groups; after the last whole place it divides by 1000
    bool hasPoint_ = false;
    bool isGrouped_ = false;
};

std::string PictureText(const DecimalDigits& number, std::string_view format) {
    const auto sections = Picture::ReadSections(format);
    const auto sectionOrFirst = [&](std::size_t index) -> const Picture& {
        // Returns a reference into `sections`, which the address comparison below depends on.
        return sections[index < sections.size() && !sections[index].IsEmpty() ? index : 0];
    };
    const auto& section = sectionOrFirst(number.IsNegative ? 1 : 0);
    const auto fitted = section.Fit(number);
    // Tested after fitting, so -0.001 in "0.00;(0.00);zero" prints "zero".
    if (fitted.IsZero()) {
        return sectionOrFirst(2).Write(fitted);
    }
    // A negative section supplies its own marks: -5 is "(5)" in "0;(0)" but "-5" in "0".
    return (&section == &sections.front() ? fitted.SignText() : "") + section.Write(fitted);
}

/// Formats start from the `usualDigits` that the type can vouch for, so 2.675 has its last 5 and rounds up.
template <std::floating_point T>
std::string FloatingText(T value, std::string_view format, int usualDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const auto letter = ReadLetterFormat(format);
    if (!letter) {
        return PictureText(DigitsOf(value, usualDigits), format);
    }
    if (letter->Letter == 'R') {
        const auto number = DigitsOf(value, 0);
        // The limit is never below the digit count, so nothing is rounded away.
        return GeneralText(number, std::max(number.Count(), usualDigits), false);
    }
    // E has one digit before its decimals, so it needs the extra digits one precision earlier than
    // G.
    const bool wantsAllDigits = (letter->Letter == 'G' && letter->Precision > usualDigits) ||
                                (letter->Letter == 'E' && letter->Precision >= usualDigits);
    return LetterText(DigitsOf(value, wantsAllDigits ? std::numeric_limits<T>::max_digits10 : usualDigits), *letter,
                      usualDigits);
}

}  // namespace

std::string NumberText(float value) { return NumberText(value, {}); }
std::string NumberText(double value) { return NumberText(value, {}); }
std::string NumberText(float value, std::string_view format) { return FloatingText(value, format, 7); }
std::string NumberText(double value, std::string_view format) { return FloatingText(value, format, 15); }

std::string BooleanText(bool value) { return value ? "True" : "False"; }

std::string detail::IntegerText(AnyInteger value, std::string_view format) {
    const auto number = DigitsOf(value);
    const auto letter = ReadLetterFormat(format);
    if (!letter) {
        return PictureText(number, format);
    }
    const int width = std::max(letter->Precision.value_or(1), 1);
    if (letter->Letter == 'D') {
        // A start below 0 pads with zeros: 7 in "D3" reads positions -2 to 0 and gives "007".
        // Longer numbers are not cut.
        return number.SignText() + number.Range(std::min(0, number.Point - width), number.Point);
    }
    if (letter->Letter == 'X') {
        // The mask removes sign extension beyond the type's width, so -1 as `int8_t` is "ff"
        // rather than sixteen digits.
        const auto digits = fmt::format("{:0{}x}", value.Bits & (UINT64_MAX >> (64 - 8 * value.Width)), width);
        return letter->IsLowerCase ? digits : ToUpper(digits);
    }
    // 19 + 1 is the length of the largest 64-bit number, so plain G neither rounds an integer nor
    // gives it an exponent.
    return LetterText(number, *letter, std::numeric_limits<std::uint64_t>::digits10 + 1);
}

}  // namespace scorvex
