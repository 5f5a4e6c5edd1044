#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/data/format/reader.h"

namespace scorvex {

/// Reads and writes numbers in a fixed byte order, whatever the machine's own.
struct EndianBitConverter {
    using Bytes = std::span<const std::uint8_t>;
    using Buffer = std::span<std::uint8_t>;

    std::endian Endianness;

    static const EndianBitConverter Little;
    static const EndianBitConverter Big;

    bool IsLittleEndian() const { return Endianness == std::endian::little; }

    /// One to eight bytes as an unsigned number. A range outside `bytes` throws `ArgumentOutOfRangeException`.
    std::uint64_t FromBytes(Bytes bytes, std::size_t startIndex, std::size_t count) const;

    /// A truth value (one byte, true unless 0), a character, an integer or a floating-point number of T's width.
    template <class T>
    T To(Bytes bytes, std::size_t startIndex = 0) const {
        const auto bits = FromBytes(bytes, startIndex, sizeof(T));
        if constexpr (std::is_same_v<T, float>) {
            return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        } else if constexpr (std::is_same_v<T, double>) {
            return std::bit_cast<double>(bits);
        } else {
            return static_cast<T>(bits);
        }
    }

    // The sixteen-byte payloads that BSON and MessagePack share.
    StoredDecimal ToDecimal(Bytes bytes, std::size_t startIndex = 0) const;
    DateTime ToDateTime(Bytes bytes) const;
    StoredDateTimeOffset ToDateTimeOffset(Bytes bytes) const;

    /// The bytes as they are stored, in pairs of upper-case hexadecimal digits joined by "-", such as "01-AB".
    static std::string ToString(Bytes bytes, std::size_t startIndex = 0, std::size_t length = std::dynamic_extent);

    /// The low-order `count` bytes of `value`.
    std::vector<std::uint8_t> GetBytes(std::uint64_t value, std::size_t count) const;
    /// A value in as many bytes as it has; a truth value is the one byte 1 or 0.
    template <class T>
        requires std::is_arithmetic_v<T>
    std::vector<std::uint8_t> GetBytes(T value) const {
        return GetBytes(BitsOf(value), sizeof(T));
    }
    /// The low, middle and high words of the magnitude and then the flags word.
    std::vector<std::uint8_t> GetBytes(const StoredDecimal& value) const;

    /// The same bytes, written into `buffer` from `index` on. A buffer too short throws `ArgumentOutOfRangeException`.
    void CopyBytes(std::uint64_t value, std::size_t count, Buffer buffer, std::size_t index) const;
    template <class T>
        requires std::is_arithmetic_v<T>
    void CopyBytes(T value, Buffer buffer, std::size_t index) const {
        CopyBytes(BitsOf(value), sizeof(T), buffer, index);
    }
    void CopyBytes(const StoredDecimal& value, Buffer buffer, std::size_t index) const;

private:
    template <class T>
    static std::uint64_t BitsOf(T value) {
        if constexpr (std::is_same_v<T, float>) {
            return std::bit_cast<std::uint32_t>(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return std::bit_cast<std::uint64_t>(value);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
};

inline const EndianBitConverter EndianBitConverter::Little{std::endian::little};
inline const EndianBitConverter EndianBitConverter::Big{std::endian::big};

/// What the two binary syntaxes have in common: a bounds-checked cursor whose position is the column of a failure.
class BinarySyntaxReader : public Reader {
public:
    std::int32_t LineNumber() const final { return 0; }
    std::int32_t ColumnNumber() const final { return static_cast<std::int32_t>(position_); }

protected:
    using Bytes = EndianBitConverter::Bytes;

    static constexpr std::int64_t MaxStringLength = 16'777'216;
    static constexpr std::int64_t MaxBinaryLength = 16'777'216;

    BinarySyntaxReader(std::string_view bytes, std::endian endianness);

    const EndianBitConverter& Converter() const { return converter_; }
    std::size_t Position() const { return position_; }
    Bytes Remaining() const { return bytes_.subspan(position_); }

    Bytes ReadBytes(std::size_t count);
    template <class T>
    T Read() {
        return converter_.To<T>(ReadBytes(sizeof(T)));
    }
    /// The bytes as well-formed UTF-8, valid until the next call.
    std::string_view Decode(Bytes bytes);
    static Guid ToGuid(Bytes bytes);

private:
    Bytes bytes_;
    std::size_t position_ = 0;
    EndianBitConverter converter_;
    std::string repaired_;
};

}  // namespace scorvex
