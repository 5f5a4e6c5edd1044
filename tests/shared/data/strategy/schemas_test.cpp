#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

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

    EXPECT_EQ(data.GetCarTemplate("car1").ToString(),
              "Id: car1, Icon Set: id: car1, entity: CarIconSet, Item: , Bonuses: 0");
    EXPECT_EQ(data.GetRestrictions(1).ToString(), "Id: 1, Minimum Level: 0, Maximum Level: ");
    EXPECT_THAT(data.GetCaseTemplate("box").ToString(),
                HasSubstr("Drop Slots Level 9: 0, Drop Slots Level 10: 1, Is Open?: True"));
    EXPECT_THAT(data.CampaignSettings().ToString(), HasSubstr("P V P Unlock Dialogue: "));
}

TEST(StrategySchemas, EnumerationsAreReadAtTheirOwnWidths) {
    const GameData data = Load(R"(
        "PlaycardTemplate": [{"Id": "giant", "Class": 4294967297}],
        "ItemDropSet": [{"Id": "wide", "Type": 200}])");

    EXPECT_EQ(data.GetPlaycardTemplate("giant").Class, PlaycardClass{4294967297});
    EXPECT_EQ(data.GetItemDropSet("wide").Type, ItemType{200});
    EXPECT_THROW(Load(R"("ItemTemplate": [{"Id": "narrow", "Type": 200}])"), OverflowException);
}

TEST(StrategySchemas, OnlyRequiredMembersRefuseNull) {
    EXPECT_NO_THROW(Load(R"("Achievement": [{"Id": "a", "Reward": null}])"));
    EXPECT_THAT([] { Load(R"("DailyQuest": [{"Id": "q", "Reward": null}])"); },
                ThrowsMessage<Exception>(
                    HasSubstr("value of DocumentList type for required attribute 'Reward' in entity 'DailyQuest'")));
    EXPECT_THAT([] { Load(R"("UserMarker": [{"Id": null}])"); },
                ThrowsMessage<Exception>(HasSubstr("value of Flags type for required attribute 'Id'")));
}

}  // namespace
}  // namespace scorvex
