#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace scorvex {

/// Bytes as hexadecimal text. Writes lower case and reads either; any other character throws `FormatException`.
/// A range past the end throws `ArgumentOutOfRangeException` naming "offset" or "count".
class HexConvert {
public:
    HexConvert() = delete;

    static constexpr std::string_view HexChar = "0123456789abcdef";

    static std::string ToHex(ByteView buffer);
    static std::string ToHex(ByteView buffer, std::size_t offset, std::size_t count);

    /// An odd last digit stands alone as a high nibble.
    static Bytes ToBuffer(std::string_view hexString);
    static Bytes ToBuffer(std::string_view hexString, std::size_t offset, std::size_t count);
    /// As `ToBuffer`, into the (size + 1) / 2 bytes at `out`.
    static void ToBytes(std::string_view hexString, std::uint8_t* out);

    /// The byte written by the one or two digits at `offset`.
    static std::uint8_t ToUInt8(std::string_view hexString, std::size_t offset);
    static std::uint8_t ToHexNum(char hexChar);
    static bool IsHexDigit(char character);
};

/// The standard alphabet, padded, on one line.
std::string ToBase64(ByteView bytes);
/// Skips white space. Throws `FormatException` for other characters and for wrong padding.
Bytes FromBase64(std::string_view text);

/// Percent-encodes every byte but letters, digits and "-._~", for a value inside an address.
std::string EscapeUriData(std::string_view text);
/// A '%' that is not followed by two hex digits stays as it is, and so does '+'.
std::string UnescapeUriData(std::string_view text);

}  // namespace scorvex
