#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scorvex {

/// A version of two to four numbers. A number that is left out is -1, so 1.2 is older than 1.2.0.
struct Version {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Build = -1;
    std::int32_t Revision = -1;

    std::string ToString() const;
    /// The first `fieldCount` numbers; throws `ArgumentException` when the version has fewer.
    std::string ToString(int fieldCount) const;

    /// Throws `ArgumentException` for a wrong count of numbers or a negative one, else what `ParseNumber` throws.
    static Version Parse(std::string_view text);
    static std::optional<Version> TryParse(std::string_view text);

    friend constexpr auto operator<=>(const Version&, const Version&) = default;
};

}  // namespace scorvex

template <>
struct std::hash<scorvex::Version> {
    std::size_t operator()(const scorvex::Version& value) const noexcept {
        std::size_t hash = 0;
        for (const auto number : {value.Major, value.Minor, value.Build, value.Revision}) {
            hash = hash * 65599 + static_cast<std::size_t>(number);
        }
        return hash;
    }
};
