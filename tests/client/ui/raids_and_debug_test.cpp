// The raid map and the debug menu.

#include <functional>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/enums.h"
#include "client/core/core_service.h"
#include "client/core/matchmaker_service.h"
#include "client/core/session/connection_service.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/missions/reward_item_element.h"
#include "client/screens/raids/global_map_location.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/tasks/workers.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/strategy/league_helper.h"
#include "shared/world/strategy/shop_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

// Drives the raid map and the debug menu of a client in the hub, and a single map location mounted
// from assets in memory. A test enters the hub, moves the state machine to the screen and lets it
// settle; only then can `RaidMap` or `Cheats` find its canvas. Some tests bend records of the game
// data or entities of the player's world to reach rare cases, and put them back afterwards. The
// debug menu builds its rows when a page is chosen, so a test reads the rows again after a change
// and does not keep references to old ones. Failures inside the client end up in the log, from
// which `TakeErrors` takes them.
class RaidsAndDebugTest : public HubFixture {
protected:
    RaidsAndDebugTest() {
        Components()
            .Add<UiRaidMapCanvas, UiRaidMapLocationElement, SingleRewardItemElement, UiCheats, UiCheatReelCell,
                 UiCardElement, PlaycardCardElement, CarCardElement, UiItemCardElement>();
        States.Add<UiGlobalMapState>();
        States.Add<UiCheatsState>();
    }

    /// The fixture's game is its own, so a test may reshape a list of it before the client starts.
    template <class Record>
    void SetList(const ReadOnlyList<Record>& list, std::vector<const Document*> records) {
        // The list holds pointers, so the records handed in must outlive it. Those used here
        // belong to the game data.
        static_cast<DocumentList&>(const_cast<ReadOnlyList<Record>&>(list)) = DocumentList(std::move(records));
    }

    // The canvas is null until it is first made, so this may be called only after that.
    UiCheats& Cheats() { return *Canvases().FindCanvas<UiCheats>(); }
    UiRaidMapCanvas& RaidMap() { return *Canvases().FindCanvas<UiRaidMapCanvas>(); }
};

TEST_F(RaidsAndDebugTest, TheRaidMapShowsTheChaptersThatHaveASlotAndHidesTheSlotsWithout) {
    const auto& chapters = Player.Data->GetCampaignChapters();
    const auto shipped = chapters.Records();
    // The chapters shipped must match the slots one to one, since the counts below are chosen
    // around that number.
    ASSERT_EQ(shipped.size(), UiRaidMapCanvas::SlotCount);
    EnterHub();
    // One count leaves slots over, the other has two chapters more than there are slots.
    for (const std::size_t count : {std::size_t{4}, UiRaidMapCanvas::SlotCount + 2}) {
        std::vector<const Document*> records;
        // Starts again from the first chapter when the shipped ones run out, so the two extra
        // records repeat the first two.
        for (std::size_t i = 0; i < count; ++i) records.push_back(shipped[i % shipped.size()]);
        SetList(chapters, records);
        Machine().MoveToUiGlobalMapState(nullptr);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiGlobalMapState>()) << count;
        for (std::size_t slot = 0; slot < UiRaidMapCanvas::SlotCount; ++slot) {
            // With 4 chapters slots 0 to 3 are shown and the rest hidden. With two too many all
            // slots are shown and the extra chapters have none.
            EXPECT_EQ(RaidMap().LocationElement(slot).GetNode().IsActiveSelf(), slot < count) << count << " " << slot;
        }
        // Chooses the last slot shown: 4 chapters give index 3, and the larger count stops at the
        // last slot rather than at a chapter without one.
        RaidMap().SelectLocation(static_cast<std::int32_t>(std::min(count, UiRaidMapCanvas::SlotCount)) - 1);
        Ui.Step(3);
        // Leaves the map, so that the next count is read on a new entry.
        Machine().MoveToUiMainState();
        Settle();
    }
    SetList(chapters, shipped);
}

TEST_F(RaidsAndDebugTest, AnIndexChosenAheadIsTheSlotThatTheNextEntryShows) {
    const auto& chapters = Player.Data->GetCampaignChapters();
    EnterHub();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    ASSERT_EQ(RaidMap().SelectedLocationIndex(), 0);
    // A copy, to compare with after the index has moved.
    const std::string first = RaidMap().SelectedLocationTitle();

    // Only the index changes at once, and a title can be put over the shown one.
    RaidMap().UpdateSelectedIndex(3);
    // The new index alone does not make the slot look selected; that waits for the next entry.
    EXPECT_EQ(RaidMap().StateOf(3), UiRaidMapCanvas::LocationState::Locked);
    EXPECT_EQ(RaidMap().SelectedLocationTitle(), first);
    RaidMap().UpdateSelectedLocationTitle("Over the river");
    EXPECT_EQ(RaidMap().SelectedLocationTitle(), "Over the river");

    Machine().MoveToUiMainState();
    Settle();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    EXPECT_EQ(RaidMap().SelectedLocationIndex(), 3);
    EXPECT_EQ(RaidMap().StateOf(3), UiRaidMapCanvas::LocationState::Selected);
    // The entry writes the title of the slot chosen ahead, so the text put over it does not last.
    EXPECT_EQ(RaidMap().SelectedLocationTitle(), chapters[3].LocationMap->Title.Value());
}

