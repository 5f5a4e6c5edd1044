/*
 * Reads BSON as a stream of tokens. The stack of open documents decides what comes next: with none
 * open a top-level document begins, otherwise an element's type byte is read. In an object the
 * element's name is a token of its own, and its type waits in memberType_ for the following call;
 * in an array the name is dropped and the value comes at once. A zero type byte closes the
 * innermost document and compares its declared length with the bytes consumed. Text may lie in
 * buffers that later reads reuse, so it must be used before the next token is read.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "shared/data/format/binary_reader.h"
#include "shared/data/format/syntax_readers.h"

namespace scorvex {
namespace {

// The numbers are the type bytes of the format, so the order of the members matters: counting up
// from None at 0 makes Int64 18. None doubles as the end mark of a document.
enum class BsonType : std::uint8_t {
    None,
    Double,
    String,
    Document,
    Array,
    Binary,
    Undefined,
    ObjectId,
    Boolean,
    DateTime,
    Null,
    Regex,
    Reference,
    JavaScript,
    Symbol,
    JavaScriptWithScope,
    Int32,
    Timestamp,
    Int64,
    MaxKey = 127,
    MinKey = 255,
};

/// The binary subtypes that hold a value; every other one is plain bytes.
enum class BsonBinaryType : std::uint8_t { UUID = 4, Decimal = 120, DateTime = 121, DateTimeOffset = 122 };

DateTime AfterEpoch(std::int64_t milliseconds) {
    std::int64_t ticks = 0;
    // Signed overflow is undefined in C++, so the product is checked before it is used. A negative
    // count gives a date before 1970.
    if (__builtin_mul_overflow(milliseconds, TimeSpan::TicksPerMillisecond, &ticks)) {
        throw OverflowException("The date is out of range.");
    }
    return DateTime::UnixEpoch.AddTicks(ticks);
}

class BsonReader final : public BinarySyntaxReader {
public:
    explicit BsonReader(std::string_view bytes) : BinarySyntaxReader(bytes, std::endian::little) {}

private:
    struct OpenDocument {
        std::size_t Start;
        std::int32_t Length;  ///< As declared; below 1 it is not checked.
        BsonType Type;
    };

    void ReadToken(ReaderNode& node) override { node = ReadNext(); }

    ReaderNode ReadNext() {
        if (documents_.empty()) {
            // Top-level documents may follow one another. Fewer than four bytes cannot hold a
            // length, so they end the stream.
            if (Remaining().size() < sizeof(std::int32_t)) return {ReaderToken::EndOfStream, {}};
            return Begin(BsonType::Document);
        }
        // The last token was a name, so its value is due. The type is cleared before the value is
        // read, because a nested document must begin with a type byte of its own.
        if (memberType_ != BsonType::None) return ReadElement(std::exchange(memberType_, BsonType::None));

        const auto type = BsonType{Read<std::uint8_t>()};
        if (type == BsonType::None) return End();
        const auto name = ReadCString();
        // Array elements have names in the format too, so the name is read to move past it and
        // then ignored.
        if (documents_.back().Type == BsonType::Array) return ReadElement(type);
        memberType_ = type;
        return {ReaderToken::Member, name};
    }

    ReaderNode Begin(BsonType type) {
        // Objects and arrays count alike towards the limit, which is tested before the length is
        // read.
        if (documents_.size() >= MaxDepth) throw ReaderException::NestedTooDeeply(*this);
        // Taken ahead of the length, because the declared length includes its own four bytes.
        const auto start = Position();
        documents_.push_back({start, Read<std::int32_t>(), type});
        return {type == BsonType::Array ? ReaderToken::BeginArray : ReaderToken::BeginObject, {}};
    }

    ReaderNode End() {
        const auto document = documents_.back();
        documents_.pop_back();
        // The closing zero has been read by now and counts as well: the empty document 05 00 00 00
        // 00 declares 5 and spans 5.
        const auto actual = static_cast<std::int64_t>(Position() - document.Start);
        if (document.Length > 0 && document.Length != actual) {
            throw ReaderException::ReadingBrokenDocument(
                *this, fmt::format("invalid BSON document length '{}' read, while actual size is '{}'",
                                   NumberText(document.Length, "N0"), NumberText(actual, "N0")));
        }
        return {document.Type == BsonType::Array ? ReaderToken::EndOfArray : ReaderToken::EndOfObject, {}};
    }

    ReaderNode ReadElement(BsonType type) {
        if (type == BsonType::Document || type == BsonType::Array) return Begin(type);
        if (type == BsonType::Null || type == BsonType::Undefined) return {ReaderToken::Null, {}};
        return {ReaderToken::Value, ReadScalar(type)};
    }

    ValueBox ReadScalar(BsonType type) {
        switch (type) {
            case BsonType::Double: return Read<double>();
            case BsonType::Int32: return Read<std::int32_t>();
            case BsonType::Int64: return Read<std::int64_t>();
            case BsonType::Boolean: return Read<std::uint8_t>() != 0;
            case BsonType::String:
            case BsonType::JavaScript:
            case BsonType::Symbol: return ReadUtf8String();
            case BsonType::Binary: return ReadBinary();
            case BsonType::ObjectId: return Keep(ReadObjectId());
            case BsonType::DateTime: return AfterEpoch(Read<std::int64_t>());
            // Stored files carry the seconds in the first four bytes.
            case BsonType::Timestamp:
                // All eight bytes are consumed though four are used, or the next element would
                // start in the wrong place. The 64-bit factor keeps 4294967295 seconds from
                // wrapping when they become milliseconds.
                return AfterEpoch(Converter().To<std::uint32_t>(ReadBytes(8)) * std::int64_t{1000});
            case BsonType::Regex: {
                // Copied, because reading the options decodes again and may overwrite the text
                // behind the first view.
                const std::string pattern(ReadCString());
                return Keep(fmt::format("/{}/{}", pattern, ReadCString()));
            }
            case BsonType::Reference: {
                const std::string collection(ReadUtf8String());
                return Keep(fmt::format("{} -> {}", collection, ReadObjectId()));
            }
            case BsonType::JavaScriptWithScope: return Keep(ReadCodeWithScope());
            case BsonType::MaxKey: return std::string_view("max");
            case BsonType::MinKey: return std::string_view("min");
            // Type bytes that name no member of the enumeration end up here, since the cast from
            // the raw byte accepts them.
            default: throw ReaderException::UnknownNotation(*this, std::to_string(static_cast<int>(type)));
        }
    }

    std::string_view ReadCString() {
        const auto rest = Remaining();
        const auto terminator = std::ranges::find(rest, 0);
        if (terminator == rest.end()) throw ReaderException::UnterminatedStringLiteral(*this);
        const auto length = static_cast<std::size_t>(terminator - rest.begin());
        // The terminator is consumed with the text but left out of the result, so an empty name
        // still advances by one byte.
        return Decode(ReadBytes(length + 1).first(length));
    }

    std::string_view ReadUtf8String() {
        const auto size = Read<std::int32_t>();
        if (size > MaxStringLength) throw ReaderException::StringLiteralIsTooLong(*this, size, MaxStringLength);
        if (size < 0) throw ReaderException::ReadingBrokenDocument(*this, "negative size of string literal");
        if (size == 0) throw ArgumentOutOfRangeException("size", "A BSON string has no room for its terminator.");
        const auto bytes = ReadBytes(static_cast<std::size_t>(size));
        // The stored size counts the terminator: "hi" has size 3, of which two bytes are text.
        return Decode(bytes.first(bytes.size() - 1));
    }

    /// Each group of four bytes prints as a little-endian number, so reversed.
    std::string ReadObjectId() {
        // The bytes 01 02 03 04 print as 04030201, and the three groups keep their order.
        const auto bytes = ReadBytes(12);
        const auto group = [&](std::size_t index) { return Converter().To<std::uint32_t>(bytes, index * 4); };
        return fmt::format("{:08X}{:08X}{:08X}", group(0), group(1), group(2));
    }

    std::string ReadCodeWithScope() {
        Read<std::int32_t>();  // the total length, which nothing needs
        // Copied, since walking the scope decodes further names and strings into the shared
        // buffer.
        std::string code(ReadUtf8String());
        const auto depth = documents_.size();
        // The scope is read by the ordinary token steps until its own end removes it from the
        // stack. Its tokens are discarded, yet the depth limit and length check still apply.
        Begin(BsonType::Document);
        while (documents_.size() > depth) ReadNext();
        return code;
    }

    ValueBox ReadBinary() {
        const auto size = Read<std::int32_t>();
        if (size > MaxBinaryLength) throw ReaderException::BinaryDataIsTooLong(*this, size, MaxBinaryLength);
        if (size < 0) throw ReaderException::ReadingBrokenDocument(*this, "negative size of binary data");
        const auto subtype = BsonBinaryType{Read<std::uint8_t>()};

        // Checks the size against the subtype before consuming anything, so a mismatch is reported
        // at the start of the payload.
        const auto payload = [&](bool sizeFits) {
            if (!sizeFits) throw ReaderException::ReadingBrokenDocument(*this, "wrong size of binary data");
            return ReadBytes(static_cast<std::size_t>(size));
        };
        switch (subtype) {
            case BsonBinaryType::UUID: return ToGuid(payload(size == 16));
            // Sixteen bytes are the minimum here, not the exact size: a longer payload is consumed
            // whole and its leading bytes are converted.
            case BsonBinaryType::Decimal: return Converter().ToDecimal(payload(size >= 16));
            case BsonBinaryType::DateTime: return Converter().ToDateTime(payload(size >= 16));
            case BsonBinaryType::DateTimeOffset: return Converter().ToDateTimeOffset(payload(size >= 16));
        }
        return payload(true);
    }

    /// Holds a composed text for as long as its token is current.
    std::string_view Keep(std::string text) { return composed_ = std::move(text); }

    // The innermost document is last; the stack is empty only between top-level documents.
    std::vector<OpenDocument> documents_;
    /// The type of the element whose name was the last token.
    BsonType memberType_ = BsonType::None;
    std::string composed_;
};

}  // namespace

std::unique_ptr<Reader> OpenBsonReader(std::string_view bytes) { return std::make_unique<BsonReader>(bytes); }

}  // namespace scorvex
