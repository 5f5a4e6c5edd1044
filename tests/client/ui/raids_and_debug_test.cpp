// The raid map and the debug menu.

#include <gmock/gmock.h>

#include "client/ui/screens/debug/cheats_canvas.h"
#include "client/ui/screens/debug/cheats_state.h"
#include "client/ui/screens/missions/reward_item_element.h"
#include "client/ui/screens/raids/raid_map_canvas.h"
#include "client/ui/screens/raids/raid_map_state.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/world/strategy/shop_helper.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class RaidsAndDebugTest : public HubFixture {
protected:
    RaidsAndDebugTest() {
        Components()
            .Add<UiRaidMapCanvas, UiRaidMapLocationElement, SingleRewardItemElement, UiCheats, UiCheatReelCell>();
        States.Add<UiGlobalMapState>();
        States.Add<UiCheatsState>();
    }

    /// The fixture's game is its own, so a test may reshape a list of it before the client starts.
    template <class Record>
    void SetList(const ReadOnlyList<Record>& list, std::vector<const Document*> records) {
        static_cast<DocumentList&>(const_cast<ReadOnlyList<Record>&>(list)) = DocumentList(std::move(records));
    }

    UiCheats& Cheats() { return *Canvases().FindCanvas<UiCheats>(); }
    UiRaidMapCanvas& RaidMap() { return *Canvases().FindCanvas<UiRaidMapCanvas>(); }
};

TEST_F(RaidsAndDebugTest, TheRaidMapShowsTheChaptersThatHaveASlotAndHidesTheSlotsWithout) {
    const auto& chapters = Player.Data->GetCampaignChapters();
    const auto shipped = chapters.Records();
    ASSERT_EQ(shipped.size(), UiRaidMapCanvas::SlotCount);
    EnterHub();
    for (const std::size_t count : {std::size_t{4}, UiRaidMapCanvas::SlotCount + 2}) {
        std::vector<const Document*> records;
        for (std::size_t i = 0; i < count; ++i) records.push_back(shipped[i % shipped.size()]);
        SetList(chapters, records);
        Machine().MoveToUiGlobalMapState(nullptr);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiGlobalMapState>()) << count;
        for (std::size_t slot = 0; slot < UiRaidMapCanvas::SlotCount; ++slot) {
            EXPECT_EQ(RaidMap().LocationElement(slot).GetNode().IsActiveSelf(), slot < count) << count << " " << slot;
        }
        RaidMap().SelectLocation(static_cast<std::int32_t>(std::min(count, UiRaidMapCanvas::SlotCount)) - 1);
        Ui.Step(3);
        Machine().MoveToUiMainState();
        Settle();
    }
    SetList(chapters, shipped);
}

TEST_F(RaidsAndDebugTest, TheDebugFilterMatchesEveryWordInAnyCaseAndScript) {
    const struct {
        const char* Filter;
        const char* Text;
        bool Kept;
    } cases[] = {
        {"ярость", "Ярость Улиц [Playcard]", true},
        {"ЯРОСТЬ улиц", "ярость улиц", true},
        {"улиц ярость", "Ярость Улиц", true},
        {"ярость двор", "Ярость Улиц", false},
        {"AXE melee", "Axeaxe_1   [Weapon - Melee]", true},
        {"axe  ranged", "Axeaxe_1   [Weapon - Melee]", false},
    };
    for (const auto& [filter, text, kept] : cases) {
        const UiCheatsReelScrollData row{.Id = "id", .Text = text, .SearchText = text};
        EXPECT_EQ(UiCheats::ContainsSearch(row, UiCheats::SearchWords(filter)), kept) << filter << " in " << text;
        const UiCheatsReelScrollData heading{.IgnoreSearch = true, .Text = text};
        EXPECT_TRUE(UiCheats::ContainsSearch(heading, UiCheats::SearchWords(filter)));
    }
}

TEST_F(RaidsAndDebugTest, TheDebugFilterShowsItsPromptInTheLanguageOfTheGame) {
    EnterHub("ru");
    Machine().MoveToUiCheatsState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCheatsState>());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Фильтр по словам"));
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains("filter")));
}

TEST_F(RaidsAndDebugTest, APageThatFailsToBuildIsReportedOnceAndTheMenuGoesOn) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    auto& tags = Player.World().World.TagManager;
    auto* shop = tags.GetEntity(ShopHelper::SHOP_TAG);
    ASSERT_NE(shop, nullptr);
    tags.Unregister(ShopHelper::SHOP_TAG);
    Cheats().SelectTab("Shop");
    Ui.Step(10);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], testing::HasSubstr("The page Shop could not be built"));

    tags.Register(ShopHelper::SHOP_TAG, *shop);
    Cheats().SelectTab("Shop");
    Ui.Step(2);
    EXPECT_EQ(Cheats().CurrentPage(), "Shop");
    EXPECT_FALSE(Cheats().CurrentData().empty());
}

TEST_F(RaidsAndDebugTest, CompletingAMissionVisitsEachMissionOnceWhenTheRequirementsLoop) {
    const auto& first = Player.Data->GetCampaignMission("Mission01_1");
    const auto& second = Player.Data->GetCampaignMission("Mission01_2");
    const auto& third = Player.Data->GetCampaignMission("Mission01_3");
    ASSERT_THAT(second.RequiredMissions.Records(), testing::ElementsAre(&first));
    const auto before = first.RequiredMissions.Records();
    // Mission01_1 needs Mission01_3, which needs Mission01_2, which needs Mission01_1.
    SetList(first.RequiredMissions, {&third});
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    std::vector<const CampaignMission*> visited;
    Cheats().CompleteMission(third, visited);
    EXPECT_THAT(visited, testing::UnorderedElementsAre(&first, &second, &third));
    SetList(first.RequiredMissions, before);
}

}  // namespace
}  // namespace scorvex::test
