/*
 * Turns MessagePack bytes into Reader tokens. ReadToken first closes a container whose count has
 * run out, then hands the next code byte to ReadItem, which returns a scalar or opens a container
 * and pushes its count on containers_. ReadString tells from that count whether it stands on a
 * key. The bytes 81 A1 61 05 thus give BeginObject, Member "a", Value 5, EndOfObject and
 * EndOfStream.
 */
#include <vector>

#include "shared/data/format/binary_reader.h"
#include "shared/data/format/syntax_readers.h"

namespace scorvex {
namespace {

// clang-format off
enum class MessagePackType : std::uint8_t {
    // The names without a number count up from Nil, so their order is the wire format: Bin8 comes
    // to 0xC4, Int8 to 0xD0 and NegativeFixIntStart to 0xE0. Inserting or moving a name shifts all
    // that follow.
    FixMapStart = 0x80, FixArrayStart = 0x90, FixStrStart = 0xA0,
    Nil = 0xC0, Unused, False, True, Bin8, Bin16, Bin32, Ext8, Ext16, Ext32, Float32, Float64,
    UInt8, UInt16, UInt32, UInt64, Int8, Int16, Int32, Int64, FixExt1, FixExt2, FixExt4, FixExt8, FixExt16,
    Str8, Str16, Str32, Array16, Array32, Map16, Map32,
    NegativeFixIntStart,
};
// clang-format on

enum class MessagePackExtentionType : std::uint8_t {
    DateTime = 40,
    DateTimeOffset = 41,
    Decimal = 42,
    Guid = 43,
    Timestamp = 255,
};

class MessagePackDataReader final : public BinarySyntaxReader {
public:
    explicit MessagePackDataReader(std::string_view bytes) : BinarySyntaxReader(bytes, std::endian::big) {}

private:
    /// The data has no end markers: an array or a map closes when its count of items runs out.
    struct Container {
        ReaderToken ClosingToken;
        // Needs more than 32 bits, since a map of 0xFFFFFFFF entries has twice as many items.
        std::int64_t ItemsLeft;
    };

    void ReadToken(ReaderNode& node) override {
        // Tested before the end of the input, because a container whose last item is the last byte
        // still has to close. An empty one closes here right after it opens.
        if (!containers_.empty() && containers_.back().ItemsLeft == 0) {
            node = {containers_.back().ClosingToken, {}};
            containers_.pop_back();
        } else if (Remaining().empty()) {
            node = {ReaderToken::EndOfStream, {}};
        } else {
            // Counted before ReadItem, which may push a new container and so change what back()
            // is. A nested container costs its parent one item, whatever it holds.
            if (!containers_.empty()) --containers_.back().ItemsLeft;
            node = ReadItem(Read<std::uint8_t>());
        }
    }

    static ReaderNode Scalar(ValueBox box) { return {ReaderToken::Value, box}; }

    ReaderNode ReadItem(std::uint8_t code) {
        using enum MessagePackType;
        const MessagePackType type{code};
        // In both small integer ranges the code itself, as a signed byte, is the value: 0x7F is
        // 127, 0xE0 is -32 and 0xFF is -1.
        if (type < FixMapStart || type >= NegativeFixIntStart)
            return Scalar(std::int32_t{static_cast<std::int8_t>(code)});
        // The limits rise, and each test relies on the ones before it: 0x83 is a map of three
        // entries, 0x93 an array of three items, 0xA5 a string of five bytes.
        if (type < FixArrayStart) return BeginMap(code & 0x0F);
        if (type < FixStrStart) return BeginArray(code & 0x0F);
        if (type < Nil) return ReadString(code & 0x1F);

        switch (type) {
            case Nil: return {ReaderToken::Null, {}};
            case False: return Scalar(false);
            case True: return Scalar(true);
            case Bin8: return ReadBinary(Read<std::uint8_t>());
            case Bin16: return ReadBinary(Read<std::uint16_t>());
            case Bin32: return ReadBinary(Read<std::uint32_t>());
            // The length is read here and the type byte in ReadExtension, in the order of the
            // data. The FixExt codes imply their length.
            case Ext8: return ReadExtension(Read<std::uint8_t>());
            case Ext16: return ReadExtension(Read<std::uint16_t>());
            case Ext32: return ReadExtension(Read<std::uint32_t>());
            case Float32: return Scalar(Read<float>());
            case Float64: return Scalar(Read<double>());
            case UInt8: return Scalar(std::uint32_t{Read<std::uint8_t>()});
            case UInt16: return Scalar(std::uint32_t{Read<std::uint16_t>()});
            case UInt32: return Scalar(Read<std::uint32_t>());
            case UInt64: return Scalar(Read<std::uint64_t>());
            case Int8: return Scalar(std::int32_t{Read<std::int8_t>()});
            case Int16: return Scalar(std::int32_t{Read<std::int16_t>()});
            case Int32: return Scalar(Read<std::int32_t>());
            case Int64: return Scalar(Read<std::int64_t>());
            case FixExt1: return ReadExtension(1);
            case FixExt2: return ReadExtension(2);
            case FixExt4: return ReadExtension(4);
            case FixExt8: return ReadExtension(8);
            case FixExt16: return ReadExtension(16);
            case Str8: return ReadString(Read<std::uint8_t>());
            case Str16: return ReadString(Read<std::uint16_t>());
            case Str32: return ReadString(Read<std::uint32_t>());
            case Array16: return BeginArray(Read<std::uint16_t>());
            case Array32: return BeginArray(Read<std::uint32_t>());
            case Map16: return BeginMap(Read<std::uint16_t>());
            case Map32: return BeginMap(Read<std::uint32_t>());
            // 0xC1 is the one code that no case above takes.
            default: throw ReaderException::UnknownMessagePackType("Unused", *this);
        }
    }

