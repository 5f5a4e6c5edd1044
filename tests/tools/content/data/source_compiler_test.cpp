/*
 * Compiles short YAML sources into game data and checks the stored JSON, the loaded records or the
 * reported mistakes. Most tests write a source inline, load it and read records back, which shows
 * what the compiler fills in, merges or expands. Mistake tests go through MistakesOf, which turns
 * the exception into text so that file, line and wording can be compared. The fixture at the end
 * works on real folders, where packing must either write files that load or write nothing.
 */
#include "tools/content/data/source_compiler.h"

#include <gmock/gmock.h>

#include "base/guid.h"
#include "base/wire.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/model/icon.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/strategy_records.h"
#include "tests/support/base/paths.h"
#include "tests/support/data/document_writers.h"
#include "tests/support/data/game_data_fixture.h"
#include "tools/content/data/game_data_pack.h"

namespace scorvex::content {
namespace {

using test::LoadGameData;
using testing::HasSubstr;
using testing::StartsWith;

// Returns an empty string when the sources compile, so a case that wrongly passes fails on the
// text comparison. Exceptions of other types are not caught and fail the test.
std::string MistakesOf(std::vector<SourceFile> files) {
    try {
        CompileSource(files);
        return "";
    } catch (const SourceException& failure) {
        return failure.Message();
    }
}

// Source order is deliberately unlike the result: collections and fields come out in schema order.
// 1d 90m is normalised to 1.01:30:00, the two flags combine into the number 6, 100 Money expands
// to a cost with its own Id, and a bare text is filed under en-US.
TEST(SourceCompiler, WritesTheStoredFormInSchemaOrder) {
    const SourceFile file{"a.yaml", R"(
        ShopLot: {CyclePeriod: 1d 90m, Cost: 100 Money, Item: Money, Shop: CycleReward, Id: Lot}
        ItemTemplate: [{Id: Money, InitialFlags: NotTradeable | FreeGiven, DisplayName: "\"Cash\""}]
        ChangeNumber: 12
    )"};
    EXPECT_EQ(CompileSource({&file, 1}).ToJson(),
              R"({"ChangeNumber":12,"Collections":{)"
              R"("ItemTemplate":[{"Id":"Money","DisplayName":{"en-US":"\"Cash\""},"InitialFlags":6}],)"
              R"("ShopLot":[{"Id":"Lot","Shop":2,"Item":{"Id":"Money"},)"
              R"("Cost":{"Id":1,"Item":{"Id":"Money"},"Quantity":100},"CyclePeriod":"1.01:30:00"}]}})");
}

// Ids may be left out and are then counted. The levels become 1, 5 and 6, continuing from the
// given 5, while the case sequence starts at 0.
TEST(SourceCompiler, FillsInIdsItemsAndShortForms) {
    const auto data = LoadGameData(R"(
        ItemTemplate: [Money]
        CarTemplate: [{Id: Van, IconSet: {Big: Icons/Van_big}}]
        LevelTemplate: [{ExperienceForNextLevel: 10}, {Id: 5}, {ExperienceForNextLevel: 60}]
        CaseTemplate: [Daily]
        CaseDropSequence: [{Case: Daily}]
        RaidReward: {Id: Loot, ItemDrop: [10..20 Money @0.25, Van, {Id: 1, Item: Money}]}
        PlaycardEquipment: {Id: Vest, Bonuses: [{DisplayName: Tough}]}
        Buff: {Id: Haste, Coefficient: {Id: CaseOpenTime, MaximumValue: 2.5}}
        SplitTest: {Id: Prices, StartDate: 2026-03-01 18:00}
    )");
    // One CarTemplate entry also creates the car's item, of type Car, and its icon set. Both take
    // the Id Van, and the nested icon is called Van.Big after its owner and field.
    const auto& van = data->GetCarTemplate("Van");
    EXPECT_EQ(van.Item->Id, "Van");
    EXPECT_EQ(van.Item->Type, ItemType::Car);
    EXPECT_EQ(van.IconSet.Get(), &data->GetCarIconSet("Van"));
    EXPECT_EQ(van.IconSet->Big->Id, "Van.Big");
    EXPECT_EQ(van.IconSet->Big->Path, "Icons/Van_big");
    EXPECT_EQ(data->GetLevelTemplate(1).ExperienceForNextLevel, 10);
    EXPECT_EQ(data->GetLevelTemplate(6).ExperienceForNextLevel, 60);
    EXPECT_TRUE(data->HasCaseDropSequence(0));

    const auto& drops = data->GetRaidReward("Loot").ItemDrop;
    const auto fieldsOf = [](const ItemDrop& drop) {
        return std::tuple(drop.Id, drop.Item->Id, drop.QuantityMin, drop.QuantityMax, drop.DropChance);
    };
    // The third drop claims Id 1, so the two before it get 2 and 3, and the list keeps its source
    // order. In 10..20 Money @0.25 the range sets both quantities and the last part the chance; a
    // bare Van means exactly one, with certainty.
    EXPECT_EQ(fieldsOf(drops[0]), std::tuple(2, "Money", 10, 20, 0.25f));
    EXPECT_EQ(fieldsOf(drops[1]), std::tuple(3, "Van", 1, 1, 1.0f));
    EXPECT_EQ(data->GetPlaycardEquipment("Vest").Bonuses[0].DisplayName, "Tough");
    // The coefficient was written inside the buff but is stored as a record of its own, which the
    // buff refers to; the same address proves it is not a second copy.
    EXPECT_EQ(data->GetBuff("Haste").Coefficient.Get(), &data->GetBuffCoefficient(CoefficientId::CaseOpenTime));
    // A time without a zone is read as UTC.
    EXPECT_EQ(data->GetSplitTest("Prices").StartDate, DateTime::Utc(2026, 3, 1, 18));
}

