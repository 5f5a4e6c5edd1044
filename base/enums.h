#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/for_each.h"

namespace scorvex {

struct EnumMember {
    std::string_view Name;
    std::int64_t Number;
};

enum class LetterCase { Exact, Ignore };

/// The names of an enumeration's members, which are data: stored, sent, logged and used as asset names.
struct EnumInfo {
    std::string_view QualifiedName;
    std::span<const EnumMember> Members;
    bool IsFlags = false;

    std::string_view Name() const;

    /// The first member with that number, or null.
    const EnumMember* Find(std::int64_t number) const;
    const EnumMember* Find(std::string_view name, LetterCase letterCase = LetterCase::Exact) const;

    /// The member's name; for flags, the names in ascending order joined by ", "; failing that, the number.
    std::string ToString(std::int64_t number) const;

    /// Reads a number, a name, or names joined by commas.
    std::optional<std::int64_t> TryParse(std::string_view text, LetterCase letterCase = LetterCase::Exact) const;

    /// Throws `ArgumentException` for an unknown name.
    std::int64_t Parse(std::string_view text, LetterCase letterCase = LetterCase::Exact) const;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { DescribeEnum(value); };

template <NamedEnum E>
std::string EnumName(E value) {
    return DescribeEnum(value).ToString(static_cast<std::int64_t>(value));
}

template <NamedEnum E>
bool IsDefined(E value) {
    return DescribeEnum(value).Find(static_cast<std::int64_t>(value)) != nullptr;
}

template <NamedEnum E>
E ParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact) {
    return static_cast<E>(DescribeEnum(E{}).Parse(text, letterCase));
}

template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact) {
    const auto number = DescribeEnum(E{}).TryParse(text, letterCase);
    return number ? std::optional(static_cast<E>(*number)) : std::nullopt;
}

/// The members in the order in which they were listed.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : DescribeEnum(E{}).Members) values.push_back(static_cast<E>(member.Number));
    return values;
}

/// Whether all bits of `flag` are set.
template <class E>
    requires std::is_enum_v<E>
constexpr bool HasFlag(E value, E flag) {
    return (static_cast<std::uint64_t>(value) & static_cast<std::uint64_t>(flag)) == static_cast<std::uint64_t>(flag);
}

/// Whether any bit of `flags` is set.
template <class E>
    requires std::is_enum_v<E>
constexpr bool HasAnyFlag(E value, E flags) {
    return (static_cast<std::uint64_t>(value) & static_cast<std::uint64_t>(flags)) != 0;
}

}  // namespace scorvex

/// Names the members of an enumeration. Goes after it, in its namespace: SCORVEX_ENUM(TeamId, Neutral, Team1, Team2)
#define SCORVEX_ENUM(E, ...) SCORVEX_ENUM_NAMES(E, false, __VA_ARGS__)

/// The same for a set of flags, which also gets the bit operators.
#define SCORVEX_FLAGS(E, ...)                \
    SCORVEX_ENUM_NAMES(E, true, __VA_ARGS__) \
    SCORVEX_FLAG_OPERATOR(E, |)              \
    SCORVEX_FLAG_OPERATOR(E, &)              \
    SCORVEX_FLAG_OPERATOR(E, ^)              \
    [[maybe_unused]] constexpr E operator~(E value) { return static_cast<E>(~static_cast<std::uint64_t>(value)); }

#define SCORVEX_ENUM_NAMES(E, isFlags, ...)                                                                      \
    [[maybe_unused]] inline const ::scorvex::EnumInfo& DescribeEnum(E) {                                         \
        using Self = E;                                                                                          \
        static constexpr ::scorvex::EnumMember members[] = {SCORVEX_FOR_EACH(SCORVEX_ENUM_MEMBER, __VA_ARGS__)}; \
        static constexpr ::scorvex::EnumInfo info{#E, members, isFlags};                                         \
        return info;                                                                                             \
    }
#define SCORVEX_ENUM_MEMBER(name) \
    ::scorvex::EnumMember { #name, static_cast<std::int64_t>(Self::name) }
#define SCORVEX_FLAG_OPERATOR(E, op)                                                           \
    [[maybe_unused]] constexpr E operator op(E a, E b) {                                       \
        return static_cast<E>(static_cast<std::uint64_t>(a) op static_cast<std::uint64_t>(b)); \
    }                                                                                          \
    [[maybe_unused]] constexpr E& operator op##=(E & a, E b) { return a = a op b; }
