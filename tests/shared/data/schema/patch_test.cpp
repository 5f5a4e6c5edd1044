// Objects of up to four members enumerate backwards, so where order matters these patches use the list form.

#include "tests/shared/data/schema/loading.h"

namespace scorvex::test {
namespace {

using testing::StartsWith;

// An entry that would change a scalar counts only when it has more than one member: {"Width": 5}
// leaves Width at 1, while an Id or a Height beside it lets the change through. This is why many
// patches below carry an "Id" next to the one field they are about.
TEST(Patch, ChangesFieldsOnlyWhenItHasMoreThanOneMember) {
    // In the list case the entries apply in turn: 5 is set, {"Width": 6} has no Id and is passed
    // over, then 7 wins. The long hex key acts as another key for the icons, but only without an
    // "Icon" member: with an empty "Icon" beside it, Width stays 1.
    const std::pair<const char*, int> cases[] = {
        {R"("Icon": {"a": {"Width": 5}})", 1},
        {R"("Icon": {"a": {"Id": "a", "Width": 5}})", 5},
        {R"("Icon": {"a": {"Height": 2, "Width": "50"}})", 50},
        {R"("Icon": [{"Id": "a", "Width": 5}, {"Width": 6}, {"Id": "a", "Width": 7}])", 7},
        {R"("Icon": {"a": 5})", 1},
        {R"("56fd78103302cd2a2098df45": [{"Id": "a", "Width": 5}])", 5},
        {R"("56fd78103302cd2a2098df45": [{"Id": "a", "Width": 5}], "Icon": {})", 1},
    };
    for (const auto& [patch, width] : cases) {
        EXPECT_EQ(LoadCollections(R"("Icon": [{"Width": 1, "Id": "a"}])", {patch})->GetIcon("a").Width, width) << patch;
    }
}

// Ids match by case, so "b": null does not remove B, and Z is ignored because 5 is not an object.
// C keeps its place although the patch names it, unlike an entry of an embedded list. Map is null
// in the base and RoadType absent from it, so neither takes a record from the patch, and the total
// stays at three.
TEST(Patch, AddsAndRemovesRootsButNeverMovesThem) {
    const auto data = LoadCollections(R"("Icon": [{"Id": "A"}, {"Id": "B"}, {"Id": "C"}], "Map": null)",
                                      {R"("Icon": {"C": {}, "X": {"Id": "X"}, "A": null, "b": null, "Z": 5},
                                          "Map": [{"Id": "lost"}], "RoadType": [{"Id": "lost"}])"});
    EXPECT_EQ(IdsOf(data->GetIcons(true)), "B C X");
    EXPECT_FALSE(data->HasIcon("A"));
    EXPECT_EQ(data->GetAllDocuments().size(), 3U);
}

// A named entry moves to the position it has in the patch, and a new one goes to the end. For [9,
// 1] over 1 2 3, 9 is appended, then 1 goes to index 1, giving 2 1 3 9. The patch of "s" has a
// single member, yet the embedded list is still reached.
TEST(Patch, ReordersEmbeddedLists) {
    const auto after = [](const std::string& patch) {
        const auto data =
            LoadCollections(R"("ItemDropSet": [{"Id": "s", "PossibleContent": [{"Id": 1}, {"Id": 2}, {"Id": 3}]}])",
                            {R"("ItemDropSet": {"s": {"PossibleContent": )" + patch + "}}"});
        return IdsOf(data->GetItemDropSet("s").PossibleContent);
    };
    EXPECT_EQ(after(R"([{"Id": 3}, {"Id": 1}])"), "3 1 2");
    // The object enumerates backwards, so 3 comes first and the result equals that of the list
    // above.
    EXPECT_EQ(after(R"({"1": {}, "3": {}})"), "3 1 2");
    EXPECT_EQ(after(R"([{"Id": 9}, {"Id": 1}])"), "2 1 3 9");
    EXPECT_EQ(after(R"({"1": null})"), "2 3");
    // Backwards, 1 and 2 are removed first, but both still count as positions. Entry 3 is then due
    // at index 2 of a list that has become too short, hence the range failure.
    EXPECT_THROW(after(R"({"3": {}, "2": null, "1": null})"), ArgumentOutOfRangeException);
    // The key has to convert to the numeric Id of the entries, even for a removal.
    EXPECT_THROW(after(R"({"one": null})"), FormatException);
}

// Member order in the base matters: Big stands before "Id" in the CarIconSet, so its change is not
// applied and its Width stays 0, while Medium and Small come after and are reached. Small uses the
// form keyed by Id, which can also rename the record. In the ItemIconSet a null clears Big, and
// Small, absent from the base, is not created.
TEST(Patch, ReachesEmbeddedRecordsThatFollowTheId) {
    const auto data = LoadCollections(
        R"("CarIconSet": [{"Big": {"Id": "b"}, "Id": "s", "Medium": {"Id": "m"}, "Small": {"Id": "x"}}],
           "ItemIconSet": [{"Id": "s", "Big": {"Id": "gone"}}])",
        {R"("CarIconSet": {"s": {"Big": {"Id": "b", "Width": 1}, "Medium": {"Id": "m", "Width": 2},
                                 "Small": {"x": {"Id": "renamed", "Width": 3}}}},
            "ItemIconSet": {"s": {"Big": null, "Small": {"Id": "never read", "Width": 4}}})"});

