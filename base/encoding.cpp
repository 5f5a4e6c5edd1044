/*
 * Converts bytes to and from hex and Base64, and text to and from percent escapes. One table of
 * digit values serves the decoding of both hex and escapes, and the overloads that take a range
 * check it before they hand a slice to the whole-text version. Malformed hex and Base64 throw
 * `FormatException`, while a malformed escape stays in the text as it is.
 */
#include "base/encoding.h"

#include <algorithm>
#include <array>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex {
namespace {

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void RequireRange(std::size_t size, std::size_t offset, std::size_t count) {
    if (offset > size) {
        throw ArgumentOutOfRangeException("offset");
    }
    // Compared with what is left, since `offset + count` could wrap around. With size 10 and
    // offset 8, a count of 3 exceeds 2 and throws; an offset equal to the size passes with a count
    // of 0.
    if (count > size - offset) {
        throw ArgumentOutOfRangeException("count");
    }
}

[[noreturn]] void ThrowNotHexDigit() {
    throw FormatException("The text has a character that is not a hexadecimal digit.");
}

/// -1 for a character that is no hex digit. A table, since digits and letters come mixed in no order a branch
/// could foresee.
constexpr auto HexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit) values['0' + digit] = static_cast<std::int8_t>(digit);
    for (int letter = 0; letter < 6; ++letter) {
        values['a' + letter] = static_cast<std::int8_t>(10 + letter);
        values['A' + letter] = static_cast<std::int8_t>(10 + letter);
    }
    return values;
}();

// The cast matters where `char` is signed: a byte above 127 would otherwise index before the
// table.
int HexValue(char character) { return HexValues[static_cast<unsigned char>(character)]; }

bool IsUnreserved(char character) {
    // Setting this bit turns "A" to "Z" into lower case, and moves no other character into the
    // range "a" to "z".
    const int lower = character | 0x20;
    return (lower >= 'a' && lower <= 'z') || IsAsciiDigit(character) || Contains("-._~", {&character, 1});
}

[[noreturn]] void ThrowBadBase64() { throw FormatException("The text is not valid Base64."); }

}  // namespace

std::string HexConvert::ToHex(ByteView buffer) {
    std::string text(buffer.size() * 2, '\0');
    char* out = text.data();
    for (const auto byte : buffer) {
        *out++ = HexChar[byte >> 4];
        *out++ = HexChar[byte & 0xF];
    }
    return text;
}

std::string HexConvert::ToHex(ByteView buffer, std::size_t offset, std::size_t count) {
    RequireRange(buffer.size(), offset, count);
    return ToHex(buffer.subspan(offset, count));
}

Bytes HexConvert::ToBuffer(std::string_view hexString) {
    // Rounded up, so that an odd last digit gets a byte: "ABC" becomes AB C0.
    Bytes buffer((hexString.size() + 1) / 2);
    ToBytes(hexString, buffer.data());
    return buffer;
}

// `out` needs room for half the digits, rounded up. Bytes before a bad digit are already written
// when this throws.
void HexConvert::ToBytes(std::string_view hexString, std::uint8_t* out) {
    const std::size_t pairs = hexString.size() / 2;
    for (std::size_t index = 0; index < pairs; ++index) {
        const int high = HexValue(hexString[2 * index]);
        const int low = HexValue(hexString[2 * index + 1]);
        // -1 has its sign bit set, so the combined value is negative if either digit is bad.
        if ((high | low) < 0) ThrowNotHexDigit();
        out[index] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (hexString.size() % 2 != 0) out[pairs] = static_cast<std::uint8_t>(ToHexNum(hexString.back()) << 4);
}

Bytes HexConvert::ToBuffer(std::string_view hexString, std::size_t offset, std::size_t count) {
    RequireRange(hexString.size(), offset, count);
    return ToBuffer(hexString.substr(offset, count));
}

std::uint8_t HexConvert::ToUInt8(std::string_view hexString, std::size_t offset) {
    if (offset >= hexString.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    const int high = ToHexNum(hexString[offset]);
    // A digit at the very end counts as the high half, as in `ToBytes`: "7" gives 0x70.
    const int low = offset + 1 < hexString.size() ? ToHexNum(hexString[offset + 1]) : 0;
    return static_cast<std::uint8_t>(high << 4 | low);
}

std::uint8_t HexConvert::ToHexNum(char hexChar) {
    // Must come before the cast, which would turn -1 into 255.
    if (!IsHexDigit(hexChar)) ThrowNotHexDigit();
    return static_cast<std::uint8_t>(HexValue(hexChar));
}

bool HexConvert::IsHexDigit(char character) { return HexValue(character) >= 0; }

std::string ToBase64(ByteView bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const auto count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 3; ++index) {
            // Missing bytes of the last group count as zero, so the shifts below stay the same for
            // any length.
            group = group << 8 | (index < count ? bytes[start + index] : 0U);
        }
        for (std::size_t index = 0; index < 4; ++index) {
            // `count` bytes fill `count + 1` characters, and "=" fills the rest. The single byte
            // 0x4D makes the group 0x4D0000, whose first two values are 19 and 16, hence "TQ==".
            text += index <= count ? Base64Alphabet[group >> (18 - 6 * index) & 0x3F] : '=';
        }
    }
    return text;
}

Bytes FromBase64(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    // White space is skipped anywhere. Once a "=" has been seen, a letter of the alphabet no
    // longer counts as data and ends in the error.
    for (const char character : text) {
        if (character == '=') {
            if (++padding > 2) {
                ThrowBadBase64();
            }
        } else if (const auto value = Base64Alphabet.find(character); value != std::string_view::npos && !padding) {
            // Only the lowest `bitCount` bits are still to be used; older ones drop off the top of
            // the unsigned value.
            bits = bits << 6 | static_cast<std::uint32_t>(value);
            bitCount += 6;
            if (bitCount >= 8) {
                bitCount -= 8;
                bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            }
        } else if (!Contains(" \t\r\n", {&character, 1})) {
            ThrowBadBase64();
        }
    }
    // "TQ==" brings 12 bits, of which 8 make a byte and 4 remain for two "=". Without its padding
    // it is refused, as is a lone last character, whose 6 bits no permitted padding matches.
    if (bitCount != padding * 2) {  // each '=' stands for two bits left over
        ThrowBadBase64();
    }
    return bytes;
}

std::string EscapeUriData(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        if (IsUnreserved(character)) {
            escaped += character;
        } else {
            // Works byte by byte, so a character of several UTF-8 bytes becomes several escapes; a
            // space becomes "%20".
            escaped += '%' + ToUpper(HexConvert::ToHex(std::string_view(&character, 1)));
        }
    }
    return escaped;
}

std::string UnescapeUriData(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        // A "%" without two hex digits after it is kept as plain text, so "100%" comes back
        // unchanged.
        const bool isEscape =
            text.size() >= 3 && text[0] == '%' && HexConvert::IsHexDigit(text[1]) && HexConvert::IsHexDigit(text[2]);
        // The decoded character is not looked at again: "%2541" gives "%41", not "A".
        plain += isEscape ? static_cast<char>(HexConvert::ToUInt8(text, 1)) : text.front();
        text.remove_prefix(isEscape ? 3 : 1);
    }
    return plain;
}

}  // namespace scorvex
