/*
 * Writes objects as MessagePack and reads MessagePack into plain values. For writing, wire::Write
 * walks the object and calls a MessagePackWriter, which fills spare room at the end of the string
 * and trims it when destroyed. For reading, a MessagePackParser descends recursively, cutting each
 * piece off the front of the bytes that are left. Every length is checked against those bytes, and
 * every value against a budget, before it is used. Dates have an extension of their own, whose
 * layout the writer and the parser must share.
 */
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "base/wire_walk.h"

namespace scorvex {
namespace {

// The order is part of the format: unnamed values count up from the one before, which makes Map32
// 0xdf. The parser also subtracts neighbours to find widths, so nothing may be inserted or moved.
enum Code : std::uint8_t {
    FixMap = 0x80,
    FixArray = 0x90,
    FixStr = 0xa0,
    Nil = 0xc0,
    False = 0xc2,
    True,
    Bin8,
    Bin16,
    Bin32,
    Ext8,
    Ext16,
    Ext32,
    Float32,
    Float64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Int8,
    Int16,
    Int32,
    Int64,
    FixExt1,
    FixExt2,
    FixExt4,
    FixExt8,
    FixExt16,
    Str8,
    Str16,
    Str32,
    Array16,
    Array32,
    Map16,
    Map32,
    NegativeFixInt,
};

constexpr std::uint8_t DateExtension = 40;
constexpr std::size_t DateSize = 16;  // kind, ticks, seven zeros

/// Writes straight into the room that a string has to spare, since every command is encoded for its revision.
class MessagePackWriter {
public:
    explicit MessagePackWriter(std::string& bytes) : bytes_(bytes), size_(bytes.size()) {}
    // Until this runs, the string may end in unused room, so its content is complete only once the
    // writer is gone. size_ never exceeds the string's size, so this only shrinks it.
    ~MessagePackWriter() { bytes_.resize(size_); }

    void Null() { Put(Nil); }
    void Bool(bool value) { Put(value ? True : False); }
    // wire::Write calls this only for numbers beyond the signed range, which need all eight bytes
    // anyway.
    void Unsigned(std::uint64_t number) { Put(UInt64, number); }
    void Float(float number) { Put(Float32, std::bit_cast<std::uint32_t>(number)); }
    void Float(double number) { Put(Float64, std::bit_cast<std::uint64_t>(number)); }

    void Integer(std::int64_t number) {
        // The byte is the number itself: 127 gives 0x7f and -1 gives 0xff. The tests go from
        // narrow to wide to find the shortest signed form, so 200 does not fit Int8 and becomes d1
        // 00 c8.
        if (number >= -32 && number <= 127) return Put(static_cast<std::uint8_t>(number));
        if (std::in_range<std::int8_t>(number)) return Put(Int8, static_cast<std::uint8_t>(number));
        if (std::in_range<std::int16_t>(number)) return Put(Int16, static_cast<std::uint16_t>(number));
        if (std::in_range<std::int32_t>(number)) return Put(Int32, static_cast<std::uint32_t>(number));
        Put(Int64, static_cast<std::uint64_t>(number));
    }

    void String(std::string_view text, std::string_view suffix = {}) {
        const auto length = text.size() + suffix.size();
        // The low five bits of FixStr are free for the length, so a text of 5 bytes starts with
        // 0xa5 and one of 32 needs Str8.
        length < 32 ? Put(static_cast<std::uint8_t>(FixStr | length)) : PutLength(Str8, length);
        Append(text);
        Append(suffix);
    }

