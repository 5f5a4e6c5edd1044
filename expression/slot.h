#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace scorvex::expression {

/// One value while a formula runs. It carries no type, since the binder has fixed the type of every operand,
/// and it owns nothing, so that it travels in two registers.
class Slot {
public:
    /// The absent value: a null object, a null text or an empty optional.
    constexpr Slot() = default;

    /// Truth values, characters, enumerations and all integers, widened to 64 bits by their own signedness.
    static constexpr Slot OfInteger(std::int64_t value) { return {static_cast<std::uint64_t>(value), 1}; }
    static constexpr Slot OfBool(bool value) { return OfInteger(value ? 1 : 0); }
    static constexpr Slot OfFloat(float value) { return {std::bit_cast<std::uint32_t>(value), 1}; }
    static constexpr Slot OfDouble(double value) { return {std::bit_cast<std::uint64_t>(value), 1}; }
    static Slot OfObject(const void* object) { return {std::bit_cast<std::uintptr_t>(object), object ? 1U : 0U}; }
    static Slot OfText(std::string_view text) { return {std::bit_cast<std::uintptr_t>(text.data()), text.size() + 1}; }

    constexpr bool IsNull() const { return extent_ == 0; }
    constexpr std::int64_t Integer() const { return static_cast<std::int64_t>(bits_); }
    constexpr bool Bool() const { return bits_ != 0; }
    constexpr float Float() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits_)); }
    constexpr double Double() const { return std::bit_cast<double>(bits_); }
    const void* Object() const { return std::bit_cast<const void*>(bits_); }
    /// A null text reads as empty.
    std::string_view Text() const {
        return IsNull() ? std::string_view() : std::string_view(std::bit_cast<const char*>(bits_), extent_ - 1);
    }

private:
    constexpr Slot(std::uint64_t bits, std::uint64_t extent) : bits_(bits), extent_(extent) {}

    std::uint64_t bits_ = 0;
    std::uint64_t extent_ = 0;  // 0 when absent; the length plus one for a text; otherwise 1
};

}  // namespace scorvex::expression