// Picture fills every size that has nothing more specific. Levels is a prefix to which the level
// number is added, so level 7 becomes Icons/Ivan_level7, and a field given by itself wins over
// both.
TEST(SourceCompiler, AnIconSetNamesItsPicturesByLevelOrAllAtOnce) {
    const auto data = LoadGameData(R"(
        PlaycardIconSet:
          - {Id: Ivan, Picture: Icons/Ivan, Levels: Icons/Ivan_level, Big10: Icons/Ivan_best}
          - {Id: Plain, Picture: Icons/Plain}
    )");
    const auto& ivan = data->GetPlaycardIconSet("Ivan");
    EXPECT_EQ(ivan.Small->Path, "Icons/Ivan");
    EXPECT_EQ(ivan.Medium->Path, "Icons/Ivan");
    EXPECT_EQ(ivan.Big1->Path, "Icons/Ivan_level1");
    EXPECT_EQ(ivan.GetBig(7)->Path, "Icons/Ivan_level7");
    EXPECT_EQ(ivan.Big10->Path, "Icons/Ivan_best") << "a picture given by itself stays";
    EXPECT_EQ(data->GetPlaycardIconSet("Plain").Big5->Path, "Icons/Plain");
}

TEST(SourceCompiler, SharesFieldsThroughDefaultsAnchorsAndOverrides) {
    const auto data = LoadGameData(R"(
        Defaults: {AbilityTemplate: {ChanceOfSuccess: 1, Cooldown: 1}}
        Anchors: [&slow {Cooldown: 3, Warmup: 2}]
        AbilityTemplate: [{<<: *slow, Id: Slow, Warmup: 1}, {Id: Fumble, Cooldown: ~}]
        TalentTemplate: {Id: Grit, GrantedAbilities: {Charges: 2}}
    )",
                                   R"(
        AbilityTemplate: [Plain, {Id: Slow, Charges: 4}]
        Global: {BoostCostFormula: remainingTimeInSeconds / 60}
    )");
    // Slow gathers its fields from four places: success chance 1 from the defaults, cooldown 3
    // from the anchor over the default 1, warmup 1 from the record over the anchor's 2, and
    // charges 4 from the second text.
    const auto& slow = data->GetAbilityTemplate("Slow");
    EXPECT_EQ(std::tuple(slow.ChanceOfSuccess, slow.Cooldown, slow.Warmup, slow.Charges), std::tuple(1.0f, 3, 1, 4));
    // A tilde is YAML's null and clears the default, which differs from leaving the field out.
    EXPECT_EQ(data->GetAbilityTemplate("Fumble").Cooldown, std::nullopt);
    // A nested ability becomes a record named after its owner, field and position, and receives
    // the AbilityTemplate defaults as well. Writing a single mapping where a list belongs makes a
    // list of one.
    EXPECT_EQ(data->GetAbilityTemplate("Grit.GrantedAbilities.1").ChanceOfSuccess, 1);
    // Defaults reach only the text they are written in, so Plain in the second one has no chance
    // of success.
    EXPECT_EQ(data->GetAbilityTemplate("Plain").ChanceOfSuccess, 0);
    // 90 / 60 must give 1.5, so the formula does not divide as integers.
    EXPECT_EQ(data->Global().BoostCostFormula.Invoke(90, 0), 1.5);
    // Neither text sets a version, so giving one field of Global must leave its others as they
    // were.
    EXPECT_EQ(data->Version.Major, 2026);
}

