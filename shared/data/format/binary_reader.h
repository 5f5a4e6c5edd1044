#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/data/format/reader.h"

namespace scorvex {

/// Reads numbers in a fixed byte order, whatever the machine's own.
struct EndianBitConverter {
    using Bytes = std::span<const std::uint8_t>;

    std::endian Endianness;

    /// One to eight bytes as an unsigned number. A range outside `bytes` throws `ArgumentOutOfRangeException`.
    std::uint64_t FromBytes(Bytes bytes, std::size_t startIndex, std::size_t count) const;

    /// An integer or floating-point number of T's width.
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
    StoredDecimal ToDecimal(Bytes bytes) const;
    DateTime ToDateTime(Bytes bytes) const;
    StoredDateTimeOffset ToDateTimeOffset(Bytes bytes) const;
};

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
