// The text forms of `TimeSpan` and `DateTime`, which share one pattern language.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/date_time.h"
#include "base/failures.h"
#include "base/text.h"
#include "base/time_span.h"

namespace scorvex {
namespace {

constexpr std::size_t FractionDigits = 7;

constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 2> HalfDayNames{"AM", "PM"};

// Patterns.

/// A run of one field letter, such as "yyyy", or else literal text.
struct PatternItem {
    char Field = 0;
    std::size_t Count = 0;
    std::string_view Literal;
};

[[noreturn]] void ThrowBadPattern(std::string_view pattern) {
    throw FormatException(fmt::format("'{}' is not a valid time format.", pattern));
}

std::vector<PatternItem> ReadPattern(std::string_view pattern, std::string_view fields) {
    std::vector<PatternItem> items;
    for (auto rest = pattern; !rest.empty();) {
        const char first = rest.front();
        std::size_t length = 1;
        if (fields.find(first) != std::string_view::npos) {
            length = std::min(rest.find_first_not_of(first), rest.size());
            if ((first == 'f' || first == 'F') && length > FractionDigits) {
                ThrowBadPattern(pattern);
            }
            items.push_back({.Field = first, .Count = length});
        } else if (first == '\'' || first == '"') {
            const auto close = rest.find(first, 1);
            if (close == std::string_view::npos) {
                ThrowBadPattern(pattern);
            }
            items.push_back({.Literal = rest.substr(1, close - 1)});
            length = close + 1;
        } else if (first == '\\') {
            if (rest.size() < 2) {
                ThrowBadPattern(pattern);
            }
            items.push_back({.Literal = rest.substr(1, 1)});
            length = 2;
        } else if (first != '%') {  // '%' only marks a one-letter pattern as a pattern
            items.push_back({.Literal = rest.substr(0, 1)});
        }
        rest.remove_prefix(length);
    }
    return items;
}

std::vector<PatternItem> ReadDatePattern(std::string_view format) {
    static constexpr std::pair<std::string_view, std::string_view> standardForms[] = {
        {"G", "MM/dd/yyyy HH:mm:ss"},
        {"g", "MM/dd/yyyy HH:mm"},
        {"d", "MM/dd/yyyy"},
        {"D", "dddd, dd MMMM yyyy"},
        {"t", "HH:mm"},
        {"T", "HH:mm:ss"},
        {"f", "dddd, dd MMMM yyyy HH:mm"},
        {"F", "dddd, dd MMMM yyyy HH:mm:ss"},
        {"oO", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
        {"s", "yyyy-MM-ddTHH:mm:ss"},
        {"u", "yyyy-MM-dd HH:mm:ssZ"},
        {"rR", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
    };
    if (format.size() > 1) {
        return ReadPattern(format, "yMdHhmsfFtKz");
    }
    for (const auto& [letters, pattern] : standardForms) {
        if (Contains(letters, format)) {  // the empty format is the first
            return ReadDatePattern(pattern);
        }
    }
    ThrowBadPattern(format);
}

// Writing.

void AppendNumber(std::string& text, int number, std::size_t width) { text += fmt::format("{:0{}}", number, width); }

/// 'F' drops trailing zeros, and the point too when nothing is left.
void AppendFraction(std::string& text, std::int64_t ticks, const PatternItem& item) {
    auto digits = fmt::format("{:07}", std::abs(ticks % TimeSpan::TicksPerSecond)).substr(0, item.Count);
    if (item.Field == 'F') {
        digits = TrimEnd(digits, "0");
    }
    if (digits.empty() && text.ends_with('.')) {
        text.pop_back();
    }
    text += digits;
}

/// Three letters of the pattern give the short name.
std::string_view NameOfLength(std::string_view name, std::size_t count) {
    return count == 3 ? name.substr(0, 3) : name;
}

void AppendOffset(std::string& text, DateTime moment, std::size_t count) {
    const auto offset = moment - moment.ToUniversalTime();
    text += offset.Ticks < 0 ? '-' : '+';
    AppendNumber(text, std::abs(offset.Hours()), std::min<std::size_t>(count, 2));
    if (count > 2) {
        text += fmt::format(":{:02}", std::abs(offset.Minutes()));
    }
}

void AppendDateItem(std::string& text, DateTime moment, const PatternItem& item) {
    const auto width = std::min<std::size_t>(item.Count, 2);
    switch (item.Field) {
        case 'y': return AppendNumber(text, item.Count <= 2 ? moment.Year() % 100 : moment.Year(), item.Count);
        case 'M':
            if (item.Count <= 2) {
                return AppendNumber(text, moment.Month(), width);
            }
            text += NameOfLength(MonthNames.at(static_cast<std::size_t>(moment.Month() - 1)), item.Count);
            return;
        case 'd':
            if (item.Count <= 2) {
                return AppendNumber(text, moment.Day(), width);
            }
            text += NameOfLength(DayNames.at(static_cast<std::size_t>(moment.DayOfWeek())), item.Count);
            return;
        case 'H': return AppendNumber(text, moment.Hour(), width);
        case 'h': return AppendNumber(text, (moment.Hour() + 11) % 12 + 1, width);
        case 'm': return AppendNumber(text, moment.Minute(), width);
        case 's': return AppendNumber(text, moment.Second(), width);
        case 'f':
        case 'F': return AppendFraction(text, moment.Ticks, item);
        case 't': text += HalfDayNames[moment.Hour() < 12 ? 0 : 1].substr(0, width); return;
        case 'z': return AppendOffset(text, moment, item.Count);
        case 'K':
            if (moment.Kind == DateTimeKind::Local) {
                return AppendOffset(text, moment, 3);
            }
            text += moment.Kind == DateTimeKind::Utc ? "Z" : "";
            return;
        default: text += item.Literal;
    }
}

/// Without the sign.
std::string SpanInPattern(TimeSpan span, std::string_view pattern) {
    constexpr std::string_view wholeFields = "dhms";
    const std::array components{span.Days(), span.Hours(), span.Minutes(), span.Seconds()};
    std::string text;
    for (const auto& item : ReadPattern(pattern, "dhmsfF")) {
        if (const auto component = wholeFields.find(item.Field); component != std::string_view::npos) {
            AppendNumber(text, std::abs(components[component]), item.Count);
        } else if (item.Field != 0) {
            AppendFraction(text, span.Ticks, item);
        } else {
            text += item.Literal;
        }
    }
    return text;
}

// Reading.

/// Takes pieces off the front of a text. A piece that is required and missing marks the whole reading as failed.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool Succeeded() const { return !failed_ && rest_.empty(); }
    bool AtEnd() const { return rest_.empty(); }
    bool AtDigit() const { return !rest_.empty() && IsAsciiDigit(rest_.front()); }

    bool Accept(std::string_view piece) {
        const bool found = EqualsIgnoreCase(rest_.substr(0, piece.size()), piece);
        rest_.remove_prefix(found ? piece.size() : 0);
        return found;
    }

    void Expect(std::string_view piece) { Require(Accept(piece)); }
    void Require(bool condition) { failed_ = failed_ || !condition; }

    /// A number too large for any field is capped, which leaves it out of every range.
    int Number(std::size_t minDigits = 1, std::size_t maxDigits = std::string_view::npos) {
        int number = 0;
        for (const char digit : Digits(minDigits, maxDigits)) {
            number = std::min(number * 10 + (digit - '0'), 100'000'000);
        }
        return number;
    }

    /// Decimals of a second, as ticks.
    int Fraction(std::size_t minDigits, std::size_t maxDigits) {
        return Scanner(PadRight(Digits(minDigits, maxDigits), FractionDigits, '0')).Number(1, FractionDigits);
    }

    int Name(std::span<const std::string_view> names, std::size_t count) {
        const auto found = std::ranges::find_if(names, [&](auto name) { return Accept(NameOfLength(name, count)); });
        Require(found != names.end());
        return static_cast<int>(found - names.begin());
    }

    /// "Z", "+hh", "+hhmm" or "+hh:mm", if the text goes on with one.
    std::optional<TimeSpan> Zone() {
        if (Accept("Z")) {
            return TimeSpan::Zero;
        }
        const bool isBehind = Accept("-");
        if (!isBehind && !Accept("+")) {
            return std::nullopt;
        }
        const int hours = Number(1, 2);
        const int minutes = Accept(":") || AtDigit() ? Number(2, 2) : 0;
        Require(hours <= 14 && minutes < 60);
        const auto offset = TimeSpan::FromParts(0, hours, minutes, 0);
        return isBehind ? -offset : offset;
    }

private:
    std::string_view Digits(std::size_t minDigits, std::size_t maxDigits) {
        const auto digits = rest_.substr(0, std::min(rest_.find_first_not_of("0123456789"), maxDigits));
        Require(digits.size() >= minDigits);
        rest_.remove_prefix(digits.size());
        return digits;
    }

    std::string_view rest_;
    bool failed_ = false;
};

struct DateFields {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Fraction = 0;
    std::optional<bool> IsAfternoon;
    std::optional<TimeSpan> Zone;

    std::optional<DateTime> ToDateTime() const {
        const int hour = IsAfternoon && Hour <= 12 ? Hour % 12 + (*IsAfternoon ? 12 : 0) : Hour;
        try {
            const auto moment = DateTime::FromParts(Year, Month, Day, hour, Minute, Second).AddTicks(Fraction);
            return Zone ? (moment - *Zone).WithKind(DateTimeKind::Utc) : moment;
        } catch (const ArgumentOutOfRangeException&) {
            return std::nullopt;
        }
    }
};

void ReadDateItem(Scanner& scanner, const PatternItem& item, DateFields& fields) {
    const auto smallNumber = [&] { return scanner.Number(std::min<std::size_t>(item.Count, 2), 2); };
    switch (item.Field) {
        case 'y':
            fields.Year = item.Count <= 2 ? 1950 + (smallNumber() + 50) % 100 : scanner.Number(item.Count, 4);
            break;
        case 'M': fields.Month = item.Count <= 2 ? smallNumber() : scanner.Name(MonthNames, item.Count) + 1; break;
        case 'd':
            if (item.Count <= 2) {
                fields.Day = smallNumber();
            } else {
                scanner.Name(DayNames, item.Count);
            }
            break;
        case 'H':
        case 'h': fields.Hour = smallNumber(); break;
        case 'm': fields.Minute = smallNumber(); break;
        case 's': fields.Second = smallNumber(); break;
        case 'f':
        case 'F': fields.Fraction = scanner.Fraction(item.Field == 'f' ? item.Count : 0, item.Count); break;
        case 't':
            fields.IsAfternoon = scanner.Accept(HalfDayNames[1].substr(0, item.Count));
            scanner.Require(*fields.IsAfternoon || scanner.Accept(HalfDayNames[0].substr(0, item.Count)));
            break;
        case 'K':
        case 'z':
            fields.Zone = scanner.Zone();
            scanner.Require(fields.Zone || item.Field == 'K');
            break;
        default:
            scanner.Expect(item.Literal);
            if (item.Literal == "Z" || item.Literal == "GMT") {
                fields.Zone = TimeSpan::Zero;
            }
    }
}

std::optional<DateTime> TryParseIso8601(std::string_view text) {
    Scanner scanner(text);
    DateFields fields;
    fields.Year = scanner.Number(4, 4);
    scanner.Expect("-");
    fields.Month = scanner.Number(1, 2);
    scanner.Expect("-");
    fields.Day = scanner.Number(1, 2);
    if (scanner.Accept("T") || scanner.Accept(" ")) {
        fields.Hour = scanner.Number(1, 2);
        scanner.Expect(":");
        fields.Minute = scanner.Number(2, 2);
        if (scanner.Accept(":")) {
            fields.Second = scanner.Number(2, 2);
            fields.Fraction = scanner.Accept(".") ? scanner.Fraction(1, std::string_view::npos) : 0;
        }
    }
    fields.Zone = scanner.Zone();
    return scanner.Succeeded() ? fields.ToDateTime() : std::nullopt;
}

DateTime RequireDate(std::optional<DateTime> moment, std::string_view text) {
    if (!moment) {
        throw FormatException(fmt::format("'{}' is not a valid date.", TruncateUtf16(text, 64)));
    }
    return *moment;
}

struct SpanFields {
    int Days = 0;
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    int Fraction = 0;
};

SpanFields ReadSpanFields(Scanner& scanner) {
    SpanFields fields;
    const int first = scanner.Number();
    if (scanner.AtEnd()) {
        return {.Days = first};
    }
    const bool hasDays = scanner.Accept(".");
    fields.Days = hasDays ? first : 0;
    fields.Hours = hasDays ? scanner.Number() : first;
    scanner.Expect(":");
    fields.Minutes = scanner.Number();
    if (scanner.Accept(":")) {
        fields.Seconds = scanner.Number();
        if (!hasDays && scanner.Accept(":")) {
            fields = {fields.Hours, fields.Minutes, fields.Seconds, scanner.Number()};
        }
        fields.Fraction = scanner.Accept(".") ? scanner.Fraction(1, FractionDigits) : 0;
    }
    return fields;
}

}  // namespace

std::string TimeSpan::ToString() const { return ToString("c"); }

std::string TimeSpan::ToString(std::string_view format) const {
    if (format.size() > 1) {
        return SpanInPattern(*this, format);
    }
    std::string pattern;
    if (format.empty() || format == "c") {
        pattern = std::string(Days() != 0 ? "d." : "") + "hh:mm:ss" + (Ticks % TicksPerSecond != 0 ? ".fffffff" : "");
    } else if (format == "g") {
        pattern = std::string(Days() != 0 ? "d:" : "") + "h:mm:ss.FFFFFFF";
    } else if (format == "G") {
        pattern = "d:hh:mm:ss.fffffff";
    } else {
        ThrowBadPattern(format);
    }
    return (Ticks < 0 ? "-" : "") + SpanInPattern(*this, pattern);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    Scanner scanner(TrimView(text));
    const int sign = scanner.Accept("-") ? -1 : 1;
    const auto [days, hours, minutes, seconds, fraction] = ReadSpanFields(scanner);
    if (!scanner.Succeeded()) {
        throw FormatException(fmt::format("'{}' is not a valid duration.", TruncateUtf16(text, 64)));
    }
    if (hours > 23 || minutes > 59 || seconds > 59) {
        throw OverflowException(fmt::format("A part of the duration '{}' is out of range.", TruncateUtf16(text, 64)));
    }
    return FromParts(sign * days, sign * hours, sign * minutes, sign * seconds) + TimeSpan{sign * fraction};
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    std::string text;
    for (const auto& item : ReadDatePattern(format)) {
        AppendDateItem(text, *this, item);
    }
    return text;
}

DateTime DateTime::Parse(std::string_view text) { return RequireDate(TryParse(text), text); }

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    text = TrimView(text);
    auto moment = TryParseIso8601(text);
    for (const auto* format : {"M/d/yyyy H:mm:ss", "M/d/yyyy H:mm:ss zzz", "M/d/yyyy H:mm", "M/d/yyyy", "r"}) {
        moment = moment ? moment : TryParseExact(text, format);
    }
    return moment;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    return RequireDate(TryParseExact(text, format), text);
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
    const auto items = ReadDatePattern(format);
    Scanner scanner(text);
    DateFields fields;
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (item->Literal == "." && item + 1 != items.end() && item[1].Field == 'F') {
            scanner.Accept(".");
        } else {
            ReadDateItem(scanner, *item, fields);
        }
    }
    return scanner.Succeeded() ? fields.ToDateTime() : std::nullopt;
}

}  // namespace scorvex
