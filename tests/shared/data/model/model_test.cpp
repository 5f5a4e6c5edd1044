/*
 * Checks the basic value and container types of the data layer: points, localized texts, records,
 * links between records, and read-only lists and dictionaries. Objects are built by hand; the
 * lists hold pointers to icons in local arrays, which must outlive them. A localized text keeps
 * what it shows apart from what it stores, so the order of Set and SetLanguage decides the
 * outcome. Lists search records by their fields, and dictionaries compare their entries in order.
 */
#include <climits>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/wire.h"
#include "shared/data/model/icon.h"
#include "shared/data/model/point.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/data/model/read_only_dictionary.h"
#include "shared/data/schema/schema.h"

namespace scorvex {
namespace {

// Holds at compile time: index arithmetic and the standard range algorithms depend on it.
static_assert(std::ranges::random_access_range<ReferenceList<Icon>>);

TEST(Point, MeasuresAnglesFromTheYAxis) {
    // Zero lies along growing y and the angle opens towards growing x, so (1, 0) is a quarter
    // turn. Coinciding points give 0.
    EXPECT_EQ(Point::AngleBetween({1, 0}, Point::Zero), std::numbers::pi_v<float> / 2);
    EXPECT_EQ(Point::AngleBetween({0, 1}, Point::Zero), 0);
    EXPECT_EQ(Point::AngleBetween({0, -1}, Point::Zero), std::numbers::pi_v<float>);
    EXPECT_EQ(Point::AngleBetween({4, 4}, {4, 4}), 0);
    EXPECT_EQ(Point::Distance({4, 6}, {1, 2}), 5);
}

TEST(Point, OrdersByLengthThenCoordinates) {
    std::vector<Point> points{{0, 5}, {3, 3}, {1, 0}, {0, 1}, {0, -1}};
    std::ranges::sort(points);
    // (3, 3) has length 4.24 and precedes (0, 5) with 5. The three points of length 1 are ordered
    // by X, then by Y.
    EXPECT_EQ(points, (std::vector<Point>{{0, -1}, {0, 1}, {1, 0}, {3, 3}, {0, 5}}));
}

TEST(Point, WrapsPrintsAndTravels) {
    // Coordinates wrap around at the 32-bit limits.
    EXPECT_EQ((Point{INT_MAX, 1} + Point{1, 1}), (Point{INT_MIN, 2}));
    // Negating INT_MIN gives INT_MIN again, and doubling that wraps to 0; the other coordinate is
    // -3 * 2 = -6.
    EXPECT_EQ((-Point{INT_MIN, 3} * 2), (Point{0, -6}));
    EXPECT_EQ((Point{-3, 7}).ToString(), "[-3;7]");
    EXPECT_EQ(FromMessagePack<Point>(ToMessagePack(Point{-3, 7})), (Point{-3, 7}));
}

// The odd case of "EN-us" is deliberate input: language ids match without regard to case.
LocalizedString EnglishAndRussian() {
    LocalizedString text;
    text.Set("EN-us", "Hi");
    text.Set("ru-RU", "Привет");
    return text;
}

TEST(LocalizedString, FallsBackOnlyForAKnownLanguageWithoutText) {
    auto text = EnglishAndRussian();
    // Shown before a language has been chosen.
    EXPECT_EQ(text.Value(), "Hi");
    // "de-DE" is known but has no text, so English stands in; "pl-PL" is unknown at this point and
    // shows nothing.
    for (const auto& [language, shown] : {std::pair{"RU-ru", "Привет"}, {"de-DE", "Hi"}, {"pl-PL", ""}}) {
        text.SetLanguage(language);
        EXPECT_EQ(text.Value(), shown) << language;
    }
    // A new text has no current text at all, which differs from an empty one.
    EXPECT_EQ(LocalizedString::Create().CurrentText(), std::nullopt);
}

TEST(LocalizedString, ShowsAWriteOnlyAfterTheNextSwitch) {
    auto text = EnglishAndRussian();
    text.SetLanguage("en-US");
    text.Set("en-US", "Bye");
    // Value shows what the last switch picked. Set changes the stored text, and even a switch to
    // the same language brings it into view.
    EXPECT_EQ(text.Value(), "Hi");
    text.SetLanguage("en-US");
    EXPECT_EQ(text.Value(), "Bye");

    // From here on writes throw while reads go on as before.
    text.SetReadOnly();
    EXPECT_THROW(text.Set("en-US", "No"), InvalidOperationException);
    EXPECT_THROW(text.Remove("en-US"), InvalidOperationException);
    EXPECT_EQ(text["en-US"], "Bye");
}

TEST(LocalizedString, KeepsNewLanguagesInOrder) {
    auto text = EnglishAndRussian();
    text.Set("pl-PL", "Hej");
    // The 13 languages known from the start plus the new one. It goes to its sorted place, index
    // 9, and the texts behind it must move along with their ids, as the "ru-RU" check shows.
    EXPECT_THAT(text.Keys(), testing::SizeIs(14));
    EXPECT_EQ(text.Keys()[9], "pl-PL");
    EXPECT_EQ(text["ru-RU"], "Привет");

    EXPECT_TRUE(text.Remove("PL-pl"));
    EXPECT_EQ(text["pl-PL"], std::nullopt);
    // Removing takes the text away but keeps the language as a key, so the object differs from a
    // fresh one.
    EXPECT_NE(text, EnglishAndRussian());

    // Holds a text beforehand to show that a failed search clears it.
    LocalizedString::OptionalText found = "stale";
    EXPECT_FALSE(text.TryGetValue("pl-PL", found));
    EXPECT_EQ(found, std::nullopt);
    EXPECT_TRUE(text.TryGetValue("en-us", found));
    EXPECT_EQ(found, "Hi");
    // The key without text matches an absent value; an unknown language does not, as the last line
    // shows.
    EXPECT_TRUE(text.Contains("pl-PL", std::nullopt));
    // With a value given, the text must match in case too, unlike the comparison of whole objects.
    EXPECT_FALSE(text.Remove("en-US", "HI"));
    EXPECT_TRUE(text.Remove("en-US", "Hi"));
    EXPECT_EQ(text["en-US"], std::nullopt);
    EXPECT_FALSE(text.Remove("xx-XX", std::nullopt));
}

TEST(LocalizedString, EqualityAndHashIgnoreCase) {
    auto shouted = EnglishAndRussian();
    // Cyrillic capitals, so folding ASCII letters alone would not pass.
    shouted.Set("ru-RU", "ПРИВЕТ");
    EXPECT_EQ(shouted, EnglishAndRussian());
    EXPECT_EQ(shouted.GetHashCode(), EnglishAndRussian().GetHashCode());
}

TEST(PrecompiledStrings, FollowTheExactLanguageId) {
    // The language is shared by the whole class, so it is set before each lookup and no order of
    // calls matters.
    const auto in = [](std::string_view language, PrecompiledStringId id) {
        LocalizedStringsPrecompiled::SetLanguage(language);
        return LocalizedStringsPrecompiled::GetString(id);
    };
    using enum PrecompiledStringId;
    EXPECT_EQ(in("ru-RU", LoadingLabel), "Загрузка");
    // There is no Russian text for this id, so the English one appears; the same happens for an id
    // in the wrong case, as "RU-RU" shows.
    EXPECT_EQ(in("ru-RU", obbFailedToLoadTitle), "Oops! Something gone wrong!");
    EXPECT_EQ(in("RU-RU", LoadingLabel), "Loading");
    EXPECT_EQ(in("ko-KR", obbReadPermissionButton), "Retry");
    EXPECT_THROW(in("en-US", PrecompiledStringId{55}), ArgumentOutOfRangeException);
}

TEST(Document, ComparesAndPrintsByItsFields) {
    Icon a;
    Icon b;
    a.Id = b.Id = "a";
    a.Width = b.Width = 64;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Unset texts print as nothing and unset numbers as 0.
    EXPECT_EQ(a.ToString(), "Id: a, Path: , Name: , Width: 64, Height: 0");

    b.Id = "B";
    EXPECT_NE(a, b);
    // Ids compare by character code, so small "a" follows capital "B".
    EXPECT_EQ(a.CompareTo(b), 1);
}

TEST(DocumentLinks, ThrowInPlaceOfLeadingNowhere) {
    EXPECT_THROW(*Embedded<Icon>(), NullReferenceException);
    EXPECT_THROW(*DocumentReference<Icon>(), NullReferenceException);
    // Get on a link that was not assigned gives null, where dereferencing throws.
    EXPECT_EQ(DocumentReference<Icon>().Get(), nullptr);
    EXPECT_THROW(ReadOnlyList<Icon>().front(), ArgumentOutOfRangeException);
    EXPECT_THROW(ReadOnlyList<Icon>().back(), ArgumentOutOfRangeException);

    DocumentReference<Icon> byNumber;
    DocumentReference<Icon> byText;
    // Assign sets the entity and the id but looks nothing up. The number 5 and the text "5" stay
    // different ids, and Get fails until the link is resolved.
    byNumber.Assign(SchemaSet::All()[SchemaIndex::Icon], 5);
    byText.Assign(SchemaSet::All()[SchemaIndex::Icon], "5");
    EXPECT_NE(byNumber, byText);
    EXPECT_EQ(byNumber.ToString(), "id: 5, entity: Icon");
    EXPECT_THAT([&] { byNumber.Get(); },
                testing::ThrowsMessage<InvalidOperationException>(
                    "Broken Icon reference with id 5. Consider calling Resolve() before using Value."));
}

TEST(ReadOnlyList, SearchesWithinARange) {
    Icon icons[4];
    // Equal ids make equal records, so a search for icons[1] may end at index 3.
    for (int i = 0; i < 4; ++i) icons[i].Id = i % 2 ? "b" : "a";  // a b a b
    const ReadOnlyList<Icon> list{&icons[0], &icons[1], &icons[2], &icons[3]};
    const auto isB = [](const Icon& icon) { return icon.Id == "b"; };

    EXPECT_EQ(list.IndexOf(icons[1]), 1);
    EXPECT_EQ(list.IndexOf(icons[1], 2), 3);
    // One step from index 2 looks at index 2 alone. A start of 4, just past the end, is allowed
    // and finds nothing.
    EXPECT_EQ(list.IndexOf(icons[1], 2, 1), -1);
    EXPECT_EQ(list.IndexOf(icons[1], 4), -1);
    EXPECT_EQ(list.LastIndexOf(icons[0]), 2);
    EXPECT_EQ(list.LastIndexOf(icons[0], 1), 0);
    // Backward searches count down from the start, so this looks at index 3 alone, which is a "b".
    EXPECT_EQ(list.LastIndexOf(icons[0], 3, 1), -1);
    EXPECT_EQ(list.FindIndex(isB), 1);
    EXPECT_EQ(list.FindIndex(2, isB), 3);
    EXPECT_EQ(list.FindIndex(1, 0, isB), -1);
    EXPECT_EQ(list.FindLastIndex(isB), 3);
    EXPECT_EQ(list.FindLastIndex(2, isB), 1);
    EXPECT_EQ(list.FindLastIndex(2, 1, isB), -1);
    // An empty list answers -1 although it has no valid start index.
    EXPECT_EQ(ReadOnlyList<Icon>::Empty().FindLastIndex(isB), -1);
    EXPECT_EQ(ReadOnlyList<Icon>::Empty().LastIndexOf(icons[0]), -1);

    // Refused are a negative start or count, a start beyond 4, and a range past the end: 2 + 3 >
    // 4.
    for (const auto& [start, count] : {std::pair{-1, 1}, {5, 0}, {2, 3}, {0, -1}}) {
        EXPECT_THROW(list.FindIndex(start, count, isB), ArgumentOutOfRangeException) << start << "," << count;
        EXPECT_THROW(list.GetRange(start, count), ArgumentOutOfRangeException) << start << "," << count;
    }
    // Backwards the start must be an existing index, so 4 fails here; {1, 3} would reach down to 1
    // - 3 + 1 = -1.
    for (const auto& [start, count] : {std::pair{4, 1}, {-1, 0}, {1, 3}, {1, -1}}) {
        EXPECT_THROW(list.FindLastIndex(start, count, isB), ArgumentOutOfRangeException) << start << "," << count;
    }
}

TEST(ReadOnlyList, CopiesWhatTheCallerOwns) {
    Icon icons[3];
    icons[0].Id = "x", icons[1].Id = "y", icons[2].Id = "z";
    const ReadOnlyList<Icon> list{&icons[0], &icons[1], &icons[2]};

    EXPECT_EQ(list.GetRange(1, 2), (std::vector<const Icon*>{&icons[1], &icons[2]}));
    // An empty range may begin right at the end.
    EXPECT_TRUE(list.GetRange(3, 0).empty());
    EXPECT_EQ(list.ConvertAll([](const Icon& icon) { return icon.Id; }), (std::vector<std::string>{"x", "y", "z"}));
    std::string walked;
    list.ForEach([&](const Icon& icon) { walked += icon.Id; });
    EXPECT_EQ(walked, "xyz");
    // Shrinking the returned array leaves the list at three entries.
    auto copy = list.ToArray();
    copy.pop_back();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.IsReadOnly());

