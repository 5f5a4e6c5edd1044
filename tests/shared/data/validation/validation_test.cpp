/*
 * Checks which game data the validation refuses, word for word, and which members are derived from
 * data that loads. Small builders write records in a shorthand with single quotes and @Id
 * references, Collection joins them into named collections, and Gang and Campaign add the
 * supporting records that the rules ask for. Verdict loads the result and turns it into either the
 * refusal message or Accepted, which ExpectVerdicts compares with the expected text. The fixtures
 * satisfy the rules that are not under test, because a load reports a single refusal and an
 * unrelated one would hide the message wanted. The DerivedMembers tests call LoadSmallGame
 * directly and inspect the loaded data.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/data/small_game.h"

namespace scorvex {
namespace {

// Stands for a load without a refusal, so that passing and failing cases can share one table. It
// must differ from the refusal messages.
const std::string Accepted = "accepted";

// Only InvalidOperationException counts as a verdict. Other kinds of failure, such as malformed
// data, leave the function and fail the test instead of passing for a refusal.
std::string Verdict(const std::string& collections) {
    try {
        LoadSmallGame(collections);
        return Accepted;
    } catch (const InvalidOperationException& refusal) {
        return refusal.Message();
    }
}

/// Pairs of collections and the verdict on them.
void ExpectVerdicts(std::initializer_list<std::pair<std::string, std::string>> cases) {
    for (const auto& [collections, verdict] : cases) {
        // The collections are printed on a mismatch, since a row has no other name.
        EXPECT_EQ(Verdict(collections), verdict) << collections;
    }
}

// The result ends in a comma and a space so that several collections can be joined with a plus
// sign. Collection("Season", {"{'Id': 'A'}"}) gives 'Season': [{'Id': 'A'}], with that ending.
std::string Collection(std::string_view schema, const std::vector<std::string>& records) {
    return fmt::format("'{}': [{}], ", schema, Join(", ", records));
}

// The nested item gets the same id as the record because validation refuses an item whose id
// differs. The extra members follow the item, and when there are none the record simply ends in a
// comma.
std::string ItemRecord(std::string_view id, ItemType type, std::string_view members = {}) {
    return fmt::format("{{'Id': '{0}', 'Item': {{'Id': '{0}', 'Type': {1}}}, {2}}}", id, static_cast<int>(type),
                       members);
}

/// Skins, the pistols Colt and Glock, the melee weapon Bat, and the given playcards.
std::string Gang(const std::vector<std::string>& playcards) {
    // The numbers in 'Type' are what a playcard's weapon specialization is held against: 2 fits
    // Colt and Glock, 6 makes Bat the misfit. Plain is the only default skin. The single weapon
    // level is needed because without one the highest defined level is the lowest int and the
    // weapons would be refused.
    return Collection("PlaycardSkinTemplate", {ItemRecord("Plain", ItemType::PlaycardSkin, "'IsDefault': true"),
                                               ItemRecord("Fancy", ItemType::PlaycardSkin)}) +
           Collection("WeaponTemplate", {ItemRecord("Colt", ItemType::Weapon, "'Type': 2"),
                                         ItemRecord("Glock", ItemType::Weapon, "'Type': 2"),
                                         ItemRecord("Bat", ItemType::Weapon, "'Type': 6")}) +
           Collection("WeaponLevelTemplate", {"{'Id': 0}"}) + Collection("PlaycardTemplate", playcards);
}

// The defaults give a valid playcard: no weapons, and two skins of which exactly one is a default.
// Tests override one list at a time to break one rule.
std::string Gunman(std::string_view id, std::string_view weapons = {}, std::string_view skins = "@Fancy, @Plain") {
    return ItemRecord(id, ItemType::Playcard,
                      fmt::format("'WeaponSpecialization': 2, 'Weapons': [{}], 'Skins': [{}]", weapons, skins));
}

// The map takes the mission's id because the two must match. The default enemy refers to Thug and
// Colt, so the mission only loads next to the records that Campaign adds.
std::string Mission(std::string_view id, std::string_view required = {},
                    std::string_view enemies = "{'Playcard': @Thug, 'RangedWeapon': @Colt}") {
    return fmt::format("{{'Id': '{0}', 'Map': {{'Id': '{0}'}}, 'RequiredMissions': [{1}], 'Enemies': [{2}]}}", id,
                       required, enemies);
}

// Supplies the playcard Thug, which the default enemy of Mission refers to, along with the weapons
// and skins from Gang.
std::string Campaign(const std::vector<std::string>& missions) {
    return Gang({Gunman("Thug")}) + Collection("CampaignMission", missions);
}

// Includes the quotes, so the result goes into a record as it is. The day is padded to two digits:
// 5 gives '2030-01-05T00:00:00.000Z'.
std::string January(int day) { return fmt::format("'2030-01-{:02}T00:00:00.000Z'", day); }

/// A sound tournament; `overrides` come last and so win.
std::string Cup(std::string_view id, int firstDay, int lastDay, std::string_view overrides = {}) {
    // Both periods are one minute, the shortest length that passes, since the tests see 00:00:59
    // refused for either. An override repeats a key that is already present, and the later value
    // counts.
    return fmt::format(
        "{{'Id': '{}', 'Name': 'Cup', 'StartDate': {}, 'EndDate': {}, 'GamePhasePeriod': '00:01:00', "
        "'HaltPhasePeriod': '00:01:00', 'Rewards': [{{'Id': 1}}], {}}}",
        id, January(firstDay), January(lastDay), overrides);
}

// Seasons name their end FinishDate where tournaments use EndDate. No name is given, which is why
// the expected message shows empty brackets.
std::string SeasonRecord(std::string_view id, int firstDay, int lastDay) {
    return fmt::format("{{'Id': '{}', 'StartDate': {}, 'FinishDate': {}}}", id, January(firstDay), January(lastDay));
}

TEST(Validation, EveryItemBackedSchemaNeedsItsOwnItem) {
    // TypeNote holds the ending of the wrong-type message, which differs between schemas: the
    // first five rows add " (Goods)", the others add nothing.
    const struct {
        const char* Schema;
        ItemType Type;
        const char* TypeNote;
    } schemas[] = {
        {"CaseTemplate", ItemType::Case, " (Goods)"},
        {"CarTemplate", ItemType::Car, " (Goods)"},
        {"TalentTemplate", ItemType::Talent, " (Goods)"},
        {"Buff", ItemType::BuffToken, " (Goods)"},
        {"PlaycardEquipment", ItemType::PlaycardEquipment, " (Goods)"},
        {"PlaycardTemplate", ItemType::Playcard, ""},
        {"UtilityItemTemplate", ItemType::UtilityItem, ""},
        {"ArmorItemTemplate", ItemType::ArmorItem, ""},
        {"AmmoItemTemplate", ItemType::AmmoItem, ""},
        {"WeaponTemplate", ItemType::Weapon, ""},
        {"WeaponModificationTemplate", ItemType::WeaponModification, ""},
        {"UpgradeTokenTemplate", ItemType::UpgradeToken, ""},
        {"PlaycardSkinTemplate", ItemType::PlaycardSkin, ""},
    };
    for (const auto& [schema, type, typeNote] : schemas) {
        // The record is 'X' but its item is 'x', so even an item of the right type fails on the
        // id, and ids are shown to be case-sensitive. The weapon level is there for the sake of
        // WeaponTemplate.
        const auto withItem = [&](ItemType itemType) {
            return "'WeaponLevelTemplate': [{'Id': 0}], " +
                   Collection(schema, {fmt::format("{{'Id': 'X', 'Item': {{'Id': 'x', 'Type': {}}}}}",
                                                   static_cast<int>(itemType))});
        };
        // The rows follow the order of the checks: item present, item type, item id. The Goods
        // item has a wrong id as well, yet the type is what gets reported, so the type is checked
        // first.
        ExpectVerdicts({
            {Collection(schema, {"{'Id': 'X'}"}), fmt::format("{}(X) doesn't not have Item value.", schema)},
            {withItem(ItemType::Goods), fmt::format("{}(X) has wrong Item.Type value{}.", schema, typeNote)},
            {withItem(type), "Id(X) doesn't not match Item.X(x) value."},
        });
    }
}

TEST(Validation, PlaycardsOwnOneDefaultSkinAndFittingWeapons) {
    // Listing Plain twice counts as two default skins. A weapon may appear only once across all
    // playcards, and twice within one card is also a duplicate, with that card named once. In the
    // last case the owners of Colt are given as D, C and A but named in id order, and B is left
    // out because it owns Glock.
    ExpectVerdicts({
        {Gang({Gunman("P", "", "@Fancy")}),
         "playcardTemplate (P) must have one only default skin, default skins count: 0."},
        {Gang({Gunman("P", "", "@Plain, @Plain")}),
         "playcardTemplate (P) must have one only default skin, default skins count: 2."},
        {Gang({Gunman("P", "@Bat")}), "PlaycardTemplate(P) wrong weapon specialization  Bat."},
        {Gang({Gunman("P", "@Colt, @Colt")}), "Duplicate weapon Colt, playcards: PlaycardTemplate(P)."},
        {Gang({Gunman("D", "@Colt"), Gunman("C", "@Colt"), Gunman("B", "@Glock"), Gunman("A", "@Colt")}),
         "Duplicate weapon Colt, playcards: PlaycardTemplate(A), PlaycardTemplate(C), PlaycardTemplate(D)."},
    });
}

TEST(Validation, WeaponLevelsLieWithinTheDefinedOnes) {
    // The default levels are listed with the highest first, so the bounds of 5 and 2 do not follow
    // ascending order in the data.
    const auto weapon = [](int initial, int maximal, std::string_view levels = "{'Id': 5}, {'Id': 2}") {
        const auto members = fmt::format("'InitialLevel': {}, 'MaximalLevel': {}", initial, maximal);
        return Collection("WeaponTemplate", {ItemRecord("W", ItemType::Weapon, members)}) +
               fmt::format("'WeaponLevelTemplate': [{}]", levels);
    };
    // The initial level is held against the highest defined level and the maximal level against
    // the lowest, so 5 and 2 lie exactly on the bounds and pass. With 6 and 1 both are out of
    // range, and the initial level is reported first. Without defined levels the highest stays at
    // the lowest int, so an initial level of 1 already exceeds it.
    ExpectVerdicts({
        {weapon(5, 2), Accepted},
        {weapon(6, 1), "Weapon InitialLevel(6) is greater than max defined level for weapons (5)."},
        {weapon(3, 1), "Weapon MaximalLevel(1) is less than min defined level for weapons (2)."},
        {weapon(1, 1, ""), "Weapon InitialLevel(1) is greater than max defined level for weapons (-2147483648)."},
    });
}

TEST(Validation, TournamentsAndSeasonsKeepToTheCalendar) {
    const auto cups = [](const std::vector<std::string>& records) { return Collection("Tournament", records); };
    // Ends are inclusive: one cup ending on day 5 and another starting on day 5 intersect, while
    // day 1 followed by day 2 passes. A cup may start and end at the same instant, but one second
    // of StartTime then puts its start after its end. Intersecting tournaments are named by
    // earlier start, B from day 1 before A from day 3, whereas the seasons keep A before B
    // although B starts earlier.
    ExpectVerdicts({
        {cups({Cup("A", 1, 1), Cup("B", 2, 9)}), Accepted},
        {cups({Cup("A", 1, 1, "'StartTime': '00:00:01'")}), "Tournament A[Cup] time starts before it is ends."},
        {cups({Cup("A", 1, 2, "'ShopOpenTime': '00:00:01'")}), "Tournament A[Cup] shop time starts before it is ends."},
        {cups({Cup("A", 1, 2, "'GamePhasePeriod': '00:00:59'")}),
         "Tournament A[Cup] has too short stage period or stage cooldown period."},
        {cups({Cup("A", 1, 2, "'HaltPhasePeriod': '00:00:59'")}),
         "Tournament A[Cup] has too short stage period or stage cooldown period."},
        {cups({Cup("A", 1, 2, "'Rewards': []")}), "Tournament A[Cup] should have rewards."},
        {cups({Cup("A", 1, 5), Cup("B", 5, 9)}), "Tournaments A[Cup] and B[Cup] are intersect in time."},
        {cups({Cup("A", 3, 4), Cup("B", 1, 9)}), "Tournaments B[Cup] and A[Cup] are intersect in time."},
        {Collection("Season", {SeasonRecord("A", 5, 9), SeasonRecord("B", 1, 5)}),
         "Seasons A[] and B[] are intersect in time."},
    });
}

TEST(Validation, MissionsAndMapsAreComplete) {
    // Each mission gets one step further than the one before: map, matching map id, enemies,
    // playcard, weapon, fitting weapons. The first two also lack enemies, which shows that the map
    // is checked before them. In the last mission Colt fits Thug's specialization and Bat does
    // not. Multiplayer maps need no playcards and so go without Campaign.
    ExpectVerdicts({
        {Campaign({"{'Id': 'M'}"}), "CampaignMission Id(M) does not contain a map."},
        {Campaign({"{'Id': 'M', 'Map': {'Id': 'N'}}"}), "CampaignMission Id(M) doesn't not match Map.M(N) value."},
        {Campaign({Mission("M", "", "")}), "CampaignMission Id(M) does not contain enemies."},
        {Campaign({Mission("M", "", "{'Id': 7}")}), "CampaignMission Id(M) has an enemy (7) without a playcard."},
        {Campaign({Mission("M", "", "{'Playcard': @Thug}")}), "CampaignMission Id(M)(Thug) no weapons specified."},
        {Campaign({Mission("M", "", "{'Playcard': @Thug, 'RangedWeapon': @Colt, 'MeleeWeapon': @Bat}")}),
         "CampaignMission Id(M)(Thug)(Pistol) wrong weapon specialization (Bat)(Melee)."},
        {"'MultiplayerMap': [{'Id': 'P'}]", "MultiplayerMap Id(P) does not contain a map."},
        {"'MultiplayerMap': [{'Id': 'P', 'Map': {'Id': 'Q'}}]",
         "MultiplayerMap Id(P) doesn't not match Map.P(Q) value."},
    });
}

TEST(Validation, LoopsAreNamedWhereTheyClose) {
    // The record named is the one reached again while it is still being followed, not the one
    // where the search began. From A the path goes to C, then B, then back to C, so C is reported.
    // D is reached from both A and C, which is no loop. The abilities behave alike: A leads to C,
    // B and C again.
    ExpectVerdicts({
        {Campaign({Mission("M", "@M")}), "CampaignMission Id(M) creates loop in requirements."},
        {Campaign({Mission("A", "@D, @C"), Mission("B", "@C"), Mission("C", "@D, @B"), Mission("D")}),
         "CampaignMission Id(C) creates loop in requirements."},
        {"'AbilityTemplate': [{'Id': 'A', 'BaseAbility': @C}, {'Id': 'B', 'BaseAbility': @C}, {'Id': 'C', "
         "'BaseAbility': @B}]",
         "AbilityTemplate Id(C) creates loop in base abilities."},
        {"'CampaignChapter': [{'Id': 'One', 'PrevChapter': @One}]",
         "CampaignChapter Id(One) creates loop in previous chapters."},
    });
}

TEST(Validation, LongChainsOfDiamondsAreNoLoops) {
    // Each mission requires the next two, so the number of paths grows like the Fibonacci numbers.
    // A check that follows finished missions again would never get through 5000 of them, and one
    // that takes a second visit for a loop would refuse valid data.
    constexpr int count = 5000;
    // The last two missions require nothing. They must exist because M4999 refers to M5000 and
    // M5001.
    std::vector<std::string> missions{Mission(fmt::format("M{}", count)), Mission(fmt::format("M{}", count + 1))};
    for (int i = 0; i < count; ++i) {
        missions.push_back(Mission(fmt::format("M{}", i), fmt::format("@M{}, @M{}", i + 1, i + 2)));
    }
    EXPECT_EQ(Verdict(Campaign(missions)), Accepted);
}

TEST(Validation, OffersQuestsLotsAndPeriods) {
    const std::string misconfigured = "Shop lot (L) has signs of a cyclic reward, but is not configured correctly.";
    // Shop 2 and a CyclePeriod belong together, and either one without the other is misconfigured.
    // A period of zero counts as given but has its own message. The first quest set fixes the
    // expected number at 4, so the second, with 3, is the one refused. The casino and training
    // settings leave their period out, which does not count as positive.
    ExpectVerdicts({
        {"'SpecialOffer': [{'Id': 'O'}]",
         "SpecialOffer(O) doesn't not have InAppPurchase or SpecialOfferPurchase value."},
        {"'SpecialOffer': [{'Id': 'O', 'InAppPurchase': {'Id': 'I'}}, {'Id': 'P', 'SpecialOfferPurchase': {'Id': 1}}]",
         Accepted},
        {"'DailyQuestSet': [{'Id': 1, 'Quests': [@A, @B, @C, @D]}, {'Id': 2, 'Quests': [@E, @F, @G]}]",
         "Daily Quest Set (2) contains the wrong number of quests (3) expected (4)."},
        {"'ShopLot': [{'Id': 'L', 'Shop': 2}]", misconfigured},
        {"'ShopLot': [{'Id': 'L', 'Shop': 1, 'CyclePeriod': '01:00:00'}]", misconfigured},
        {"'ShopLot': [{'Id': 'L', 'Shop': 2, 'CyclePeriod': '01:00:00'}, {'Id': 'M', 'Shop': 1}]", Accepted},
        {"'ShopLot': [{'Id': 'L', 'Shop': 2, 'CyclePeriod': '00:00:00'}]",
         "ShopLot(L) must not have a CyclePeriod of zero."},
        {"'DailyQuestSettings': [{'Id': 1, 'UpdatePeriod': '-01:00:00'}]",
         "DailyQuestSettings(1) must have a positive UpdatePeriod."},
        {"'DailyQuestSettings': [{'Id': 1, 'UpdatePeriod': '01:00:00'}]", Accepted},
        {"'CasinoSettings': [{'Id': 1}]", "CasinoSettings(1) must have a positive AdvertisementRollsUpdatePeriod."},
        {"'TrainingSettings': [{'Id': 1}]",
         "TrainingSettings(1) must have a positive AdvertisementTrainingUpdatePeriod."},
    });
}

TEST(DerivedMembers, VersionTakesTheChangeNumberAsItsRevision) {
    EXPECT_EQ(LoadSmallGame("", "1.12.0", 345)->Version.ToString(), "1.12.0.345");
    // A fourth part already in the version text is replaced by the change number, so the 7
    // disappears.
    EXPECT_EQ(LoadSmallGame("", "1.12.0.7", 345)->Version.ToString(), "1.12.0.345");
    // Two parts are too few: the change number has to come fourth, after three given parts.
    EXPECT_THROW(LoadSmallGame("", "1.12"), ArgumentException);
    EXPECT_THROW(LoadSmallGame("", "1.12.0", -1), ArgumentException);
}

TEST(DerivedMembers, PlaycardWeaponsFollowThePlaycardsIds) {
    // Zed comes first in the data and Colt sorts before Glock, so either the data's order or the
    // weapons' own order would put Colt first. Only sorting by playcard id puts Abe's Glock at the
    // front.
    const auto data = LoadSmallGame(Gang({Gunman("Zed", "@Colt"), Gunman("Abe", "@Glock")}));
    ASSERT_EQ(data->PlaycardWeapons.size(), 2u);
    EXPECT_EQ(data->PlaycardWeapons[0].Id, "Glock");
    EXPECT_EQ(data->PlaycardWeapons[1].Id, "Colt");
}

TEST(DerivedMembers, ASeasonIsCurrentAtBothItsEnds) {
    const auto data = LoadSmallGame("'SeasonSettings': [{'Seasons': [" + SeasonRecord("S", 2, 4) + "]}]");
    const Season& season = data->GetSeason("S");
    // The clock is not passed to the search, so it takes effect merely by being alive. It has to
    // stay a named local, since an unnamed temporary would be gone before the call.
    const auto currentAt = [&](DateTime now) {
        const ManualClock clock(now);
        return data->FindCurrentSeason();
    };
    // One tick outside either end already finds nothing, which pins both bounds exactly. The
    // matches compare addresses, so the search must return the stored season and not a copy.
    EXPECT_EQ(currentAt(season.Start().AddTicks(-1)), nullptr);
    EXPECT_EQ(currentAt(season.Start()), &season);
    EXPECT_EQ(currentAt(season.Finish()), &season);
    EXPECT_EQ(currentAt(season.Finish().AddTicks(1)), nullptr);
}

TEST(DerivedMembers, MapAbilitiesAreEmptyForAnUnknownMap) {
    const auto data =
        LoadSmallGame("'MultiplayerMap': [{'Id': 'P', 'Map': {'Id': 'P'}, 'Abilities': [{'Id': 'Fog'}]}]");
    // Fog is defined only inside the map, yet it is also found as an ability template, and both
    // ways lead to the same object.
    EXPECT_EQ(data->GetMultiplayerMapAbilities("P").ToList(), std::vector{&data->GetAbilityTemplate("Fog")});
    EXPECT_TRUE(data->GetMultiplayerMapAbilities("Q").empty());
    // An unknown map id is an ordinary question with an empty answer, while an absent id is an
    // error by the caller.
    EXPECT_THROW(data->GetMultiplayerMapAbilities(Text{}), ArgumentNullException);
}

}  // namespace
}  // namespace scorvex
