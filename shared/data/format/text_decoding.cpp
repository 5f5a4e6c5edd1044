/*
 * Brings a document in UTF-8, UTF-16 or UTF-32 to well-formed UTF-8. `DecodeDocument` settles the
 * encoding, then either repairs UTF-8, copying only if something is malformed, or rebuilds the
 * text from wide units. `AppendUnit` and `Flush` join surrogate pairs through a `pending` unit
 * that the caller owns: it starts at 0, is passed along unchanged between units, and is flushed
 * after the last one.
 */
#include "shared/data/format/text_decoding.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/text.h"

namespace scorvex::text_decoding {
namespace {

using namespace std::string_view_literals;

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsContinuation(char unit) { return (static_cast<std::uint8_t>(unit) & 0xC0) == 0x80; }

/// The length of the two- or three-byte sequence that `bytes` begins with, when it is one that is always well formed
/// (as the Cyrillic and most other letters of our texts are); 0 when the general decoder has to judge it.
std::size_t WellFormedLength(std::string_view bytes) {
    if (bytes.size() < 2 || !IsContinuation(bytes[1])) return 0;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    // E0 and ED are left out because not every continuation may follow them: some would make an
    // overlong form or a surrogate. The size test relies on the caller passing at most three
    // bytes.
    const bool takesAnyContinuations = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
    return takesAnyContinuations && bytes.size() == 3 && IsContinuation(bytes[2]) ? 3 : 0;
}

// Returns the index of the first malformed sequence, or the size when there is none.
std::size_t SkipValidUtf8(std::string_view bytes, std::size_t at) {
    while (at < bytes.size()) {
        if (std::uint64_t word = 0; bytes.size() - at >= sizeof word) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
            // No top bit set in eight bytes means that all are ASCII, whatever the byte order of
            // the machine.
            if ((word & 0x8080808080808080) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        if (const auto length = WellFormedLength(bytes.substr(at, 3))) {
            at += length;
            continue;
        }
        const auto start = at;
        // A U+FFFD that the document really contains is valid, so the bytes are compared as well.
        // `start` is returned because `at` has already moved past the sequence.
        if (NextCodePoint(bytes, at) == Replacement && bytes.substr(start, at - start) != "\uFFFD") return start;
    }
    return at;
}

std::string DecodeWide(std::string_view bytes, std::size_t unitSize, bool bigEndian) {
    std::string text;
    text.reserve(bytes.size() / unitSize);
    char16_t pending = 0;
    for (; bytes.size() >= unitSize; bytes.remove_prefix(unitSize)) {
        char32_t unit = 0;
        for (std::size_t i = 0; i < unitSize; ++i) {
            // Takes the most significant byte first in either order: the little-endian bytes 41 04
            // give 0x0441.
            unit = unit << 8 | static_cast<std::uint8_t>(bytes[bigEndian ? i : unitSize - 1 - i]);
        }
        if (unitSize == 2) {
            AppendUnit(text, static_cast<char16_t>(unit), pending);
        } else {
            AppendUtf8(text, unit);
        }
    }
    Flush(text, pending);
    // A document cut in the middle of a unit ends with one replacement character for the leftover
    // bytes.
    if (!bytes.empty()) AppendUtf8(text, Replacement);
    return text;
}

}  // namespace

// The result views either `bytes` or `storage`, so both must outlive it. Each round replaces one
// malformed sequence and then copies the valid run after it: 61 FF 62 becomes "a", U+FFFD, "b".
std::string_view RepairUtf8(std::string_view bytes, std::string& storage) {
    auto end = SkipValidUtf8(bytes, 0);
    if (end == bytes.size()) return bytes;

    storage.assign(bytes.substr(0, end));
    while (end < bytes.size()) {
        AppendUtf8(storage, NextCodePoint(bytes, end));
        const auto start = end;
        end = SkipValidUtf8(bytes, start);
        storage.append(bytes.substr(start, end - start));
    }
    return storage;
}

std::string_view DecodeDocument(std::string_view bytes, TextEncoding encoding, std::string& storage) {
    // The little-endian UTF-32 mark begins with the UTF-16 one, so it is tried first.
    static constexpr std::pair<std::string_view, TextEncoding> Marks[] = {
        {"\xEF\xBB\xBF"sv, TextEncoding::Utf8},           {"\xFF\xFE\0\0"sv, TextEncoding::Utf32LittleEndian},
        {"\0\0\xFE\xFF"sv, TextEncoding::Utf32BigEndian}, {"\xFF\xFE"sv, TextEncoding::Utf16LittleEndian},
        {"\xFE\xFF"sv, TextEncoding::Utf16BigEndian},
    };
    // A mark overrides the encoding passed in and is removed from the text. The `sv` suffix on the
    // marks keeps their zero bytes; without it the big-endian UTF-32 mark would be empty and match
    // every document.
    for (const auto& [mark, marked] : Marks) {
        if (bytes.starts_with(mark)) {
            bytes.remove_prefix(mark.size());
            encoding = marked;
            break;
        }
    }
    if (encoding == TextEncoding::Utf8) return RepairUtf8(bytes, storage);

    const bool isUtf16 = encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
    const bool bigEndian = encoding == TextEncoding::Utf16BigEndian || encoding == TextEncoding::Utf32BigEndian;
    storage = DecodeWide(bytes, isUtf16 ? 2 : 4, bigEndian);
    return storage;
}

void AppendUnit(std::string& text, char16_t unit, char16_t& pending) {
    if (pending != 0 && IsLowSurrogate(unit)) {
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
        // exchange also clears `pending`, so the pair is used once.
        AppendUtf8(text,
                   static_cast<char32_t>(0x10000 + ((std::exchange(pending, 0) - 0xD800) << 10) + (unit - 0xDC00)));
        return;
    }
    // A high surrogate that no low one followed is replaced here, before the current unit, which
    // keeps the text in order.
    Flush(text, pending);
    if (IsHighSurrogate(unit)) {
        pending = unit;
    } else {
        AppendUtf8(text, unit);
    }
}

// Clears `pending` as it tests it, so a second call adds nothing.
void Flush(std::string& text, char16_t& pending) {
    if (std::exchange(pending, 0) != 0) AppendUtf8(text, Replacement);
}

}  // namespace scorvex::text_decoding