    EXPECT_EQ(IdsOf(data->GetIcons()), "b m renamed");
    EXPECT_EQ(data->GetIcon("b").Width, 0);
    EXPECT_EQ(data->GetIcon("m").Width, 2);
    EXPECT_EQ(data->GetIcon("renamed").Width, 3);
    EXPECT_FALSE(data->GetItemIconSet("s").Big);
}

// References are replaced, not merged. A null list leaves the old one as it was, whereas []
// empties it. A list given as an object or array takes over in enumeration order, without entries
// that are null, not objects or have a null Id. For the single TopLeague, a null Id or a plain
// string such as "B" clears the reference.
TEST(Patch, ReplacesReferences) {
    const auto after = [](const std::string& members) {
        const auto data = LoadCollections(
            R"("League": [{"Id": "A"}, {"Id": "B"}],
               "Season": [{"Id": "s", "TopLeague": {"Id": "A"}, "Leagues": [{"Id": "A"}, null, {"Id": "B"}]}])",
            {R"("Season": [{"Id": "s", )" + members + "}]"});
        const Season& season = data->GetSeason("s");
        return (season.TopLeague ? season.TopLeague->Id : "none") + ": " + IdsOf(season.Leagues);
    };
    EXPECT_EQ(after(R"("TopLeague": {"Id": "B"}, "Leagues": null)"), "B: A B");
    EXPECT_EQ(after(R"("TopLeague": {"Id": null}, "Leagues": {"B": {}, "A": null})"), "none: B");
    EXPECT_EQ(after(R"("TopLeague": "B", "Leagues": [{"Id": "B"}, 5, {"Id": null}, {"Id": "A"}])"), "none: B A");
    EXPECT_EQ(after(R"("Leagues": [])"), "A: ");
}

// The ru-RU text is preferred. Its null in the base reads as an empty text, which {} leaves alone;
// a null in the patch removes it, so the en-US "Hi" shows through. A number becomes its text, and
// null for the whole member leaves no text at all.
TEST(Patch, SetsAndClearsTexts) {
    const auto after = [](const std::string& text) {
        const auto data =
            LoadCollections(R"("LocalizationString": [{"Id": "t", "Text": {"en-US": "Hi", "ru-RU": null}}])",
                            {R"("LocalizationString": [{"Id": "t", "Text": )" + text + "}]"});
        return data->GetLocalizationString("t").Text.CurrentText();
    };
    EXPECT_EQ(after("{}"), "");
    EXPECT_EQ(after(R"({"ru-RU": null, "notes": "x"})"), "Hi");
    EXPECT_EQ(after(R"({"ru-RU": 5})"), "5");
    EXPECT_EQ(after("null"), std::nullopt);
}