    ReaderNode BeginArray(std::uint32_t count) {
        containers_.push_back({ReaderToken::EndOfArray, count});
        return {ReaderToken::BeginArray, {}};
    }

    ReaderNode BeginMap(std::uint32_t count) {
        // Keys and values are counted separately, so the rest is even before each key and odd once
        // ReadToken has counted that key.
        containers_.push_back({ReaderToken::EndOfObject, std::int64_t{2} * count});
        return {ReaderToken::BeginObject, {}};
    }

    ReaderNode ReadString(std::uint32_t length) {
        if (length > MaxStringLength) throw ReaderException::StringLiteralIsTooLong(*this, length, MaxStringLength);
        // A key leaves its value to come, so an odd number of items.
        const bool isKey = !containers_.empty() && containers_.back().ClosingToken == ReaderToken::EndOfObject &&
                           containers_.back().ItemsLeft % 2 == 1;
        // A key of another kind, such as an integer, stays a Value, which ReadMember also accepts.
        return {isKey ? ReaderToken::Member : ReaderToken::Value, Decode(ReadBytes(length))};
    }

    Bytes ReadPayload(std::uint32_t length) {
        if (length > MaxBinaryLength) throw ReaderException::BinaryDataIsTooLong(*this, length, MaxBinaryLength);
        return ReadBytes(length);
    }

    ReaderNode ReadBinary(std::uint32_t length) { return Scalar(ReadPayload(length)); }

    /// An extension of an unknown type, or of the wrong length for its type, is plain bytes.
    ReaderNode ReadExtension(std::uint32_t length) {
        using Extension = MessagePackExtentionType;
        const Extension type{Read<std::uint8_t>()};
        // Read whatever the type is, so that the reader also gets past an extension it does not
        // know.
        const auto payload = ReadPayload(length);
        if (type == Extension::Timestamp && (length == 4 || length == 8 || length == 12)) {
            return Scalar(ToTimestamp(payload));
        }
        if (length == 16) {
            if (type == Extension::DateTime) return Scalar(Converter().ToDateTime(payload));
            if (type == Extension::DateTimeOffset) return Scalar(Converter().ToDateTimeOffset(payload));
            if (type == Extension::Decimal) return Scalar(Converter().ToDecimal(payload));
            if (type == Extension::Guid) return Scalar(ToGuid(payload));
        }
        return Scalar(payload);
    }

    /// Game data stores time spans as timestamps: the value is the time since 1970, not a date.
    TimeSpan ToTimestamp(Bytes payload) const {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        if (payload.size() == 12) {
            nanoseconds = Converter().To<std::uint32_t>(payload);
            seconds = Converter().To<std::int64_t>(payload, 4);
        } else {
            // Eight bytes pack 30 bits of nanoseconds above 34 bits of seconds. Four bytes hold
            // seconds alone, and as they stay below 2^32 the shift leaves zero nanoseconds.
            const auto word = Converter().FromBytes(payload, 0, payload.size());
            nanoseconds = static_cast<std::int64_t>(word >> 34);
            seconds = static_cast<std::int64_t>(word & 0x3'FFFF'FFFF);
        }
        std::int64_t ticks = 0;
        // A tick is 100 nanoseconds: 2 seconds and 500 nanoseconds make 20,000,005 ticks, and a
        // remainder under 100 is dropped. The product is taken in 128 bits, where it cannot
        // overflow, and the builtin reports a sum that does not fit 64.
        if (__builtin_add_overflow(__int128{seconds} * 10'000'000, nanoseconds / 100, &ticks)) {
            throw OverflowException("The timestamp does not fit a time span.");
        }
        return TimeSpan::FromTicks(ticks);
    }

    std::vector<Container> containers_;
};

}  // namespace

std::unique_ptr<Reader> OpenMessagePackReader(std::string_view bytes) {
    return std::make_unique<MessagePackDataReader>(bytes);
}

}  // namespace scorvex