    void Bytes(const std::vector<std::uint8_t>& bytes) {
        PutLength(Bin8, bytes.size());
        Append({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

    void Date(DateTime date) {
        Put(FixExt16, DateExtension);
        // The kind takes the place of a code here and the ticks follow in big-endian order. With
        // the seven zeros that makes the 16 bytes FixExt16 promises.
        Put(static_cast<std::uint8_t>(date.Kind), static_cast<std::uint64_t>(date.Ticks));
        std::memset(Claim(7), 0, 7);
    }

    // The count goes in front and nothing marks the end, so exactly that many elements must
    // follow. This is why EndList and EndMap have nothing to do.
    void BeginList(std::size_t count) { PutCount(FixArray, Array16, count); }
    void BeginMap(std::size_t count) { PutCount(FixMap, Map16, count); }
    void Key(std::string_view key) { String(key); }
    // Unlike in JSON, a key keeps its own type, so an integer key is written as an integer.
    void Key(ConstRef key) { wire::Write(*this, key); }
    void EndList() {}
    void EndMap() {}

private:
    // Reserves the next bytes and returns where they start. The pointer holds only until the next
    // claim, which may move the string's storage.
    char* Claim(std::size_t count) {
        if (size_ + count > bytes_.size()) [[unlikely]]
            Grow(count);
        return bytes_.data() + std::exchange(size_, size_ + count);
    }
    // Doubling keeps repeated growth cheap: with 200 bytes used and 100 more wanted, the string
    // grows to 600.
    [[gnu::noinline]] void Grow(std::size_t count) { bytes_.resize(std::max<std::size_t>(256, 2 * (size_ + count))); }

    void Append(std::string_view text) { text.copy(Claim(text.size()), text.size()); }
    void Put(std::uint8_t code) { *Claim(1) = static_cast<char>(code); }

    // Writes the code and then the number, highest byte first: 300 as 16 bits shifts by 8 and then
    // by 0, giving 01 2c.
    template <std::unsigned_integral T>
    void Put(std::uint8_t code, T number) {
        char* out = Claim(1 + sizeof number);
        *out++ = static_cast<char>(code);
        for (int shift = 8 * sizeof number - 8; shift >= 0; shift -= 8) *out++ = static_cast<char>(number >> shift);
    }

    /// The codes for lengths of one, two and four bytes follow each other.
    void PutLength(std::uint8_t code8, std::size_t length) {
        // A text of 300 bytes passes Str8 + 1, which is Str16, and starts with da 01 2c.
        length <= 0xff ? Put(code8, static_cast<std::uint8_t>(length)) : PutWideLength(code8 + 1, length);
    }

    void PutCount(std::uint8_t fixCode, std::uint8_t code16, std::size_t count) {
        // Lists and maps have no form with a one-byte length, so from 16 elements on the count
        // takes two bytes at once.
        count < 16 ? Put(static_cast<std::uint8_t>(fixCode | count)) : PutWideLength(code16, count);
    }

    void PutWideLength(std::uint8_t code16, std::size_t length) {
        length <= 0xffff ? Put(code16, static_cast<std::uint16_t>(length))
                         : Put(code16 + 1, static_cast<std::uint32_t>(length));
    }

    std::string& bytes_;
    std::size_t size_;
};

/// Takes every form that MessagePack allows, and trusts no length.
class MessagePackParser {
public:
    MessagePackParser(std::string_view bytes, std::size_t mostValues) : left_(bytes), valuesLeft_(mostValues) {}

    Value ParseAll() {
        Value value = Parse(0);
        // One call stands for one value, so leftover bytes are an error. Empty input already fails
        // in Parse, which finds no code to read.
        if (!left_.empty()) throw InvalidDataException("The message goes on after its value.");
        return value;
    }

private:
    Value Parse(int depth) {
        Spend(1);
        const auto code = Number<std::uint8_t>();
        // Both ranges hold the number in the code itself. Going through int8_t restores the sign,
        // so 0xff becomes -1 and 0x05 stays 5.
        if (code < FixMap || code >= NegativeFixInt) return std::int32_t{static_cast<std::int8_t>(code)};
        // The next three tests rely on their order, each taking the codes below its bound. 0x83 is
        // a map of 3 entries, 0x92 a list of 2 and 0xa5 a text of 5 bytes.
        if (code < FixArray) return Map(code - FixMap, depth);
        if (code < FixStr) return List(code - FixArray, depth);
        if (code < Nil) return Take(code - FixStr);

        switch (code) {
            case Nil: return {};
            case False: return false;
            case True: return true;
            case Bin8:
            case Bin16:
            case Bin32: {
                const auto bytes = Take(Length(code - Bin8));
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            }
            case Ext8:
            case Ext16:
            case Ext32: return Extension(Length(code - Ext8));
            case FixExt1:
            case FixExt2:
            case FixExt4:
            case FixExt8:
            // The fixed sizes are powers of two in code order, so FixExt16 gives 1 << 4 = 16.
            case FixExt16: return Extension(std::size_t{1} << (code - FixExt1));
            case Float32: return std::bit_cast<float>(Number<std::uint32_t>());
            case Float64: return std::bit_cast<double>(Number<std::uint64_t>());
            case UInt8:
            case UInt16:
            case UInt32:
            // The width on the wire does not matter: 5 sent in eight bytes becomes the same 32-bit
            // value as 5 sent in one.
            case UInt64: return wire::Narrowest(Length(code - UInt8));
            case Int8: return std::int32_t{Number<std::int8_t>()};
            case Int16: return std::int32_t{Number<std::int16_t>()};
            case Int32: return Number<std::int32_t>();
            case Int64: return wire::Narrowest(Number<std::int64_t>());
            case Str8:
            case Str16:
            case Str32: return Take(Length(code - Str8));
            case Array16:
            // The added 1 skips the missing one-byte form, so Array16 reads two bytes and Array32
            // four.
            case Array32: return List(Length(code - Array16 + 1), depth);
            case Map16:
            case Map32: return Map(Length(code - Map16 + 1), depth);
            // Only 0xc1, which the format leaves unused, gets here.
            default: throw InvalidDataException(fmt::format("The message holds the unknown code {:#04x}.", code));
        }
    }

    Value List(std::size_t count, int depth) {
        wire::CheckDepth(depth + 1);
        // Every element takes at least one byte, so a count above the bytes left cannot be true.
        // Nothing is spent here, because each element pays for itself in Parse.
        Require(count);
        RequireValues(count);
        ValueList list;
        while (count-- > 0) list.push_back(Parse(depth + 1));
        return list;
    }

    Value Map(std::size_t count, int depth) {
        wire::CheckDepth(depth + 1);
        Require(2 * count);
        RequireValues(2 * count);
        ValueMap map;
        while (count-- > 0) {
            // The key is read in a statement of its own, because the order in which the arguments
            // of Set are evaluated is not fixed.
            const Value key = Parse(depth + 1);
            if (!key.IsNumber() && !key.If<std::string>()) {
                throw InvalidDataException("A key of the message is neither a text nor a number.");
            }
            // A numeric key becomes its text, so 5 is stored under "5".
            map.Set(key.ToString(), Parse(depth + 1));
        }
        return map;
    }

    Value Extension(std::size_t size) {
        const auto type = Number<std::uint8_t>();
        // The size does not include the type byte just read. An Ext8 header with length 16 is
        // accepted as well as FixExt16.
        if (type != DateExtension || size != DateSize) {
            throw InvalidDataException(fmt::format("The message holds the unknown extension {}.", type));
        }
        const auto kind = static_cast<DateTimeKind>(Number<std::uint8_t>());
        const auto ticks = Number<std::int64_t>();
        // The padding is skipped whatever it holds, so that the next value starts in the right
        // place.
        Take(7);
        if (kind > DateTimeKind::Local || ticks < 0 || ticks > DateTime::MaxValue.Ticks) {
            throw InvalidDataException("The message holds an invalid date.");
        }
        return DateTime{ticks, kind};
    }

    void Require(std::size_t count) const {
        if (count > left_.size()) throw InvalidDataException("The message ends too early.");
    }

    /// A list or a map is refused before anything of it is made.
    void RequireValues(std::size_t count) const {
        if (count > valuesLeft_) wire::FailValueCount();
    }

    void Spend(std::size_t count) {
        RequireValues(count);
        valuesLeft_ -= count;
    }

    std::string_view Take(std::size_t count) {
        Require(count);
        // exchange moves left_ past the piece and returns the old view, from which the piece is
        // cut. The result points into the caller's bytes, so they must outlive it.
        return std::exchange(left_, left_.substr(count)).substr(0, count);
    }

    /// A big-endian unsigned number of 2^`widthIndex` bytes.
    std::uint64_t Length(int widthIndex) {
        std::uint64_t number = 0;
        for (const char byte : Take(std::size_t{1} << widthIndex))
            number = number << 8 | static_cast<std::uint8_t>(byte);
        return number;
    }

    template <class T>
    T Number() {
        // countr_zero turns the size into the width index, so 4 bytes give 2. The cast keeps just
        // the bits of T, which makes 0xdf read as int8_t -33.
        return static_cast<T>(Length(std::countr_zero(sizeof(T))));
    }

    std::string_view left_;
    std::size_t valuesLeft_;
};

}  // namespace

void AppendMessagePack(std::string& bytes, ConstRef object) {
    // Existing bytes are kept and the object follows them. The writer trims the string as this
    // function returns, also when the walk throws.
    MessagePackWriter writer(bytes);
    wire::Write(writer, object);
}

Value ParseMessagePack(std::string_view bytes, std::size_t mostValues) {
    return MessagePackParser(bytes, mostValues).ParseAll();
}

}  // namespace scorvex