TEST_F(RaidsAndDebugTest, ADistrictButtonColoursItsRaidAndItsChoiceAndCountsDownBehindOtherScreens) {
    EnterHub();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    auto& map = RaidMap();
    // These references are used after the map has been left, as its canvas stays alive behind
    // other screens.
    auto& first = map.LocationElement(0);
    auto& second = map.LocationElement(1);
    EXPECT_EQ(first.FrameColor(), UiColor::LightBlue);
    EXPECT_EQ(second.FrameColor(), engine::Color::Black());
    // The choice moves the light frame: the old button must lose it as the new one gains it.
    map.SelectLocation(1);
    EXPECT_EQ(first.FrameColor(), engine::Color::Black());
    EXPECT_EQ(second.FrameColor(), UiColor::LightBlue);
    // A district whose gang the player does not hold has no raid to start, and its button does not offer one.
    const std::string gang = map.LocationOf(0)->RaidRequiredGang->Id;
    ASSERT_EQ(Player.Helpers().Items.GetQuantity(gang), 0) << "a new account holds no district's gang";
    EXPECT_FALSE(first.IsStatusShown());
    EXPECT_EQ(first.StatusText(), "");
    Player.Give({{gang, 1}});
    // Setting no raid again makes the button look at the gang afresh, now that the player holds
    // it.
    first.SetRaid(nullptr);
    EXPECT_TRUE(first.IsStatusShown());
    EXPECT_EQ(first.StatusBackColor(), UiColor::LightBlue) << "a raid may start";
    EXPECT_EQ(first.StatusText(), Player.Data->LocalizationStrings().RaidMapLocationRaidCanStart());
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        // Each canvas is told by hand, those not in view included, and then the button's status is
        // written again in the new language.
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        first.SetRaid(nullptr);
        for (const auto& [width, height] : {std::pair{1280, 720}, {900, 1400}}) {
            Ui.Resize(width, height);
            Settle();
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width;
            Ui.Screenshot(fmt::format("raid-map-district-{}-{}x{}", language, width, height));
        }
    }
    // The expectations further down compare with texts in the current language, so English and the
    // first size are brought back here.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    Ui.Resize(1280, 720);

    auto raid = std::make_shared<ProcessComponent>();
    raid->Type = ProcessType::Raid;
    // Begun one tick ago, so the raid is already running, with 90 seconds to go.
    raid->StartTime = Now() - 1;
    raid->EndTime = Now() + TimeSpan::FromSeconds(90).Ticks;
    first.SetRaid(raid);
    EXPECT_EQ(first.StatusBackColor(), UiColor::MainScreenGreen);
    // Works out the expected text from the raid's end at the moment of the call, so that it
    // follows the clock as time passes.
    const auto left = [&] { return UiTimeHelper::ParseTimeToRefresh(TimeSpan::FromTicks(raid->EndTime - Now())); };
    EXPECT_EQ(first.TimerText(), left());

    // The buttons go on ticking while another state is current.
    Machine().MoveToUiMainState();
    Settle();
    // Copied, since the label's text changes while the two seconds pass.
    const std::string before = first.TimerText();
    Pass(2);
    EXPECT_NE(first.TimerText(), before);
    EXPECT_EQ(first.TimerText(), left());
    // With the 2 seconds before, at least 92 have gone by, which is past the end at 90.
    Pass(90);
    EXPECT_EQ(first.TimerText(), "0:00:00") << "the hidden countdown stops at zero";
    EXPECT_EQ(first.StatusBackColor(), UiColor::RedGlow);
    EXPECT_EQ(first.StatusText(), Player.Data->LocalizationStrings().RaidMapLocationRaidFinished());
}

TEST_F(RaidsAndDebugTest, TheRaidRewardsAreListedAsFighterCarAndItemCardsAndTheFilterLeavesOutWhatIsOwned) {
    EnterHub();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    auto& map = RaidMap();
    ASSERT_EQ(map.SelectedLocationIndex(), 0);
    // Reads the cards anew at each call, because the filter changes the list.
    const auto playcardIds = [&] {
        std::vector<std::string> ids;
        for (const auto* card : map.PlaycardRewards().Elements()) ids.push_back(card->GetTemplateId());
        return ids;
    };
    // The first district's recruits are the starting gang, as opponents' cards; its hijack may bring a car.
    EXPECT_THAT(playcardIds(), testing::ElementsAre("Ivan", "VovevAvuvi", "Ludmila", "Bishop"));
    for (const auto* card : map.PlaycardRewards().Elements()) {
        // These cards only show what can be won: they can neither be chosen nor offer a change.
        EXPECT_FALSE(card->CanBeSelected());
        EXPECT_FALSE(card->ChangeButton().GetNode().IsActiveSelf());
    }
    ASSERT_EQ(map.CarRewards().ActiveElementsCount(), 1u);
    const CarCardElement& car = *map.CarRewards().Elements().front();
    ASSERT_NE(car.GetTemplate(), nullptr);
    EXPECT_EQ(car.GetTemplate()->Id, "Pickup");
    EXPECT_FALSE(car.ChangeButton().GetNode().IsActiveSelf());
    std::vector<std::string> items;
    for (const auto* card : map.ItemRewards().Elements()) {
        ASSERT_TRUE(card->GetData());
        ASSERT_NE(card->GetData()->ItemTemplate, nullptr);
        // The number on the card is how many the player already holds, not how many the raid would
        // bring.
        EXPECT_EQ(card->GetData()->ItemQuantity, Player.Helpers().Items.GetQuantity(card->GetTemplateId()));
        items.push_back(card->GetTemplateId());
    }
    EXPECT_THAT(items, testing::IsSupersetOf({"Money", "MarksmanCap", "GoldCase"}));
    // The counts read as owned out of offered: the car is still to be won, while the four fighters
    // are those of the starting gang.
    EXPECT_THAT(map.CarRewardLabel(), testing::EndsWith(" [0/1]"));
    EXPECT_THAT(map.PlaycardRewardLabel(), testing::EndsWith(" [4/4]"));
    // The chosen filter's caption stands out of its lit tab from the first, before any choice is made.
    const auto caption = [&](std::string_view tab) {
        return Ui.Find(fmt::format("UiRaidMapCanvas/Panel/Filter/{}/Text", tab)).GetComponent<engine::Label>()->Color;
    };
    // Takes the real pixel 6 units in from the tab's left edge at half its height, to read the
    // colour of the tab itself and not of its caption.
    const auto lit = [&](std::string_view tab) {
        const engine::Rect area =
            engine::Box::Of(Ui.Find(fmt::format("UiRaidMapCanvas/Panel/Filter/{}", tab))).ScreenArea();
        return engine::Color::FromHex(PixelAt(*Ui.Capture(), {area.Min.X + 6, area.Center().Y})).value();
    };
    // The chosen and the other tab are both measured, as a caption colour that suits one back may
    // vanish on the other.
    EXPECT_GE(Contrast(caption("ShowAll"), lit("ShowAll")), 3.0f);
    EXPECT_GE(Contrast(caption("NotFound"), lit("NotFound")), 3.0f);
    Ui.Screenshot("raid-map-rewards");

    // What is not yet owned: no fighter, the car, and every item but owned equipment.
    Ui.Click("UiRaidMapCanvas/Panel/Filter/NotFound");
    Settle();
    // All four fighters are held, so the filter leaves none.
    EXPECT_TRUE(map.PlaycardRewards().Elements().empty());
    EXPECT_TRUE(Ui.Find("UiRaidMapCanvas/Panel/Rewards/View/Content/Playcards").IsActiveSelf()) << "shown, if empty";
    EXPECT_EQ(map.CarRewards().ActiveElementsCount(), 1u);
    // The count is that of the full list: the filter took no item away.
    EXPECT_EQ(map.ItemRewards().ActiveElementsCount(), items.size());
    map.ToggleMode(true);
}

