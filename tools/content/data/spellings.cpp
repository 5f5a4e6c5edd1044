/*
 * Converts the short texts that designers write into numbers, truth values, times, dates and
 * enumeration values, and finds near matches for misspelled names. A text that does not read ends
 * in a FormatException worded for the designer; it carries no position, so that is left to the
 * caller. Nothing is kept between calls.
 */
#include "tools/content/data/spellings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/number_text.h"
#include "base/text.h"

namespace scorvex::content {
namespace {

[[noreturn]] void Refuse(std::string_view text, std::string_view expected) {
    throw FormatException(fmt::format("'{}' is not {}.", text, expected));
}

// One row of the edit-distance table is enough: row[j] holds the cost of turning the letters of
// `a` read so far into the first j letters of `b`. "HEALT" and "HEALTH" are 1 apart.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char c : a) {
        auto diagonal = row[0]++;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // At this point row[j + 1] still belongs to the previous letter of `a`, while row[j]
            // is already new. The exchange saves the old value as the diagonal of the next column
            // before it is overwritten.
            const auto replaced = std::exchange(diagonal, row[j + 1]) + (c == b[j] ? 0 : 1);
            row[j + 1] = std::min({replaced, row[j] + 1, row[j + 1] + 1});
        }
    }
    return row.back();
}

/// Takes one amount with its unit, such as "1.5h", off the front of `text`.
std::optional<TimeSpan> TakeAmountOfTime(std::string_view& text) {
    // "ms" comes before "m", with which it begins.
    static constexpr std::pair<std::string_view, double> Units[] = {
        {"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}};
    // The unit has to follow the digits directly, so "1 h" is refused, as is a bare "45".
    const auto digits = text.substr(0, text.find_first_not_of("-.0123456789"));
    const auto amount = TryParseNumber<double>(digits);
    for (const auto& [unit, milliseconds] : Units) {
        if (amount && text.substr(digits.size()).starts_with(unit)) {
            text = TrimView(text.substr(digits.size() + unit.size()));
            return TimeSpan::FromMilliseconds(*amount * milliseconds);
        }
    }
    return std::nullopt;
}

std::int64_t ReadMember(std::string_view name, const EnumInfo& enumeration) {
    if (const auto* member = enumeration.Find(name)) return member->Number;
    // A bare number passes as it stands, whether or not a member has it.
    if (const auto number = TryParseNumber<std::int64_t>(name)) return *number;
    throw FormatException(fmt::format("'{}' is no {}. Choose from: {}.", name, enumeration.Name(),
                                      Join(", ", enumeration.Members, &EnumMember::Name)));
}

}  // namespace

std::int64_t ReadInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    const auto number = TryParseNumber<std::int64_t>(text);
    if (!number) Refuse(text, "a whole number");
    // Both limits are allowed values themselves.
    if (*number < min || *number > max) Refuse(text, fmt::format("between {} and {}", min, max));
    return *number;
}

float ReadNumber(std::string_view text) {
    // To the parser a comma groups thousands, so "1,5" would pass as 15.
    const auto number = Contains(text, ",") ? std::nullopt : TryParseNumber<float>(text);
    if (!number || !std::isfinite(*number)) Refuse(text, "a number");
    return *number;
}

bool ReadTruth(std::string_view text) {
    const auto truth = TryParseBoolean(text);
    if (!truth) Refuse(text, "true or false");
    return *truth;
}

TimeSpan ReadTime(std::string_view text) {
    if (text == "0") return TimeSpan::Zero;
    if (Contains(text, ":")) {
        if (const auto time = TimeSpan::TryParse(text)) return *time;
    }
    TimeSpan total;
    auto rest = text;
    // The body runs at least once, so an empty text is refused instead of reading as zero. "1h
    // 30m" first gives 3,600,000 ms and leaves "30m", which adds 1,800,000 for a total of
    // 5,400,000.
    do {
        const auto amount = TakeAmountOfTime(rest);
        if (!amount) Refuse(text, "a time such as 45s, 1h 30m, 2d or 18:30");
        total += *amount;
    } while (!rest.empty());
    return total;
}

DateTime ReadDate(std::string_view text) {
    const auto date = DateTime::TryParse(text);
    if (!date) Refuse(text, "a date such as 2026-03-01 or 2026-03-01 18:00");
    return date->WithKind(DateTimeKind::Utc);
}

std::int64_t ReadEnumeration(const SourceNode& node, const EnumInfo& enumeration) {
    std::int64_t flags = 0;
    if (node.IsList()) {
        if (!enumeration.IsFlags) throw FormatException(fmt::format("Only one {} can be chosen.", enumeration.Name()));
        // Members with the numbers 1 and 4 combine to 5, and an empty list gives 0. Elements are
        // not split, so "A|B" works only as a single value.
        for (const auto& element : node.Children) flags |= ReadMember(ScalarOf(element), enumeration);
        return flags;
    }
    if (!enumeration.IsFlags) return ReadMember(ScalarOf(node), enumeration);
    for (const auto& name : SplitAny(ScalarOf(node), "|,")) flags |= ReadMember(TrimView(name), enumeration);
    return flags;
}

const std::string& ScalarOf(const SourceNode& node) {
    if (node.IsScalar()) return node.Text;
    throw FormatException(
        "A single value belongs here. Put quotes around a text that has ': ' or begins with a bracket.");
}

std::string Suggest(std::string_view name, const std::vector<std::string>& names) {
    const auto folded = ToUpper(name);
    const std::string* closest = nullptr;
    // The limit grows with the length of the name: up to 3 letters only a difference in case is
    // forgiven, 4 to 7 allow one edit, and 8 or more allow two. On a tie the earlier candidate
    // stays, since a later one has to be strictly closer.
    auto shortest = std::min<std::size_t>(name.size() / 4, 2) + 1;
    for (const auto& candidate : names) {
        if (const auto distance = EditDistance(folded, ToUpper(candidate)); distance < shortest) {
            shortest = distance;
            closest = &candidate;
        }
    }
    return closest ? fmt::format(" Did you mean '{}'?", *closest) : "";
}

}  // namespace scorvex::content
