#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scorvex {

/// A 128-bit identifier.
struct Guid {
    static const Guid Empty;

    /// In the order in which the text form shows them.
    std::array<std::uint8_t, 16> Bytes{};

    /// A random (version 4) identifier.
    static Guid NewGuid();

    /// The binary form, in which the first three groups are little-endian.
    std::array<std::uint8_t, 16> ToByteArray() const;
    static Guid FromByteArray(const std::array<std::uint8_t, 16>& bytes);

    /// Lower-case hex in groups of 8-4-4-4-12.
    std::string ToString() const;
    /// "D" is the plain form, "N" has no hyphens, "B" adds braces and "P" parentheses.
    std::string ToString(std::string_view format) const;

    /// Reads any of the four forms. Throws `FormatException`.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

inline constexpr Guid Guid::Empty{};

}  // namespace scorvex

template <>
struct std::hash<scorvex::Guid> {
    std::size_t operator()(const scorvex::Guid& value) const noexcept {
        return std::hash<std::string_view>()({reinterpret_cast<const char*>(value.Bytes.data()), value.Bytes.size()});
    }
};