TEST(Patch, ConvertsScalars) {
    const auto after = [](const std::string& members) {
        return LoadCollections(R"("ShopLot": [{"Id": "l", "CyclePeriod": "01:00:00"}])",
                               {R"("ShopLot": [{"Id": "l", )" + members + "}]"});
    };
    // Enumeration names match without regard to case, and a number with no name, such as 77, is
    // kept as it is. The period "1.12:00:00" is one day and twelve hours, so 36 hours. Null is
    // accepted only where the field can be absent.
    EXPECT_EQ(after(R"("Shop": "cyclereward")")->GetShopLot("l").Shop, ShopType::CycleReward);
    EXPECT_EQ(after(R"("Shop": 77)")->GetShopLot("l").Shop, ShopType{77});
    EXPECT_EQ(after(R"("CyclePeriod": "1.12:00:00")")->GetShopLot("l").CyclePeriod, TimeSpan::FromHours(36));
    EXPECT_EQ(after(R"("CyclePeriod": null)")->GetShopLot("l").CyclePeriod, std::nullopt);

    const std::pair<const char*, const char*> failures[] = {
        {R"("Quantity": null)", "InvalidOperationException: Unable to convert null value to type 'Int32'."},
        {R"("Quantity": "many")", "FormatException"},
        {R"("Quantity": [])", "InvalidCastException"},
        {R"("CyclePeriod": true)", "InvalidCastException"},
        {R"("Shop": "Nowhere")", "ArgumentException"},
    };
    for (const auto& [members, failure] : failures) {
        EXPECT_THAT(FailureOf([&] { after(members); }), StartsWith(failure)) << members;
    }
}

// A patch takes a date with or without milliseconds, with an offset or without a time; 14:00 at
// +02:00 is the same instant as 12:00 UTC. A bare date gets no zone, so it is compared with
// FromParts rather than Utc.
TEST(Patch, ReadsADateInAnyOfItsCommonFormsWhereTheStreamTakesOnlyOne) {
    const auto after = [](const std::string& date) {
        return LoadCollections(R"("Season": [{"Id": "s", "StartDate": "2018-03-01T00:00:00.000Z"}])",
                               {R"("Season": [{"Id": "s", "StartDate": )" + date + "}]"})
            ->GetSeason("s")
            .StartDate;
    };
    const DateTime noon = DateTime::Utc(2018, 3, 2, 12);
    EXPECT_EQ(after(R"("2018-03-02T12:00:00.000Z")"), noon);
    EXPECT_EQ(after(R"("2018-03-02T12:00:00Z")"), noon);
    EXPECT_EQ(after(R"("2018-03-02T14:00:00+02:00")"), noon);
    EXPECT_EQ(after(R"("2018-03-02")"), DateTime::FromParts(2018, 3, 2));
    EXPECT_THAT(FailureOf([&] { after(R"("the second of March")"); }), StartsWith("FormatException"));
    EXPECT_THAT(FailureOf([&] { after("null"); }),
                StartsWith("InvalidOperationException: Unable to convert null value to type 'DateTime'."));
    // The same text that a patch accepts above is refused in the base document, whose reader
    // insists on the milliseconds.
    EXPECT_THAT(FailureOf([] { LoadCollections(R"("Season": [{"Id": "s", "StartDate": "2018-03-02T12:00:00Z"}])"); }),
                StartsWith("FormatException"));
}

// Id 1 is CaseOpenTime. A change finds its record by that name only, so under the key "1"
// MinimumValue stays 0, while a removal works with the number as well as with the name in any
// case.
TEST(Patch, FindsAnEnumerationIdByNameButRemovesByNumberToo) {
    const auto after = [](const std::string& patch) {
        return LoadCollections(R"("BuffCoefficient": [{"Id": 1}])", {R"("BuffCoefficient": )" + patch});
    };
    EXPECT_EQ(after(R"({"CaseOpenTime": {"Id": 1, "MinimumValue": 5}})")->GetBuffCoefficients()[0].MinimumValue, 5);
    EXPECT_EQ(after(R"({"1": {"Id": 1, "MinimumValue": 5}})")->GetBuffCoefficients()[0].MinimumValue, 0);
    EXPECT_TRUE(after(R"({"1": null})")->GetBuffCoefficients().empty());
    EXPECT_TRUE(after(R"({"caseopentime": null})")->GetBuffCoefficients().empty());
}

// Patches are merged before they are applied. {"Width": 2} alone would have one member and be
// ignored, but merged with the first patch it joins "Name" and sets Width to 2. The null for b
// survives the merge, so the later full entry does not bring b back.
TEST(Patch, SeveralMergeAndARemovalOutlastsLaterChanges) {
    const auto data = LoadCollections(R"("Icon": [{"Id": "a"}, {"Id": "b"}])",
                                      {R"("Icon": {"a": {"Width": 1, "Name": "first"}, "b": null})",
                                       R"("Icon": {"a": {"Width": 2}, "b": {"Id": "b", "Width": 2}})"});
    EXPECT_EQ(IdsOf(data->GetIcons()), "a");
    EXPECT_EQ(data->GetIcon("a").ToString(), "Id: a, Path: , Name: first, Width: 2, Height: 0");
}

}  // namespace
}  // namespace scorvex::test