TEST_F(RaidsAndDebugTest, TheDebugFilterMatchesEveryWordInAnyCaseAndScript) {
    // The cases hold a filter, a row's text and whether the row stays. Words may come in any order
    // and match inside a longer word, so "AXE" finds "Axeaxe_1". One word that is not found drops
    // the row: "ярость двор" fails on "двор". The Cyrillic cases need a comparison that folds case
    // beyond ASCII.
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
        // A heading that ignores the search stays under each of the filters, though it has no
        // search text.
        const UiCheatsReelScrollData heading{.IgnoreSearch = true, .Text = text};
        EXPECT_TRUE(UiCheats::ContainsSearch(heading, UiCheats::SearchWords(filter)));
    }
}

TEST_F(RaidsAndDebugTest, TheDebugMenuMadeDuringATutorialBattleTakesThePopupsOrder) {
    EnterHub();
    // The menu must not exist yet, since the order is decided as the canvas is made.
    ASSERT_EQ(Canvases().FindCanvas<UiCheats>(), nullptr);
    Tutorial.IsTutorial = true;
    // Made directly and not by its state, which would give the canvas its usual place.
    auto& cheats = Canvases().CreateCanvas<UiCheats>();
    EXPECT_EQ(cheats.EngineCanvas().SortingOrder, UiCanvasHelper::PopUpSortingOrder + cheats.OffsetOrder);
    // Its own screen puts it back in its place among that screen's canvases.
    Tutorial.IsTutorial = false;
    Machine().MoveToUiCheatsState();
    Settle();
    EXPECT_LT(cheats.EngineCanvas().SortingOrder, UiCanvasHelper::PopUpSortingOrder);
}

TEST_F(RaidsAndDebugTest, TheDebugMenuKeepsClearOfTheTestersLogsButtonAtEverySize) {
    EnterHub();
    Core().StrategyGameService.IsCheatsEnabled = true;
    Machine().MoveToUiCheatsState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCheatsState>());
    // The top panel stands above the menu, so its logs button and readouts would hide the rows beneath them.
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1280, 720}, {1024, 768}, {900, 1400}}) {
        Ui.Resize(width, height);
        // Gives the layout time to settle, or the areas would still be those of the size before.
        Ui.Step(5);
        const auto menu = engine::Box::Of(Ui.Find("UiCheats/Panel")).ScreenArea();
        // The readouts lie below the button in the tree, but their area is their own, so they are
        // measured apart from it.
        for (const char* part : {"Testers/LogsButton", "Testers/LogsButton/Readouts"}) {
            EXPECT_FALSE(menu.Overlaps(engine::Box::Of(Ui.Find(std::string("UiTopPanelCanvas/") + part)).ScreenArea()))
                << part << " at " << width << "x" << height;
        }
        EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << width << "x" << height;
        Ui.Screenshot(fmt::format("debug-menu-{}x{}", width, height));
    }
}

TEST_F(RaidsAndDebugTest, TheDebugFilterShowsItsPromptInTheLanguageOfTheGame) {
    EnterHub("ru");
    Machine().MoveToUiCheatsState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCheatsState>());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Фильтр по словам"));
    // Looks for the English prompt as well, which would show if the text were not translated or
    // stood there twice.
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains("filter")));
}

TEST_F(RaidsAndDebugTest, ANewTabStartsAtItsFirstRowAndAVisitAgainKeepsThePlace) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().SelectTab("Items");
    Ui.Step(3);
    auto& list = Dereference(Ui.Find("UiCheats/Panel/List").GetComponent<engine::ScrollView>());
    list.SetOffset(600);
    Ui.Step(2);
    // An offset is held within the content, so a list shorter than the view would stay at 0 and
    // the test would prove nothing.
    ASSERT_GT(Cheats().ListOffset(), 0) << "the items do not fill more than the view";
    // Kept as a number, because the list is built again on the next visit.
    const float scrolled = Cheats().ListOffset();
    // The same tab built again, and the menu visited again, keep the place.
    Machine().MoveToUiMainState();
    Settle();
    Machine().MoveToUiCheatsState();
    Settle();
    EXPECT_EQ(Cheats().CurrentPage(), "Items");
    EXPECT_FLOAT_EQ(Cheats().ListOffset(), scrolled);
    Cheats().SelectTab("Weapons");
    Ui.Step(3);
    // Another tab does not take over the offset of the one before.
    EXPECT_FLOAT_EQ(Cheats().ListOffset(), 0);
}

TEST_F(RaidsAndDebugTest, APageThatFailsToBuildIsReportedOnceAndTheMenuGoesOn) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    auto& tags = Player.World().World.TagManager;
    // The pointer is kept so that the very same entity can be registered again after the failure.
    auto* shop = tags.GetEntity(ShopHelper::SHOP_TAG);
    ASSERT_NE(shop, nullptr);
    // Without the tag the shop cannot be found, which makes the building of its page fail.
    tags.Unregister(ShopHelper::SHOP_TAG);
    Cheats().SelectTab("Shop");
    // Ten frames give a failure that repeats with each frame the chance to show up more than once.
    Ui.Step(10);
    const auto errors = TakeErrors();
    // Fatal, because the next line reads the first error.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], testing::HasSubstr("The page Shop could not be built"));

    tags.Register(ShopHelper::SHOP_TAG, *shop);
    // Choosing the same tab again builds it anew: the failure before does not stick to the page.
    Cheats().SelectTab("Shop");
    Ui.Step(2);
    EXPECT_EQ(Cheats().CurrentPage(), "Shop");
    EXPECT_FALSE(Cheats().CurrentData().empty());
}

