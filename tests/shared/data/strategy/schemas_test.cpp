/*
 * Loads small JSON fragments as game data and checks how strategy records print, compare and read
 * their members. Load wraps a fragment into a full document and builds a GameData with validation
 * switched off, so a fragment may leave out whatever a complete game would need. The tests then
 * fetch records by id, or take the single settings record, and compare texts and fields. Where a
 * member is refused, the exception comes out of the load itself, so those tests wrap the whole
 * call. The last test builds GameData directly because it needs the default options.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "base/text.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The caller passes only the members of "Collections", without outer braces. Doubled braces in the
// format string come out as single ones, so an argument of "League": [] yields {"Collections":
// {"League": []}}.
GameData Load(std::string_view collections) {
    return GameData(fmt::format(R"({{"Collections": {{{}}}}})", collections), DataFormat::Json, {.Validate = false});
}

TEST(StrategySchemas, TextFormsUseTheSchemasLabels) {
    const GameData data = Load(R"(
        "CarIconSet": [{"Id": "car1"}],
        "CarTemplate": [{"Id": "car1", "IconSet": {"Id": "car1"}}],
        "Restrictions": [{"Id": 1, "LevelMin": 0}],
        "CaseTemplate": [{"Id": "box", "DropSlotsLevel10": [{"Id": 1}], "IsOpen": true}],
        "CampaignSettings": [{"Id": 1}])");

    // A reference prints the id and entity of its target instead of the target's whole text, a
    // missing reference prints nothing, and a list prints its number of entries.
    EXPECT_EQ(data.GetCarTemplate("car1").ToString(),
              "Id: car1, Icon Set: id: car1, entity: CarIconSet, Item: , Bonuses: 0");
    // The minimum given as 0 prints 0, while the maximum that the data leaves out prints nothing,
    // so the text keeps the two apart.
    EXPECT_EQ(data.GetRestrictions(1).ToString(), "Id: 1, Minimum Level: 0, Maximum Level: ");
    // Only the level 10 list has an entry, so the neighbouring counts of 0 and 1 also show that
    // the two lists are not mixed up.
    EXPECT_THAT(data.GetCaseTemplate("box").ToString(),
                HasSubstr("Drop Slots Level 9: 0, Drop Slots Level 10: 1, Is Open?: True"));
    // The label splits before each capital letter, which breaks up the abbreviation too.
    EXPECT_THAT(data.CampaignSettings().ToString(), HasSubstr("P V P Unlock Dialogue: "));
}

TEST(StrategySchemas, LabelsThatAreNoPropertyNameSplitIntoWords) {
    const GameData data = Load(R"(
        "ItemTemplate": [{"Id": "cash"}],
        "WeaponTemplate": [{"Id": "colt", "IsPvp": true}],
        "ItemDropSet": [{"Id": "set"}],
        "ItemBonusTemplate": [{"Id": 1}],
        "PlaycardIconSet": [{"Id": "look"}],
        "PlaycardEquipmentSettings": [{"Id": 1}],
        "ShopSettings": [{"Id": 1}],
        "InAppPurchase": [{"Id": "gold"}],
        "SpecialOffer": [{"Id": "deal"}],
        "CampaignMission": [{"Id": "m1"}],
        "CharacterDialogue": [{"Id": "talk"}],
        "AdviceString": [{"Id": "tip"}],
        "League": [{"Id": "Bronze", "MultiplayerRewardMultiplier": 1.5}],
        "MatchmakingSettings": [{"Id": 1}])");

    // Each row pairs a record's full text with a part it must contain. The text is held as a
    // std::string because ToString's result would otherwise be gone before the loop. Many parts
    // start with a comma, which ties the match to the start of a label: a longer label with the
    // same ending would not match.
    const std::pair<std::string, std::string_view> forms[] = {
        {data.GetItemTemplate("cash").ToString(),
         ", Name: , Description: , Icon Set: , Type: None, Unlock Level: 0, "
         "Unlock Gang Level: 0, Unlock League: , Flags: None"},
        {data.GetWeaponTemplate("colt").ToString(),
         "Id: colt, Prefab Name: , Weapon Name: , Item: , Type: None, "
         "Damage (Hit points): 0, MagazineSize: , Attack Cost: 0"},
        {data.GetWeaponTemplate("colt").ToString(), ", Is Pvp?: True, Shot Sound: "},
        {data.GetItemDropSet("set").ToString(), ", Drop Type: None"},
        {data.GetItemBonusTemplate(1).ToString(), "Id: 1, DisplayName: , Owner Effects: 0"},
        {data.GetPlaycardIconSet("look").ToString(), ", Big 9: , Big 10: "},
        {data.PlaycardEquipmentSettings().ToString(), ", Cost Of Equip Un Common: , Cost Of Equip Rare: "},
        {data.ShopSettings().ToString(),
         ", Playcard's Duplicate Drop Chance Formula: , Common Rarity Ui Color: , "
         "Un Common Rarity Ui Color: , Rare Rarity Ui Color: "},
        {data.GetInAppPurchase("gold").ToString(),
         ", OK Price: 0, OK Product Code: , VK Price: 0, VK Photo Url: , "
         "VK Cache Time: 00:00:00, VK Item Id: , FB Price: 0, FB Product Id: , "
         "Apple Product Id: , Google Product Id: , Quorin Product Id: , "
         "Centro Bill Product Id: , Centro Bill Price: 0, Items: 0"},
        {data.GetSpecialOffer("deal").ToString(), ", Is One Time?: False, Special Offer Purchase: , In App Purchase: "},
        {data.GetCampaignMission("m1").ToString(), ", Max Enemies: 0, Enemies Level: 0"},
        {data.GetCampaignMission("m1").ToString(), ", Requred Missions: 0, Start Dialogue: "},
        {data.GetCampaignMission("m1").ToString(), ", Playcard Experience: 0, Finish Video Comics Name: "},
        {data.GetCharacterDialogue("talk").ToString(), "Id: talk, Phrases in Dialogue: 0, Show Back Ground: False"},
        {data.GetAdviceString("tip").ToString(), "Id: tip, Текст: "},
        {data.GetLeague("Bronze").ToString(), ", First Entry Rewards: 0, Multiplayer Reward Multiplier: 1.5"},
        {data.MatchmakingSettings().ToString(), ", Search Stages: 0, Forced Bot Battles: "},
    };
    for (const auto& [form, part] : forms) EXPECT_THAT(form, HasSubstr(std::string(part)));
    // A substring match would also accept text after the multiplier. This check makes it the last
    // member printed.
    EXPECT_THAT(data.GetLeague("Bronze").ToString(), testing::EndsWith("Multiplier: 1.5"));
}

// An absent id and an empty id are different values here, in comparison as well as in lookup.
TEST(StrategySchemas, ARecordWithoutAnIdEqualsOnlyOneWithoutAnIdAndSortsBeforeAnEmptyId) {
    const GameData both = Load(R"("CarIconSet": [{"Id": ""}, {}])");
    const GameData absent = Load(R"("CarIconSet": [{}])");
    const auto& sets = both.GetCarIconSets();
    ASSERT_EQ(sets.size(), 2u);
    // The data lists the record with the empty id first, yet the one without an id is expected at
    // position 0. The collection is therefore ordered by id and not by its place in the data.
    const CarIconSet& withoutId = sets[0];
    const CarIconSet& emptyId = sets[1];
    EXPECT_EQ(withoutId.CompareTo(emptyId), -1);
    // The two records come from separate loads, so equality rests on their content and not on
    // their address.
    EXPECT_TRUE(withoutId == absent.GetCarIconSets()[0]);
    EXPECT_FALSE(withoutId == emptyId);
    // Looking up an empty id must find the record that has one, not the neighbour that has no id.
    EXPECT_EQ(both.GetCarIconSet("").Id, "");
}

TEST(StrategySchemas, EnumerationsAreReadAtTheirOwnWidths) {
    const GameData data = Load(R"(
        "PlaycardTemplate": [{"Id": "giant", "Class": 4294967297}],
        "ItemDropSet": [{"Id": "wide", "Type": 200}])");

    // 4294967297 is 2^32 + 1. Read through 32 bits it would shrink to 1, so this value proves that
    // a wider type is used all the way.
    EXPECT_EQ(data.GetPlaycardTemplate("giant").Class, PlaycardClass{4294967297});
    // 200 lies above 127, the largest signed byte, so this member must be read through a type that
    // reaches further.
    EXPECT_EQ(data.GetItemDropSet("wide").Type, ItemType{200});
    // The same number is out of range for the Type member of ItemTemplate. The load then fails
    // with an overflow and does not store a wrapped value.
    EXPECT_THROW(Load(R"("ItemTemplate": [{"Id": "narrow", "Type": 200}])"), OverflowException);
}

TEST(StrategySchemas, OnlyRequiredMembersRefuseNull) {
    // Reward is null in this case and in the next, but only DailyQuest requires it. Whether null
    // is allowed depends on the schema, not on the member's name.
    EXPECT_NO_THROW(Load(R"("Achievement": [{"Id": "a", "Reward": null}])"));
    EXPECT_THAT([] { Load(R"("DailyQuest": [{"Id": "q", "Reward": null}])"); },
                ThrowsMessage<Exception>(
                    HasSubstr("value of DocumentList type for required attribute 'Reward' in entity 'DailyQuest'")));
    // Here the required member is the id itself, and the message calls its type Flags, not Text.
    EXPECT_THAT([] { Load(R"("UserMarker": [{"Id": null}])"); },
                ThrowsMessage<Exception>(HasSubstr("value of Flags type for required attribute 'Id'")));
}

TEST(StrategySchemas, TextsThatTheDataLeavesOutReadAsAbsentAndAnEmptyOneStaysEmpty) {
    const GameData data = Load(R"(
        "WeaponTemplate": [{"Id": "fist"}, {"Id": "knife", "WeaponName": ""}],
        "PlaycardSkinSet": [{"Id": "loners"}, {"Id": "dogs", "EffectInfos": "", "UiColor": "#FF0000"}],
        "TrainingSettings": [{"Id": 1}],
        "MatchmakingSettings": [{"Id": 1}],
        "ShopSettings": [{"Id": 1, "CommonRarityUiColor": null, "RareRarityUiColor": "00FF00"}],
        "InAppPurchase": [{"Id": "gold"}],
        "UserGroup": [{"Id": 1, "Name": null}],
        "CampaignMission": [{"Id": "m1"}],
        "TutorialSettings": [{"Id": "t", "Platforms": "android"}])");

    // Both sides are of type Text, so std::nullopt and "" compare as different values. The rows
    // cover members left out, members set to null, which also read as absent, and members given as
    // empty, which stay empty.
    const std::pair<Text, Text> fields[] = {
        {data.GetWeaponTemplate("fist").WeaponName, std::nullopt},
        {data.GetWeaponTemplate("knife").WeaponName, ""},
        {data.GetPlaycardSkinSet("loners").EffectInfos, std::nullopt},
        {data.GetPlaycardSkinSet("loners").UiColor, std::nullopt},
        {data.GetPlaycardSkinSet("dogs").EffectInfos, ""},
        {data.GetPlaycardSkinSet("dogs").UiColor, "#FF0000"},
        {data.TrainingSettings().Platforms, std::nullopt},
        {data.MatchmakingSettings().ForcedBotBattles, std::nullopt},
        {data.ShopSettings().CommonRarityUiColor, std::nullopt},
        {data.ShopSettings().UnCommonRarityUiColor, std::nullopt},
        {data.ShopSettings().RareRarityUiColor, "00FF00"},
        {data.GetInAppPurchase("gold").VKPhotoUrl, std::nullopt},
        {data.GetUserGroup(1).Name, std::nullopt},
        {data.GetCampaignMission("m1").FinishVideoComicsName, std::nullopt},
        {data.TutorialSettings().Platforms, "android"},
        {data.TutorialSettings().IntroComicsName, std::nullopt},
    };
    // Many rows expect the same absent value, so the index is printed to tell which row failed.
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
    // An absent list of forced battles forces none, as an empty one does.
    EXPECT_THAT(data.MatchmakingSettings().GetForcedBotBattles(), testing::IsEmpty());
    // The accessor turns an absent text into an empty list, so its callers need no check for
    // absence, although the raw EffectInfos field still reports it.
    EXPECT_THAT(data.GetPlaycardSkinSet("loners").GetEffectInfos(), testing::IsEmpty());
}

TEST(StrategySchemas, SettingsAndCounterTextsThatTheDataLeavesOutReadAsAbsent) {
    const GameData data = Load(R"(
        "Tournament": [{"Id": "cup"}, {"Id": "open", "Name": ""}],
        "AnalyticsTracker": [{"Id": "plain"}, {"Id": "named", "EventName": "first_win", "Description": null}],
        "DailyQuestSettings": [{"Id": 1, "VKGroup": "vk.example/gang", "OKGroup": null}],
        "Global": [{"Id": 1}],
        "ProjectSettings": [{"Id": "p", "Name": "Scorvex", "Languages": null}],
        "ClanSettings": [{"Id": 1}])");

    const DailyQuestSettings& quests = data.DailyQuestSettings();
    // The fixture mixes the possible inputs: "cup" leaves Name out, "open" gives it as empty, and
    // the tracker "named" sets Description to null. Only the empty one must come back as a text.
    const std::pair<Text, Text> fields[] = {
        {data.GetTournament("cup").Name, std::nullopt},
        {data.GetTournament("open").Name, ""},
        {data.GetAnalyticsTracker("plain").EventName, std::nullopt},
        {data.GetAnalyticsTracker("plain").Description, std::nullopt},
        {data.GetAnalyticsTracker("named").EventName, "first_win"},
        {data.GetAnalyticsTracker("named").Description, std::nullopt},
        {quests.GroupLikePromoCode, std::nullopt},
        {quests.OpenStorePromoCode, std::nullopt},
        {quests.FaceBookGroup, std::nullopt},
        {quests.VKGroup, "vk.example/gang"},
        {quests.OKGroup, std::nullopt},
        {quests.QuorinGroup, std::nullopt},
        {quests.FacebookPostLink, std::nullopt},
        {quests.FacebookPostImageLink, std::nullopt},
        {data.Global().GameDataVersion, std::nullopt},
        {data.ProjectSettings().Name, "Scorvex"},
        {data.ProjectSettings().PrimaryLanguage, std::nullopt},
        {data.ProjectSettings().Languages, std::nullopt},
        {data.ProjectSettings().Copyright, std::nullopt},
        {data.ClanSettings().JoinScoreRequirements, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
    // Absent settings texts print nothing after their labels.
    EXPECT_THAT(quests.ToString(), HasSubstr(", FaceBook  group: , VK group: vk.example/gang, OK group: , "));
    // The comma right after the PrimaryLanguage label matters: it shows that nothing was printed
    // in place of the absent value.
    EXPECT_THAT(data.ProjectSettings().ToString(), HasSubstr("Project Name: Scorvex, PrimaryLanguage: , "));
}

TEST(StrategySchemas, APictureWithoutPathOrNameHoldsNeither) {
    const GameData data = Load(R"(
        "Icon": [{"Id": "blank"}, {"Id": "named", "Path": "ui/gun", "Name": ""}],
        "ItemIconSet": [{"Id": "gun", "Small": {"Id": "small", "Width": 8}}])");

    EXPECT_EQ(data.GetIcon("blank").Path, std::nullopt);
    EXPECT_EQ(data.GetIcon("blank").Name, std::nullopt);
    EXPECT_EQ(data.GetIcon("named").Path, "ui/gun");
    EXPECT_EQ(data.GetIcon("named").Name, "");
    // This picture is nested inside an icon set and gives a width but no path. It must follow the
    // same rule as a top-level Icon.
    EXPECT_EQ(data.GetItemIconSet("gun").Small->Path, std::nullopt);
    // The absent texts print as nothing, while the number that was left out prints its default of
    // 0.
    EXPECT_THAT(data.GetIcon("blank").ToString(), HasSubstr("Path: , Name: , Width: 0"));
    // Leaving Path out is accepted, as "blank" shows, but an explicit null is refused because the
    // attribute is marked as required.
    EXPECT_THAT(
        [&] { Load(R"("Icon": [{"Id": "broken", "Path": null}])"); },
        ThrowsMessage<Exception>(HasSubstr("value of Text type for required attribute 'Path' in entity 'Icon'")));
}

TEST(StrategySchemas, AGameDataVersionThatTheDataLeavesOutFailsTheLoad) {
    // No options are passed, so validation is not switched off as it is in Load. The settings test
    // above loads the same Global record through Load and reads its version as absent, whereas
    // here the constructor throws.
    EXPECT_THROW(GameData(R"({"Collections": {"Global": [{"Id": 1}]}})", DataFormat::Json), ArgumentNullException);
}

}  // namespace
}  // namespace scorvex