TEST(SourceCompiler, StoresADrawnGridColumnByColumn) {
    const auto data = LoadGameData(R"(
        Location:
          Id: Yard
          Grid: |
            . # +
            . . O
            ~ . o
        MultiplayerMap: {Id: Duel, Map: Yard}
    )");
    const auto& yard = *data->GetMap("Duel").Location;
    // Every cell takes two digits and columns are stored from left to right. The first column, two
    // dots and a tilde, becomes 000001; the second, starting with #, 020000; the third 030405.
    // Reading by rows would give 000203 first.
    EXPECT_EQ(std::tuple(yard.Width, yard.Height, yard.Grid), std::tuple(3, 3, "000001020000030405"));
}

// A language file may name a text by nesting under the schema or by a dotted path from the top,
// and both forms appear in the Russian one. Back has no Russian text and falls back to the
// English.
TEST(SourceCompiler, GathersTextsFromLanguageFiles) {
    const auto data =
        LoadGameData("CarTemplate: {Id: Van, Item: {DisplayName: Old van}}",
                     "{Language: en-US, LocalizationString: {Ok: OK, Back: Back}}",
                     "{Language: ru-RU, ItemTemplate: {Van.DisplayName: Фургон}, LocalizationString.Ok: Да}");
    EXPECT_EQ(data->GetItemTemplate("Van").DisplayName.Value(), "Old van");
    data->SetLanguage("ru-RU");
    EXPECT_EQ(data->GetItemTemplate("Van").DisplayName.Value(), "Фургон");
    EXPECT_EQ(data->GetLocalizationString("Ok").Text.Value(), "Да");
    EXPECT_EQ(data->GetLocalizationString("Back").Text.Value(), "Back");
}

TEST(SourceCompiler, NamesTheLineOfEachMistake) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tracker: []\nTraker: []", "2: There is no schema 'Traker'. Did you mean 'Tracker'?"},
        {"ItemTemplate:\n- Id: A\n  Unlocklevel: 1",
         "3: ItemTemplate has no field 'Unlocklevel'. Did you mean 'UnlockLevel'?"},
        {"ItemTemplate:\n- Id: A\n  Type: Gun", "3: 'Gun' is no ItemType. Choose from: None, Special,"},
        {"ItemTemplate:\n- Id: A\n  Type: [Car, Case]", "3: Only one ItemType can be chosen."},
        {"ItemTemplate:\n- Id: A\n  UnlockLevel: 1.5", "3: '1.5' is not a whole number."},
        {"ItemTemplate:\n- Id: A\n  Id: B", "3: 'Id' is already given on line 2."},
        {"ItemTemplate:\n- Type: Car", "2: This ItemTemplate needs an Id."},
        {"StatusEffects:\n- {Id: A, KindOfStatus: 40000}", "2: '40000' is not between -32768 and 32767."},
        {"BattleSettings:\n  TurnTime: 30", "2: '30' is not a time such as"},
        {"BattleSettings:\n  FirstTurnSpeedMultiplier: 1,5", "2: '1,5' is not a number."},
        {"ItemTemplate: [Money]\nGlobal:\n  StartingItems:\n  - Money\n  - 5 Mony",
         "5: There is no ItemTemplate 'Mony'. Did you mean 'Money'?"},
        {"ItemTemplate: [A]\nShopLot:\n  Id: L\n  Cost: 1..2 A", "4: '1..2 A' cannot be a range here."},
        {"ItemTemplate: [Van]\n\nCarTemplate: [Van]", "3: ItemTemplate 'Van' already exists, at a.yaml:1."},
        {"ArmorItemTemplate: {Id: A, Bonuses: [{}]}\nPlaycardEquipment: {Id: B, Bonuses: [1]}",
         "2: There is no ItemBonusTemplate '1'."},
        {"Global:\n  BoostCostFormula: 1 +", "2: "},
        {"Global:\n\n  BoostCostFormula: remainingTime", "3: "},
        {"Tracker:\n  Id: A\n  EventHandler: !a b", "3: Put quotes around a value that begins with '!'."},
        {"Tracker:\n  Id: A\n  EventHandler: !a.B", "3: Put quotes around a value that begins with '!'."},
        {"Location:\n  Id: A\n  Grid: |\n    ..\n    ...", "5: A grid is square"},
        {"Location:\n  Id: A\n  Grid:\n  - .x\n  - ..", "4: A grid is drawn with"},
        {"Language: ru-RU\nLocalizationString:\n  Ok: Да", "3: 'LocalizationString.Ok' names no text of any record."},
        {"AdviceString:\n  Id: A\n  Text: {en: Run}", "3: 'en' is no language."},
        {"AdviceString:\n  Id: A\n  Text: ''", "3: A text belongs here."},
        {"Tracker: []\nLeague: [}", "2: Bad YAML"},
        {"Tracker: &a [*a]", "1: Bad YAML: this contains itself."},
        {"Defaults: {AbilityTemplate: {BaseAbility: {}}}\nAbilityTemplate: [A]", "1: This record contains itself."},
    };
    for (const auto& [yaml, mistake] : cases) {
        const auto found = MistakesOf({{"a.yaml", yaml}});
        EXPECT_THAT(found, StartsWith(std::string("a.yaml:") + mistake)) << yaml;
        // A second line starting with the file name would be a second mistake, so one error must
        // not set off others.
        EXPECT_EQ(found.find("\na.yaml"), std::string::npos) << found;
    }
}