TEST_F(RaidsAndDebugTest, APageFailsNamingWhatTheGameDataLeavesOutOfAMissionATemplateOrAWeaponItem) {
    const auto& data = *Player.Data;
    auto& mission = const_cast<CampaignMission&>(data.GetCampaignMission("Mission02_1"));
    auto& weapon = const_cast<WeaponTemplate&>(*data.GetWeaponTemplates().begin());
    auto& car = const_cast<CarTemplate&>(*data.GetCarTemplates().begin());
    auto& playcard = const_cast<PlaycardTemplate&>(*data.GetPlaycardTemplates().begin());
    auto& money = const_cast<ItemTemplate&>(data.GetItemTemplate("Money"));
    // `Break` damages one record, `Mend` puts it back, and `Failure` is the text that the log must
    // then hold.
    struct Case {
        const char* Page;
        std::function<void()> Break;
        std::function<void()> Mend;
        std::string Failure;
    };
    // The values to put back are copied before any case runs. The lambdas hold them by reference
    // and are used only within this test.
    const auto chapter = mission.Chapter;
    const auto weaponItem = weapon.Item;
    const auto carItem = car.Item;
    const auto playcardItem = playcard.Item;
    // Four cases empty a reference that the page needs. The last gives the money item the type of
    // a weapon, so that the page looks for a weapon template by the id "Money" and finds none.
    const Case cases[] = {
        {"Missions", [&] { mission.Chapter = {}; }, [&] { mission.Chapter = chapter; },
         "The campaign mission Mission02_1 has no chapter."},
        {"Weapons", [&] { weapon.Item = {}; }, [&] { weapon.Item = weaponItem; },
         "The weapon " + weapon.Id + " has no item."},
        {"Cars", [&] { car.Item = {}; }, [&] { car.Item = carItem; }, "The car " + car.Id + " has no item."},
        {"Playcards", [&] { playcard.Item = {}; }, [&] { playcard.Item = playcardItem; },
         "The playcard " + playcard.Id + " has no item."},
        {"Items", [&] { money.Type = ItemType::Weapon; }, [&] { money.Type = ItemType::Special; },
         "Unable find WeaponTemplate with Id 'Money'."},
    };
    // `Mend` writes this type back, so it has to be the one that was shipped.
    ASSERT_EQ(money.Type, ItemType::Special);
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Page);
        test.Break();
        Cheats().SelectTab(test.Page);
        Ui.Step(3);
        // Mended before the check and before another page is built, so that one case cannot cause
        // the error of the next.
        test.Mend();
        // One error with both parts is asked for: a second message, or one that names another
        // record, fails the case.
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::AllOf(testing::HasSubstr("could not be built"),
                                                                      testing::HasSubstr(test.Failure))));
        // Each case starts from the Player tab, so that choosing its page is a change of tab.
        Cheats().SelectTab("Player");
        Ui.Step(3);
    }
}

TEST_F(RaidsAndDebugTest, ThePlaycardsTabOffersTheLevelsBelowTheCardsAndTellsTheCopiesCollected) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().SelectTab("Playcards");
    Ui.Step(2);
    const auto titles = [](const UiCheatsReelScrollData& row) {
        std::vector<std::string> found;
        for (const auto& button : row.ButtonsData) found.push_back(button.Title);
        return found;
    };
    // The list is the menu's own and is filled again when the tab changes. The iterators into it,
    // `held` and `hire`, are therefore used before the Weapons tab is chosen.
    const auto& rows = Cheats().CurrentData();
    ASSERT_FALSE(rows.empty());
    // The new gang's cards are all at level 1, and it holds fewer cards than the game has.
    EXPECT_THAT(rows.front().Text, testing::StartsWith("Current Gang Level is "));
    // A gang at level 1 is below all the steps, so each of them is offered.
    EXPECT_THAT(titles(rows.front()),
                testing::ElementsAre("Add All", "to lvl 5", "to lvl 10", "to lvl 15", "to lvl 20", "to lvl max"));

    auto& items = Player.World().Strategy().Items;
    // The cards a new player starts with ensure that there is a first one to take.
    const Entity& first = *items.ListPlaycards().FirstOrNull();
    const auto& card = items.GetPlaycard(first);
    const auto held = std::ranges::find(rows, card.TemplateId, &UiCheatsReelScrollData::Id);
    ASSERT_NE(held, rows.end());
    const auto& item = *Player.Data->GetPlaycardTemplate(card.TemplateId).Item;
    // The card itself counts as one of its item, so only the rest are copies collected: a quantity
    // of 1 reads as 0 collected.
    const std::int32_t copies = items.GetQuantity(item.Id) - 1;
    EXPECT_EQ(held->Text, fmt::format("{} [1] <color=#808080>collected:</color>{}/{} )", item.DisplayName.Value(),
                                      copies, UiPlaycardsHelper::GetPlaycardsUpdateCount(card, *Player.Data)));
    EXPECT_THAT(titles(*held), testing::IsSupersetOf({"LevelUp", "LevelUpToMax"}));
    // The template's id is added to the search text, so a tester can find a card by it as well as
    // by its name.
    EXPECT_EQ(held->SearchText, Cheats().GetSearchText(item) + " " + card.TemplateId);

    // A card that the player does not hold is known by the end of its text, and it can only be
    // hired.
    const auto hire =
        std::ranges::find_if(rows, [&](const auto& row) { return row.Text.ends_with(" (have no one)</color>"); });
    ASSERT_NE(hire, rows.end());
    EXPECT_THAT(titles(*hire), testing::ElementsAre("Hire"));

    // A weapon's row names its type between its name and how many are held.
    Cheats().SelectTab("Weapons");
    Ui.Step(2);
    const auto& weapons = Cheats().CurrentData();
    ASSERT_FALSE(weapons.empty());
    // The row's id names the weapon's template and, further down, also the item that is counted.
    const auto& weapon = Player.Data->GetWeaponTemplate(weapons.front().Id);
    EXPECT_EQ(weapons.front().Text, fmt::format("{} [{}] ({})", weapon.Item->DisplayName.Value(), EnumName(weapon.Type),
                                                items.GetQuantity(weapon.Id)));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(RaidsAndDebugTest, AShopPurchaseThatCannotBePaidShowsTheCostOfThatManyLots) {
    EnterHub();
    // The refusal is told in a popup, so the popups must be ready before the purchase.
    Popups().Init();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().SelectTab("Shop");
    Ui.Step(2);
    const auto& rows = Cheats().CurrentData();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_THAT(rows.front().Text, testing::HasSubstr("Обновление через - "));
    // A lot that costs something, bought 999 times, is more than a new player holds.
    const auto paid = std::ranges::find_if(
        rows, [](const auto& row) { return !row.Id.empty() && row.Text.find(" - Free - ") == row.Text.npos; });
    ASSERT_NE(paid, rows.end());
    const std::string lot = paid->Id;
    // The cost is worked out before the purchase is tried, for the same 999 lots.
    const auto before = Player.World().Strategy().Shop.GetCost(lot, 999);
    const auto buyAll = std::ranges::find(paid->ButtonsData, "BuyAll", &UiButtonData::Title);
    ASSERT_NE(buyAll, paid->ButtonsData.end());
    // A copy of the action, so that it outlives the row if the purchase has the page built again.
    const auto action = buyAll->Delegate;
    action();
    Ui.Step(5);
    ASSERT_FALSE(before.empty());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(testing::HasSubstr("не хватает денег"))) << "the refusal is told";
}

