/*
 * Converts between byte sequences and values in a chosen byte order, and gives the binary syntaxes
 * a cursor over their input. The typed conversions rest on FromBytes and CopyBytes, which do the
 * range checks and the ordering. The cursor moves only through ReadBytes, so each read is checked
 * against the end of the input before the converter sees it.
 */
#include "shared/data/format/binary_reader.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "shared/data/format/text_decoding.h"

namespace scorvex {

std::uint64_t EndianBitConverter::FromBytes(Bytes bytes, std::size_t startIndex, std::size_t count) const {
    // Testing startIndex first keeps the subtraction from wrapping, and no sum of the two is
    // formed that could overflow.
    if (startIndex > bytes.size() || count > bytes.size() - startIndex) throw ArgumentOutOfRangeException("startIndex");
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Takes the most significant byte first in either order: little-endian 34 12 is read from
        // index 1 down to 0 and gives 0x1234.
        value = value << 8 | bytes[startIndex + (Endianness == std::endian::big ? i : count - 1 - i)];
    }
    return value;
}

StoredDecimal EndianBitConverter::ToDecimal(Bytes bytes, std::size_t startIndex) const {
    const auto word = [&](std::size_t index) { return To<std::uint32_t>(bytes, startIndex + index * 4); };
    return StoredDecimal::FromWords({word(0), word(1), word(2), word(3)});
}

std::string EndianBitConverter::ToString(Bytes bytes, std::size_t startIndex, std::size_t length) {
    if (startIndex > bytes.size()) throw ArgumentOutOfRangeException("startIndex");
    if (length == std::dynamic_extent) length = bytes.size() - startIndex;
    if (length > bytes.size() - startIndex) throw ArgumentOutOfRangeException("length");
    return fmt::format("{:02X}", fmt::join(bytes.subspan(startIndex, length), "-"));
}

std::vector<std::uint8_t> EndianBitConverter::GetBytes(std::uint64_t value, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    CopyBytes(value, count, bytes, 0);
    return bytes;
}

std::vector<std::uint8_t> EndianBitConverter::GetBytes(const StoredDecimal& value) const {
    std::vector<std::uint8_t> bytes(16);
    CopyBytes(value, bytes, 0);
    return bytes;
}

void EndianBitConverter::CopyBytes(std::uint64_t value, std::size_t count, Buffer buffer, std::size_t index) const {
    if (index > buffer.size() || count > buffer.size() - index) {
        throw ArgumentOutOfRangeException("value", "Buffer not big enough for value");
    }
    for (std::size_t i = 0; i < count; ++i, value >>= 8) {
        // The lowest byte comes off first, so it goes to the front in little-endian order and to
        // the back otherwise: 0x1234 in two big-endian bytes is 12 34.
        buffer[index + (IsLittleEndian() ? i : count - 1 - i)] = static_cast<std::uint8_t>(value);
    }
}

void EndianBitConverter::CopyBytes(const StoredDecimal& value, Buffer buffer, std::size_t index) const {
    const auto words = value.Words();
    // Room for all the words is checked before the first is written, so a short buffer stays
    // untouched.
    if (index > buffer.size() || buffer.size() - index < 4 * words.size()) {
        throw ArgumentOutOfRangeException("value", "Buffer not big enough for value");
    }
    for (std::size_t i = 0; i < words.size(); ++i) CopyBytes(words[i], 4, buffer, index + 4 * i);
}

DateTime EndianBitConverter::ToDateTime(Bytes bytes) const {
    // The eight-byte number follows the single leading byte directly, so it starts at index 1 and
    // nine bytes are used.
    return StoredDateTime(To<std::uint8_t>(bytes), To<std::int64_t>(bytes, 1));
}

StoredDateTimeOffset EndianBitConverter::ToDateTimeOffset(Bytes bytes) const {
    return StoredDateTimeOffset::FromTicks(To<std::int64_t>(bytes), To<std::int64_t>(bytes, 8));
}

BinarySyntaxReader::BinarySyntaxReader(std::string_view bytes, std::endian endianness)
    : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), converter_{endianness} {}

BinarySyntaxReader::Bytes BinarySyntaxReader::ReadBytes(std::size_t count) {
    // position_ never passes the end, so the difference cannot wrap. A failed read leaves the
    // cursor in place, and the exception reports that column.
    if (count > bytes_.size() - position_) throw ReaderException::UnexpectedEndOfStream(*this);
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

std::string_view BinarySyntaxReader::Decode(Bytes bytes) {
    return text_decoding::RepairUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, repaired_);
}

Guid BinarySyntaxReader::ToGuid(Bytes bytes) {
    std::array<std::uint8_t, 16> stored{};
    // Callers must supply at least sixteen bytes, since first() does not check this itself.
    std::ranges::copy(bytes.first(stored.size()), stored.begin());
    return Guid::FromByteArray(stored);
}

}  // namespace scorvex
