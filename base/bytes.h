/*
 * Lets one parameter type take byte buffers and text alike, as a pointer and a length that must
 * not outlive their owner.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace scorvex {

using Bytes = std::vector<std::uint8_t>;

/// Borrowed bytes, whether they are held as bytes or as text.
class ByteView : public std::span<const std::uint8_t> {
public:
    using span::span;
    ByteView(std::span<const std::uint8_t> bytes) : span(bytes) {}

    // A character array is measured as a C string, so the view ends before its first zero byte.
    template <std::convertible_to<std::string_view> Characters>
    ByteView(const Characters& text) : span(Of(text)) {}

    std::string_view AsText() const { return {reinterpret_cast<const char*>(data()), size()}; }
    Bytes ToBytes() const { return {begin(), end()}; }

private:
    static std::span<const std::uint8_t> Of(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace scorvex