    // Three pointers from offset 1 just fill the four places and leave the first one null; from
    // offset 2 they would need five.
    std::vector<const Icon*> target(4);
    list.CopyTo(target, 1);
    EXPECT_EQ(target, (std::vector<const Icon*>{nullptr, &icons[0], &icons[1], &icons[2]}));
    EXPECT_THROW(list.CopyTo(target, 2), ArgumentException);
}

TEST(ReadOnlyDictionary, ReadsWhatItWrapsAndComparesInOrder) {
    using Wrapped = Dictionary<std::string, int>;
    using Read = ReadOnlyDictionary<std::string, int>;
    const Shared<const Wrapped> ab = Wrapped{{"a", 1}, {"b", 2}};
    const Read dictionary(ab);

    EXPECT_EQ(dictionary["b"], 2);
    EXPECT_THROW(dictionary["c"], KeyNotFoundException);
    int value = 7;
    EXPECT_FALSE(dictionary.TryGetValue("c", value));
    // A failed search resets the value, 7 before, to 0.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(dictionary.ContainsValue(2));
    EXPECT_TRUE(dictionary.Contains({"a", 1}));
    EXPECT_FALSE(dictionary.Contains({"a", 2}));
    EXPECT_EQ(dictionary.Keys(), (std::vector<std::string>{"a", "b"}));
    // The text form is the number of entries.
    EXPECT_EQ(dictionary.ToString(), "2");

    EXPECT_EQ(dictionary, Read(Wrapped{{"a", 1}, {"b", 2}}));
    // The entries are the same but in another order, which makes the dictionaries unequal, also
    // against a plain wrapped one.
    EXPECT_NE(dictionary, Read(Wrapped{{"b", 2}, {"a", 1}}));
    EXPECT_EQ(dictionary, *ab);
    EXPECT_NE(dictionary, (Wrapped{{"b", 2}, {"a", 1}}));
    EXPECT_EQ(dictionary.GetHashCode(), Read(ab).GetHashCode());

    const Read& empty = Read::Empty();
    // Wrapping null behaves like the shared empty dictionary: it hashes alike, and lookups there
    // miss in the usual way.
    EXPECT_EQ(Read::Create(nullptr).GetHashCode(), empty.GetHashCode());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FALSE(empty.ContainsKey("a"));
    EXPECT_THROW(empty["a"], KeyNotFoundException);
    EXPECT_EQ(Read::Create(Wrapped{}), empty);
}

}  // namespace
}  // namespace scorvex
