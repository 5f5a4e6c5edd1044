#include "base/enums.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {

std::string_view EnumInfo::Name() const { return QualifiedName.substr(QualifiedName.rfind(':') + 1); }

const EnumMember* EnumInfo::Find(std::int64_t number) const {
    const auto found = std::ranges::find(Members, number, &EnumMember::Number);
    return found == Members.end() ? nullptr : &*found;
}

const EnumMember* EnumInfo::Find(std::string_view name, LetterCase letterCase) const {
    const auto found = std::ranges::find_if(Members, [&](const EnumMember& member) {
        return letterCase == LetterCase::Exact ? member.Name == name : EqualsIgnoreCase(member.Name, name);
    });
    return found == Members.end() ? nullptr : &*found;
}

std::string EnumInfo::ToString(std::int64_t number) const {
    if (const auto* member = Find(number)) return std::string(member->Name);
    if (!IsFlags || number == 0) return std::to_string(number);

    // Largest first, so that a member that stands for several bits is preferred to its parts.
    const auto bitsOf = [](const EnumMember& member) { return static_cast<std::uint64_t>(member.Number); };
    std::vector<EnumMember> descending(Members.begin(), Members.end());
    std::ranges::stable_sort(descending, std::greater(), bitsOf);

    std::vector<std::string_view> names;
    auto left = static_cast<std::uint64_t>(number);
    for (const auto& member : descending) {
        if (const auto bits = bitsOf(member); bits != 0 && (left & bits) == bits) {
            left &= ~bits;
            names.insert(names.begin(), member.Name);
        }
    }
    return left == 0 ? Join(", ", names) : std::to_string(number);
}

std::optional<std::int64_t> EnumInfo::TryParse(std::string_view text, LetterCase letterCase) const {
    if (const auto number = TryParseNumber<std::int64_t>(text)) return number;

    std::int64_t number = 0;
    for (const auto& name : Split(text, ',')) {
        const auto* member = Find(TrimView(name), letterCase);
        if (!member) return std::nullopt;
        number |= member->Number;
    }
    return number;
}

std::int64_t EnumInfo::Parse(std::string_view text, LetterCase letterCase) const {
    if (const auto number = TryParse(text, letterCase)) return *number;
    throw ArgumentException(fmt::format("Requested value '{}' was not found in {}.", text, Name()));
}

}  // namespace scorvex