// Compiling goes on after the first mistake and into the next file. A duplicate is reported where
// it appears the second time and points back to the first.
TEST(SourceCompiler, ReportsAllMistakesAtOnce) {
    EXPECT_EQ(MistakesOf({{"a.yaml", "Map: {Id: M, Location: Nowhere}\nTracker: [T]"}, {"b.yaml", "Tracker: [T]"}}),
              "a.yaml:1: There is no Location 'Nowhere'.\n"
              "b.yaml:1: Tracker 'T' already exists, at a.yaml:2.");
}

class GameDataPack : public testing::Test {
protected:
    // Items go into a subfolder to show that sources are found below the top. The output folder is
    // not created here, because a test checks that a failed pack leaves it absent.
    void SetUp() override {
        std::filesystem::create_directories(source_ / "city");
        WriteFile(source_ / "settings.yaml", "Global: {GameDataVersion: 2026.1.1}\nChangeNumber: 7");
        WriteFile(source_ / "city/items.yaml", "ItemTemplate:\n- Money\n- Id: Star\n  UnlockLevel: 2");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The fresh Guid keeps tests that run at the same time out of each other's folders. This
    // member must stay ahead of the next two, which are built from it in order of declaration.
    const std::filesystem::path folder_ = test::BuildPath("pack-" + Guid::NewGuid().ToString());
    const std::filesystem::path source_ = folder_ / "data";
    const std::filesystem::path output_ = folder_ / "shipped";
};

// The packed JSON is converted to the other formats, and all files must give the same description.
// The version joins GameDataVersion 2026.1.1 with ChangeNumber 7, and the three records are Money,
// Star and Global.
TEST_F(GameDataPack, WritesFilesThatLoadInAnyFormat) {
    PackGameData(source_, output_, {});
    const auto json = ReadFile(output_ / "gamedata.gdjs");
    WriteFile(output_ / "copy.gdmp", test::ConvertWithPython(json, DataFormat::MessagePack));
    WriteFile(output_ / "copy.gdbs", test::ConvertWithPython(json, DataFormat::Bson));
    WriteFile(output_ / "copy.gdml", test::WriteDocument(ParseJson(json), DataFormat::Xml));
    for (const auto* name : {"gamedata.gdjs", "tutorialgamedata.gdjs", "copy.gdmp", "copy.gdbs", "copy.gdml"}) {
        EXPECT_EQ(DescribeGameDataFile(output_ / name, nullptr),
                  "Version 2026.1.1.7, 3 records\n      2 ItemTemplate\n      1 Global\n");
    }
}

TEST_F(GameDataPack, AFailedCheckNamesTheLineAndWritesNothing) {
    const auto check = [](const GameData& data, const SourceMap& positions, Mistakes& mistakes) {
        for (const auto& item : data.GetItemTemplates()) {
            mistakes.push_back({positions.Locate(item, "UnlockLevel"), "Too early."});
        }
    };
    EXPECT_THAT([&] { PackGameData(source_, output_, {.Checks = {check}}); },
                testing::ThrowsMessage<SourceException>(
                    testing::AllOf(HasSubstr("items.yaml:2: Too early."), HasSubstr("items.yaml:4: Too early."))));
    EXPECT_FALSE(std::filesystem::exists(output_));
}

}  // namespace
}  // namespace scorvex::content
