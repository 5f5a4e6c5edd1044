/*
 * Checks the text functions on UTF-8 strings: three ways of ordering, case mapping, trimming and
 * padding, counting, decoding, splitting and replacing. The ordering tests hand a comparison
 * function and a sorted list to ExpectAscending.
 */
#include "base/text.h"

#include <compare>

#include <gmock/gmock.h>

#include "base/failures.h"

namespace scorvex {
namespace {

using testing::ElementsAre;

// Compares each text with each, itself included, so the list must ascend strictly. The result must
// be exactly -1, 0 or 1.
void ExpectAscending(int (*compare)(std::string_view, std::string_view), const std::vector<std::string>& texts) {
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = 0; b < texts.size(); ++b) {
            EXPECT_EQ(compare(texts[a], texts[b]), (a > b) - (a < b)) << texts[a] << " against " << texts[b];
        }
    }
}

TEST(TextOrder, OrdinalGoesByUtf16Units) {
    // U+1F600 begins with the unit 0xD83D and so sorts before U+E000, although its UTF-8 bytes are
    // greater.
    ExpectAscending(CompareOrdinal, {"", "B", "_", "a", "ab", "я", "\uD7FF", "\U0001F600", "\uE000", "\uFF21"});
}

TEST(TextOrder, IgnoringCaseFoldsToUpper) {
    // "_" lies between the upper and the lower case letters in ASCII, so it follows "z" only
    // because letters fold to upper case.
    ExpectAscending(CompareIgnoreCase, {"", "1", "a", "AB", "a_", "B", "z", "_", "а", "Б", "\U0001F600", "\uFF21"});
    EXPECT_TRUE(EqualsIgnoreCase("Привет-Id", "пРИВЕТ-iD"));
    // Unicode's upper case of "ı" is "I", but this comparison keeps them apart.
    EXPECT_FALSE(EqualsIgnoreCase("ıd", "ID"));
    EXPECT_TRUE(StartsWithIgnoreCase("Application/JSON", "application/"));
    EXPECT_FALSE(EndsWithIgnoreCase("json", ".JSON"));
}

TEST(TextOrder, CollationPutsPunctuationFirstAndBreaksTiesByCase) {
    // Case decides only between texts that are otherwise equal: "Ab" follows "aB" but still
    // precedes "ac". Digits go one by one, so "10" precedes "9".
    ExpectAscending(CompareCollated,
                    {"", " ", "_", "-", "~", "10", "9", "a", "A", "a_b", "a1", "ab", "aB", "Ab", "ac", "B", "я", "Я"});
}

TEST(Text, CaseAndNormalisationAreUnicode) {
    // Characters map one to one, so "ß" does not grow into "SS".
    EXPECT_EQ(ToUpper("ёжик straße i"), "ЁЖИК STRAßE I");
    EXPECT_EQ(ToLower("ÉCOLE I"), "école i");
    EXPECT_EQ(NormalizeNfc("e\u0301и\u0306"), "éй");
}

TEST(Text, TrimsAndPads) {
    EXPECT_EQ(Trim("\u00A0\t a b\u3000\n"), "a b");
    EXPECT_EQ(TrimStart(" a "), "a ");
    EXPECT_EQ(TrimEnd(" я "), " я");
    EXPECT_EQ(Trim("//a/b/", "/"), "a/b");
    EXPECT_EQ(Trim("///", "/"), "");
    EXPECT_TRUE(IsNullOrWhiteSpace(" \u2003"));
    EXPECT_EQ(PadLeft("яя", 3, '0'), "0яя");
    EXPECT_EQ(PadRight("long", 2), "long");
}

TEST(Text, CountsUtf16UnitsAndNeverSplitsACharacter) {
    const std::string text = "aя\U0001F600z";
    EXPECT_EQ(Utf16Length(text), 5U);
    EXPECT_EQ(CodePointCount(text), 4U);
    // The emoji takes units 3 and 4; a limit of 3 would cut the pair in half, so all of it is left
    // out.
    EXPECT_EQ(TruncateUtf16(text, 3), "aя");
    EXPECT_EQ(TruncateUtf16(text, 4), "aя\U0001F600");
    EXPECT_EQ(ToUtf16(text), u"aя\U0001F600z");
    EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
}

TEST(Text, MalformedInputReadsAsReplacementCharacters) {
    // In turn: a byte that UTF-8 never uses, a sequence cut short, an overlong zero and an encoded
    // surrogate.
    for (const auto* malformed : {"\xFF", "a\xD1", "\xC0\x80", "\xED\xA0\x80"}) {
        EXPECT_FALSE(IsValidUtf8(malformed));
        EXPECT_EQ(ToUtf32(malformed).back(), U'\uFFFD');
    }
    // The replacement character is valid in itself, so finding one does not prove that the input
    // was malformed.
    EXPECT_TRUE(IsValidUtf8("\uFFFD"));
    EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'a'}), "\uFFFDa");
}

TEST(Text, SplitsAndReplaces) {
    EXPECT_THAT(Split("/a//b", '/'), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(Split("", ','), ElementsAre(""));
    EXPECT_THAT(SplitAny("( 12 , 10 )", ",() ", SplitOptions::RemoveEmptyEntries), ElementsAre("12", "10"));
    // Inserted text is not searched again, or this replacement would never end.
    EXPECT_EQ(Replace("aaa-aa", "aa", "aaa"), "aaaa-aaa");
    EXPECT_THROW(Replace("a", "", "b"), ArgumentException);
}

}  // namespace
}  // namespace scorvex
