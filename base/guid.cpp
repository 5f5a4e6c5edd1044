#include "base/guid.h"

#include <algorithm>

#include <openssl/rand.h>

#include "base/encoding.h"
#include "base/failures.h"
#include "base/text.h"

namespace scorvex {
namespace {

constexpr std::array<std::size_t, 4> HyphenPositions{8, 13, 18, 23};
constexpr std::size_t DigitCount = 32;

std::array<std::uint8_t, 16> SwapLeadingGroups(std::array<std::uint8_t, 16> bytes) {
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::swap(bytes[4], bytes[5]);
    std::swap(bytes[6], bytes[7]);
    return bytes;
}

}  // namespace

Guid Guid::NewGuid() {
    Guid guid;
    if (RAND_bytes(guid.Bytes.data(), static_cast<int>(guid.Bytes.size())) != 1) {
        throw InvalidOperationException("The system has no source of random numbers.");
    }
    guid.Bytes[6] = (guid.Bytes[6] & 0x0F) | 0x40;  // version
    guid.Bytes[8] = (guid.Bytes[8] & 0x3F) | 0x80;  // variant
    return guid;
}

std::array<std::uint8_t, 16> Guid::ToByteArray() const { return SwapLeadingGroups(Bytes); }

Guid Guid::FromByteArray(const std::array<std::uint8_t, 16>& bytes) { return {SwapLeadingGroups(bytes)}; }

std::string Guid::ToString() const {
    auto text = HexConvert::ToHex(Bytes);
    for (const auto position : HyphenPositions) {
        text.insert(position, 1, '-');
    }
    return text;
}

std::string Guid::ToString(std::string_view format) const {
    const auto form = ToUpper(format);
    if (form.empty() || form == "D") {
        return ToString();
    }
    if (form == "N") {
        return HexConvert::ToHex(Bytes);
    }
    if (form == "B" || form == "P") {
        return form == "B" ? '{' + ToString() + '}' : '(' + ToString() + ')';
    }
    throw FormatException("'" + std::string(format) + "' is not a format of identifiers.");
}

Guid Guid::Parse(std::string_view text) {
    if (const auto guid = TryParse(text)) {
        return *guid;
    }
    throw FormatException("An identifier has 32 hexadecimal digits, in groups of 8-4-4-4-12.");
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    auto digits = Trim(text);
    if ((digits.starts_with('{') && digits.ends_with('}')) || (digits.starts_with('(') && digits.ends_with(')'))) {
        digits = digits.substr(1, digits.size() - 2);
    }
    if (digits.size() == DigitCount + HyphenPositions.size() &&
        std::ranges::all_of(HyphenPositions, [&](std::size_t position) { return digits[position] == '-'; })) {
        std::erase(digits, '-');
    }
    if (digits.size() != DigitCount || !std::ranges::all_of(digits, HexConvert::IsHexDigit)) {
        return std::nullopt;
    }
    Guid guid;
    std::ranges::copy(HexConvert::ToBuffer(digits), guid.Bytes.begin());
    return guid;
}

}  // namespace scorvex