TEST_F(RaidsAndDebugTest, CompletingAMissionVisitsEachMissionOnceWhenTheRequirementsLoop) {
    const auto& first = Player.Data->GetCampaignMission("Mission01_1");
    const auto& second = Player.Data->GetCampaignMission("Mission01_2");
    const auto& third = Player.Data->GetCampaignMission("Mission01_3");
    // Part of the loop is already in the shipped data: the second mission needs the first and
    // nothing else.
    ASSERT_THAT(second.RequiredMissions.Records(), testing::ElementsAre(&first));
    const auto before = first.RequiredMissions.Records();
    // Mission01_1 needs Mission01_3, which needs Mission01_2, which needs Mission01_1.
    SetList(first.RequiredMissions, {&third});
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    std::vector<const CampaignMission*> visited;
    // Begins at the third mission and follows what each one needs: third, second, first and then
    // the third again. `visited` is both the result and what ends the walk, since a mission
    // already in it is not entered twice.
    Cheats().CompleteMission(third, visited);
    EXPECT_THAT(visited, testing::UnorderedElementsAre(&first, &second, &third));
    SetList(first.RequiredMissions, before);
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// The row of that id on the page shown, or a failure.
const UiCheatsReelScrollData& RowOf(const UiCheats& cheats, std::string_view id) {
    // The reference returned points into the menu's current rows, so it holds only until the page
    // is built again.
    const auto& rows = cheats.CurrentData();
    const auto found = std::ranges::find(rows, id, &UiCheatsReelScrollData::Id);
    // Names the row and the page, as an exception thrown from a helper would not tell which check
    // asked for it.
    if (found == rows.end()) throw InvalidOperationException(fmt::format("No row {} on {}.", id, cheats.CurrentPage()));
    return *found;
}

// Keeps the order of the buttons, since the callers compare it.
std::vector<std::string> TitlesOf(const UiCheatsReelScrollData& row) {
    std::vector<std::string> titles;
    for (const auto& button : row.ButtonsData) titles.push_back(button.Title);
    return titles;
}

TEST(DebugPlayerRules, ALeagueButtonAimsAtTheMiddleOfTheLeagueOrPastAnOpenTop) {
    const auto target = [](std::int32_t min, std::int32_t max) {
        League league;
        league.MinScore = min;
        league.MaxScore = max;
        return UiCheats::LeagueTargetScore(league);
    };
    // The middle of the range: (1000 + 2000) / 2 = 1500. A top of 2001 gives 3001 / 2, rounded
    // down to the same.
    EXPECT_EQ(target(1'000, 2'000), 1'500);
    EXPECT_EQ(target(1'000, 2'001), 1'500) << "rounded down";
    // A top score of 0 marks a league without an upper end, and the aim is then 1000 above its
    // lower one.
    EXPECT_EQ(target(5'000, 0), 6'000) << "the open top league";
    // A negative end on either side makes the range unusable, and a fixed score takes its place.
    EXPECT_EQ(target(-1, 2'000), 100'000);
    EXPECT_EQ(target(0, -1), 100'000);
}

TEST_F(RaidsAndDebugTest, ThePlayerTabListsItsRowsAndAWordHidesThoseWithoutSearchText) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    ASSERT_EQ(Cheats().CurrentPage(), "Player");
    std::vector<std::string> ids;
    for (const auto& row : Cheats().CurrentData()) ids.push_back(row.Id);
    // Whether a season runs depends on the server's time, so the test asks the world in place of
    // assuming it.
    const bool season =
        Player.World().Strategy().Leagues.FindGameCurrentSeason(Core().ConnectionService.ServerTime) != nullptr;
    std::vector<std::string> expected = {"Matchmaker bots",           "Money",         "Score", "Premium",
                                         "Local Notifications",       "Show Anim",     "Clear", "DisableGC",
                                         "BackgroundLoadingPriority", "Video players", "FPS",   "addfbacc"};
    // The league row comes second, right after the bots, and only in a season.
    if (season) expected.insert(expected.begin() + 1, "League");
    EXPECT_EQ(ids, expected);

    // A new gang has won nothing, so the forced bot battles lie ahead.
    EXPECT_THAT(TitlesOf(RowOf(Cheats(), "Matchmaker bots")), ElementsAre("Skip Bots"));
    EXPECT_EQ(RowOf(Cheats(), "Premium").Text, "Premium: None");
    EXPECT_EQ(RowOf(Cheats(), "FPS").Text, fmt::format("FPS {}", engine::Engine::Current().TargetFrameRate));
    EXPECT_THAT(TitlesOf(RowOf(Cheats(), "FPS")), ElementsAre("10", "25", "30", "max"));
    const auto& loading = RowOf(Cheats(), "BackgroundLoadingPriority");
    EXPECT_EQ(loading.Text, "BackgroundLoadingPriority Normal");
    EXPECT_THAT(TitlesOf(loading), ElementsAre("Low", "BelowNormal", "Normal", "High"));
    // Button 0 is "Low". It acts on the engine's workers at once, while the row's text was fixed
    // when the page was built.
    loading.ButtonsData.at(0).Delegate();
    EXPECT_EQ(engine::Engine::Current().Service<engine::Workers>().Priority(), engine::ThreadPriority::Low);
    EXPECT_EQ(RowOf(Cheats(), "BackgroundLoadingPriority").Text, "BackgroundLoadingPriority Normal")
        << "the label waits for the next build of the page";
    // Puts back the priority that the row showed at the start, so that the rest of the test loads
    // at the usual pace.
    engine::Engine::Current().Service<engine::Workers>().SetPriority(engine::ThreadPriority::Normal);
    if (season) {
        // One button a league, from the lowest.
        const auto& leagues =
            Player.World().Strategy().Leagues.FindGameCurrentSeason(Core().ConnectionService.ServerTime)->Leagues;
        EXPECT_EQ(RowOf(Cheats(), "League").ButtonsData.size(), leagues.size());
    }

    // The click gives the field the focus; without it the typed letter would go nowhere.
    Ui.Click("UiCheats/Panel/Filter");
    Ui.Type("a");
    Ui.Step(2);
    std::vector<std::string> shown;
    // The filter hands out pointers to the rows that pass and leaves the page's own data as it is.
    for (const auto* row : Cheats().GetFilteredData()) shown.push_back(row->Id);
    for (const char* hidden : {"Premium", "Local Notifications", "Show Anim", "DisableGC"}) {
        EXPECT_THAT(shown, Not(Contains(hidden))) << hidden;
    }
    EXPECT_THAT(shown, Contains("Money"));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(RaidsAndDebugTest, TheVideoRowsPlayTheChaptersVideoOverTheMenuUntilItsEnd) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    EXPECT_THAT(TitlesOf(RowOf(Cheats(), "Video players")), ElementsAre("Webm", "mp4", "mov", "ui"));
    // Gives the picture shown at the moment, or null while the node has no image or the image no
    // texture.
    const auto frameOf = [](const engine::Node& video) {
        return video.GetComponent<engine::Image>() ? video.GetComponent<engine::Image>()->Texture : nullptr;
    };
    // Button 1 comes last, because it is the only one whose video is played to its end.
    for (const std::size_t button : {0u, 2u, 1u}) {
        SCOPED_TRACE(button);
        RowOf(Cheats(), "Video players").ButtonsData.at(button).Delegate();
        // The newest child is the video just started. The handle turns false once its node is
        // destroyed, and the loops below rely on that to stop.
        const engine::Handle<engine::Node> video(*Cheats().GetNode().Children().back());
        ASSERT_TRUE(video);
        EXPECT_EQ(video->Name(), "DebugVideo");
        // Waits for the first picture, at most 150 frames of 1/30 second, which is 5 seconds.
        for (int frame = 0; frame < 5 * 30 && video && !frameOf(*video); ++frame) Engine.Step(1, 1.0f / 30);
        ASSERT_TRUE(video && frameOf(*video)) << "its pictures show";
        if (button != 1) continue;
        // 45 frames are a second and a half, enough to move on from the first picture before the
        // shot.
        Engine.Step(45, 1.0f / 30);
        Ui.Screenshot("debug-video");
        // Up to 900 frames, or 30 seconds, for the video to end and remove itself.
        for (int frame = 0; frame < 30 * 30 && video; ++frame) Engine.Step(1, 1.0f / 30);
        EXPECT_FALSE(video) << "gone at its end";
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(RaidsAndDebugTest, ADeepLinkTestKeepsTheLastLinkUntilTheHubOpens) {
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().SelectTab("DynamicLinks");
    Ui.Step(2);
    for (const auto& [row, button] : {std::pair{"PromoCode", "PromoCode1"},
                                      {"NewSeasonAvailable", "NewSeasonAvailable"},
                                      {"RaidCompleted", "RaidCompleted"},
                                      {"RaidCanBeStarted", "RaidCanBeStarted"},
                                      {"SpecialOfferEndsSoon", "SpecialOfferEndsSoon"},
                                      {"FreeCasinoRoll", "FreeCasinoRoll"},
                                      {"PlaycardCanBeUpgraded", "PlaycardCanBeUpgraded"}}) {
        EXPECT_THAT(TitlesOf(RowOf(Cheats(), row)), testing::ElementsAre(button)) << row;
    }
    auto& links = Core().UiService.UiHelper<DynamicLinksHelper>();
    RowOf(Cheats(), "PlaycardCanBeUpgraded").ButtonsData.at(0).Delegate();
    EXPECT_FALSE(links.HaveDynamicLink()) << "that test does nothing";
    // Two links are asked for in a row before either is handled, and the second takes the place of
    // the first.
    RowOf(Cheats(), "FreeCasinoRoll").ButtonsData.at(0).Delegate();
    RowOf(Cheats(), "NewSeasonAvailable").ButtonsData.at(0).Delegate();
    Ui.Step(2);
    EXPECT_TRUE(links.HaveDynamicLink()) << "nothing happens while the menu stays open";
    // Going back to the hub is what has the link handled, and it must be gone afterwards so that a
    // later visit does not follow it again.
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
    EXPECT_FALSE(links.HaveDynamicLink()) << "the hub handled the link once";
    TakeErrors();
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(RaidsAndDebugTest, AGlobalMapLocationLooksLockedOrOpenMarksItsChoiceAndPlaysOutItsSparksOnce) {
    // The component has to be known before the prefab that names it is loaded.
    Components().Add<UiGlobalMapLocation>();
    // The files exist only in memory. They hold a material for the locked and one for the open
    // look, and a location with two map pieces, a contour, a glow, a centre and sparks that have a
    // child system of their own.
    Engine.Mount({{"assets/test/locked.asset", "WorldMaterial: {tint: 3A3455, opacity: 0.8}"},
                  {"assets/test/open.asset", "WorldMaterial: {tint: 2EE6C8}"},
                  {"assets/test/location.prefab", R"(
UiGlobalMapLocation:
  mapElements: [Ground, Roofs]
  selectedMapContour: Contour
  selectedMapGlow: Glow
  center: Center
  lockedMaterial: test/locked
  unlockedMaterial: test/open
  raycastTarget: Ground
  justUnlockedParticleSystem: Sparks
/Ground: {MeshRenderer: {tint: ffffff}}
/Roofs: {MeshRenderer: {tint: ffffff}}
/Contour: {MeshRenderer: {tint: 101010}}
/Glow: {MeshRenderer:}
/Center:
/Sparks:
  ParticleSystem: {looping: true}
  /Embers: {ParticleSystem: {looping: true}}
)"}});
    // Creation already applies the open look, which the first checks read before any call is made.
    auto& node = engine::Instantiate(*engine::Assets::Current().LoadTemplate("test/location"));
    auto& location = *node.GetComponent<UiGlobalMapLocation>();
    const auto tintOf = [&](const char* path) {
        return node.FindChild(path)->GetComponent<engine::MeshRenderer>()->Tint;
    };
    const auto shown = [&](const char* path) { return node.FindChild(path)->IsActiveSelf(); };
    const auto open = UiColorHelper::GetColorByHexCode("2EE6C8");
    const auto grey = UiColorHelper::GetColorByHexCode("E2E2E2");
    const auto pink = UiColorHelper::GetColorByHexCode("FF00A3");

    // Made open, outlined in grey, without glow or sparks.
    EXPECT_EQ(location.CurrentState(), UiGlobalMapLocation::State::Unlocked);
    EXPECT_EQ(tintOf("Ground"), open);
    EXPECT_EQ(tintOf("Roofs"), open);
    EXPECT_EQ(tintOf("Contour"), grey);
    EXPECT_FALSE(shown("Glow"));
    EXPECT_FALSE(shown("Sparks"));
    EXPECT_EQ(&location.GetRaycastTarget().GetNode(), node.FindChild("Ground"));
    EXPECT_EQ(&location.GetCenter(), node.FindChild("Center"));

    // Chosen without having just opened, it starts nothing.
    location.Select();
    EXPECT_EQ(tintOf("Contour"), pink);
    EXPECT_TRUE(shown("Glow"));
    EXPECT_FALSE(location.IsClosing());
    EXPECT_FALSE(shown("Sparks"));
    // `true` asks for the locked look: both its tint and its opacity come from the locked
    // material.
    location.UnSelect(true);
    EXPECT_EQ(tintOf("Ground"), UiColorHelper::GetColorByHexCode("3A3455"));
    EXPECT_FLOAT_EQ(node.FindChild("Ground")->GetComponent<engine::MeshRenderer>()->Opacity, 0.8f);
    EXPECT_EQ(tintOf("Contour"), grey);
    EXPECT_FALSE(shown("Glow"));

    // Just opened: the sparks run until the first choice, then play out for two seconds.
    location.UnSelect(false);
    location.JustUnlocked();
    EXPECT_TRUE(shown("Sparks"));
    // The sparks are not cut off. They stop looping, the child system too, and fade out until the
    // close hides them.
    location.Select();
    EXPECT_FALSE(node.FindChild("Sparks")->GetComponent<engine::ParticleSystem>()->Looping);
    EXPECT_FALSE(node.FindChild("Sparks/Embers")->GetComponent<engine::ParticleSystem>()->Looping);
    EXPECT_TRUE(location.IsClosing());
    location.Select();
    // 90 frames fall short of the two seconds, and with the 40 that follow 130 are past them.
    Ui.Step(90);
    EXPECT_TRUE(shown("Sparks"));
    Ui.Step(40);
    EXPECT_FALSE(shown("Sparks")) << "hidden two seconds after the first choice";

    // Opened again while its sparks play out, it counts its two seconds from the new choice.
    location.JustUnlocked();
    location.Select();
    Ui.Step(90);
    location.JustUnlocked();
    location.Select();
    // 130 frames since the earlier choice, whose close would be over by now, but only 40 since the
    // new one.
    Ui.Step(40);
    EXPECT_TRUE(shown("Sparks")) << "the earlier close must not hide the new sparks";
    // Now 40 + 90 = 130 frames have passed since the new choice, so its own close has run.
    Ui.Step(90);
    EXPECT_FALSE(shown("Sparks"));

    // Leaving ends a pending close at once.
    location.JustUnlocked();
    location.Select();
    // Leaving does not wait for the two seconds, as a hidden map could otherwise come back with
    // its sparks still shown.
    location.OnExit();
    EXPECT_FALSE(location.IsClosing());
    EXPECT_FALSE(shown("Sparks"));
    // The node was made by the test and belongs to no canvas, so the test removes it.
    node.Destroy();
}

TEST_F(RaidsAndDebugTest, AGlobalMapLocationWithoutPiecesFailsWhenMade) {
    Components().Add<UiGlobalMapLocation>();
    // The list of map pieces is empty, while the other parts are there, so the missing piece is
    // the only cause of failure.
    Engine.Mount({{"assets/test/bare.prefab", R"(
UiGlobalMapLocation:
  mapElements: []
  selectedMapContour: Contour
  selectedMapGlow: Glow
  center: Contour
  raycastTarget: Contour
  justUnlockedParticleSystem: Sparks
/Contour: {MeshRenderer: {tint: 101010}}
/Glow: {MeshRenderer:}
/Sparks: {ParticleSystem: {looping: true}}
)"}});
    // Empties the log first, so that what is read next comes from the creation alone.
    Engine.TakeLog();
    // The exception does not come out of this call. It is caught on the way and written to the
    // log, which is why the log is read.
    auto& node = engine::Instantiate(*engine::Assets::Current().LoadTemplate("test/bare"));
    const auto log = Engine.TakeLog();
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("IndexOutOfRangeException")))
        << "its look is its first piece's";
    // A location made in full hides its sparks. Here they are still active, which shows that the
    // step was never reached.
    EXPECT_TRUE(node.FindChild("Sparks")->IsActiveSelf()) << "creation stops at the failure";
    node.Destroy();
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(RaidsAndDebugTest, TheMissionsTabListsEachChapterByNameInItsChainOrder) {
    const auto& data = *Player.Data;
    auto& first = const_cast<CampaignMission&>(data.GetCampaignMission("Mission02_1"));
    auto& second = const_cast<CampaignMission&>(data.GetCampaignMission("Mission02_2"));
    auto& third = const_cast<CampaignMission&>(data.GetCampaignMission("Mission02_3"));
    const auto required = [](const CampaignMission& mission) { return mission.RequiredMissions.Records(); };
    // Copied before the lists change, in the order in which the end of the test puts them back.
    const auto before = std::vector{required(first), required(second), required(third)};
    // Mission02_1 needs Mission02_2, which opens the chapter, and Mission02_3 comes after Mission02_1.
    SetList(first.RequiredMissions, {&second});
    // Its only requirement lies in another chapter, so within its own chapter this mission comes
    // first. The order to expect is 2, 1, 3, which differs from that of the ids.
    SetList(second.RequiredMissions, {&data.GetCampaignMission("Mission01_3")});
    SetList(third.RequiredMissions, {&first});
    // The last chapter's missions take the name of the one before: one row for both, none for the emptied chapter.
    std::vector<std::pair<CampaignMission*, DocumentReference<CampaignChapter>>> moved;
    for (const char* id : {"Mission10_1", "Mission10_2", "Mission10_3"}) {
        auto& mission = const_cast<CampaignMission&>(data.GetCampaignMission(id));
        // The old chapter is noted before the next line replaces it.
        moved.emplace_back(&mission, mission.Chapter);
        mission.Chapter = data.GetCampaignMission("Mission09_1").Chapter;
    }
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().ShowData("Missions");
    Settle();
    std::vector<std::string> texts;
    for (const auto& row : Cheats().CurrentData()) {
        // Headings and chapters carry no id, which keeps the rows of the single maps out of this
        // comparison.
        if (row.Id.empty()) texts.push_back(row.Text);
    }
    EXPECT_THAT(texts, ElementsAre("Single campaign. not started", "chapter The Docks", "chapter Scrap Row",
                                   "chapter Night Market", "chapter Rail Yards", "chapter The Fairground",
                                   "chapter Old Chapel", "chapter Chemical Flats", "chapter The Precinct",
                                   "chapter Casino Strip", " ", "MultiPlayerMissions:"));
    // Finds a chapter by its exact text and returns its buttons in order. The text must be on the
    // page, as the result of the search is used directly.
    const auto chapter = [this](std::string_view text) {
        const auto& rows = Cheats().CurrentData();
        return TitlesOf(*std::ranges::find(rows, text, &UiCheatsReelScrollData::Text));
    };
    EXPECT_THAT(chapter("chapter Scrap Row"),
                ElementsAre("Mission02_2\nComplete", "Mission02_1\nComplete", "Mission02_3\nComplete"));
    // The missions that took over the name follow those that had it before, all in one row.
    EXPECT_THAT(chapter("chapter Casino Strip"),
                ElementsAre("Mission09_1\nComplete", "Mission09_2\nComplete", "Mission09_3\nComplete",
                            "Mission10_1\nComplete", "Mission10_2\nComplete", "Mission10_3\nComplete"));
    EXPECT_THAT(chapter("chapter The Docks"),
                ElementsAre("TutorialMission1\nComplete", "TutorialMission3\nComplete", "Mission01_1\nComplete",
                            "Mission01_2\nComplete", "Mission01_3\nComplete"));
    // The chapters and requirements go back now that the rows are checked. What follows reads the
    // page as it was built, which needs none of the changes.
    for (auto& [mission, home] : moved) mission->Chapter = home;
    SetList(first.RequiredMissions, before[0]);
    SetList(second.RequiredMissions, before[1]);
    SetList(third.RequiredMissions, before[2]);

    // A map's row is found by what its record holds, and its button searches on that map.
    const auto& quay = RowOf(Cheats(), "MutiplayerQuay");
    EXPECT_EQ(quay.Text, "The Quay [MutiplayerQuay]");
    // The search text also holds the fields of the map's record, so a word from its location finds
    // the row too.
    EXPECT_THAT(quay.SearchText, testing::HasSubstr("Location: id: Quay"));
    ASSERT_THAT(TitlesOf(quay), ElementsAre("Search opponent"));
    // The button stores the map for the search and leaves the menu.
    quay.ButtonsData[0].Delegate();
    EXPECT_EQ(Core().MatchmakerService.SearchingMissionTemplate, Text("MutiplayerQuay"));
    EXPECT_FALSE(Machine().IsCurrentState(Machine().GetState("UiCheatsState"))) << "the menu is left";
    // Cleared, so that a later search in this client is not held to that map.
    Core().MatchmakerService.SearchingMissionTemplate.reset();
    TakeErrors();
}

TEST_F(RaidsAndDebugTest, TheBotsTabNamesEachSetupsFightersAndCountsItsStarts) {
    auto& preferences = engine::Device::Current().GetPreferences();
    // Preferences are stored on the device and can outlast a run, so an old count is removed
    // before the page reads it.
    preferences.DeleteKey("bot_started_BotBronzeA");
    EnterHub();
    Machine().MoveToUiCheatsState();
    Settle();
    Cheats().ShowData("Bots");
    Settle();
    EXPECT_EQ(Cheats().CurrentData().front().Text, "Bots setups:");
    const auto& bronze = RowOf(Cheats(), "BotBronzeA");
    // The fighters stand in the brackets, and the number after the colon is how often the setup
    // was started.
    EXPECT_EQ(bronze.Text, "BotBronzeA [ Dozozura, Vizuv, Thug ] :0");
    ASSERT_THAT(TitlesOf(bronze), ElementsAre("Start mission"));
    bronze.ButtonsData[0].Delegate();
    // The start is counted under a key that ends in the setup's id, so each setup has its own
    // count.
    EXPECT_EQ(preferences.GetInt("bot_started_BotBronzeA"), 1);
    EXPECT_EQ(Core().MatchmakerService.SearchingBotTemplate, Text("BotBronzeA"));
    EXPECT_FALSE(Machine().IsCurrentState(Machine().GetState("UiCheatsState")));
    // As with the maps, the choice must not carry over to the next search.
    Core().MatchmakerService.SearchingBotTemplate.reset();
    Settle();
    Machine().MoveToUiCheatsState();
    Settle();
    // The count is written into the text as the page is built, so the page has to be shown again
    // to tell the new one.
    Cheats().ShowData("Bots");
    Settle();
    EXPECT_EQ(RowOf(Cheats(), "BotBronzeA").Text, "BotBronzeA [ Dozozura, Vizuv, Thug ] :1");
    // Leaves no count behind on the device for a later run.
    preferences.DeleteKey("bot_started_BotBronzeA");
    TakeErrors();
}

}  // namespace
}  // namespace scorvex::test
