/*
 * Drives the reward screens through the client's state machine, from handing over a reward to
 * being back on the screen before. A reward opens a window that lists its goods, while cars and
 * fighters wait in queues of the reward helper; closing the window takes the next one out and
 * shows it, and going back then skips the window. The tests enter the hub first and settle after
 * each move, because a state is not current until its transition has finished. The fixtures build
 * on one another, adding the screens that their tests visit. The last tests check single widgets
 * and formulas without a client.
 */
#include <cmath>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "client/app/application.h"
#include "client/core/core_service.h"
#include "client/net/logging/game_log.h"
#include "client/screens/bank/bank_registration.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/rewards/car_reward_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/colors.h"
#include "client/ui/widgets/reward_items.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/item_events.h"
#include "tests/support/client/hub_fixture.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RewardsTest : public HubFixture {
protected:
    // Components and states are both registered here, before a test enters the hub. The bank is
    // included because some tests use it as the screen to come back to.
    RewardsTest() {
        RegisterBankComponents(Components());
        RegisterBankStates(States);
        RegisterRewardComponents(Components());
        RegisterRewardStates(States);
    }

    RewardHelper& Rewards() { return Core().UiService.UiHelper<RewardHelper>(); }
    UiRewardReceivedCanvas& Received() { return *Canvases().FindCanvas<UiRewardReceivedCanvas>(); }
    UiCarRewardCanvas& Car() { return *Canvases().FindCanvas<UiCarRewardCanvas>(); }

    /// Nothing here starts the store, which the bank asks for its prices; any other error fails.
    void TearDown() override {
        for (const auto& error : TakeErrors()) EXPECT_EQ(error, "storeController is Null");
    }

    // Settles before returning, so a caller can check the new state at once.
    void ShowReward(Dictionary<std::string, std::int32_t> reward) {
        Rewards().ShowReward(reward);
        Settle();
    }
};

TEST_F(RewardsTest, EachCloseShowsTheCarQueuedLastThenGoesBackToTheScreenBefore) {
    EnterHub();
    // The queue hands out its last entry first: Cab is shown on the close, and Pickup stays behind
    // for a later one.
    Rewards().AddCardsToShow({"Pickup", "Cab"});
    ShowReward({{"Money", 300}, {"RealMoney", 20}, {"Star", 3}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    // Stars have no line of their own.
    EXPECT_EQ(Received().ShownCount(), 2u);
    // Checked as a subset because the window has other texts besides the two quantities.
    EXPECT_THAT(Ui.VisibleTexts(), testing::IsSupersetOf({"300", "20"}));
    EXPECT_EQ(Ui.TryFind("UiSkipCanvas/Skip"), nullptr);
    Ui.Screenshot("reward-window");

    Ui.Click("UiSkipCanvas/Next");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCarRewardState>());
    EXPECT_EQ(Car().LastLoadedCar(), "Cab");
    Ui.Screenshot("reward-car");
    // Locked for the first three seconds.
    Ui.Click("UiCarRewardCanvas/Close");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiCarRewardState>());
    // Four seconds lead past the lock of three, so the same click that did nothing before now
    // closes the screen.
    Pass(4);
    Ui.Click("UiCarRewardCanvas/Close");
    Settle();
    // The reward window is passed through on the way back.
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
    // Asking for the id also takes it from the queue. Pickup is still there because going back did
    // not open the reward window again.
    EXPECT_EQ(Rewards().GetCarIdToShow(), "Pickup");
}

TEST_F(RewardsTest, TheRewardWindowTakesTheTutorialsOverlayAway) {
    EnterHub();
    // Compared with the count before, since entering the hub may already have hidden the overlay.
    const int before = Tutorial.OverlayHidden;
    ShowReward({{"Money", 300}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    EXPECT_EQ(Tutorial.OverlayHidden, before + 1);
}

TEST_F(RewardsTest, AnOpenedCaseListsItsGoodsAndQueuesItsNewFightersAndTheCardsOfThoseOwned) {
    EnterHub();
    // Three goods with three fates: Money becomes the one line of the window, Ivan's five cards
    // wait as experience, and Lotus, named among the new playcards, is queued as a new fighter.
    auto content = std::make_shared<ItemsWithQuantity>();
    content->Add("Money", 150);
    content->Add("Ivan", 5);
    content->Add("Lotus", 3);
    Rewards().ShowCaseReward({.CaseTemplateId = "GoldCase", .Content = content, .NewPlaycards = {"Lotus"}});
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    EXPECT_EQ(Received().ShownCount(), 1u);
    EXPECT_EQ(Rewards().GetPlayCardsExpToShow()->GetValueOrDefault("Ivan"), 5) << "an owned fighter's cards";
    // The first call takes the id out, so the second finds the queue empty. Neither is a plain
    // read, and their order matters.
    EXPECT_EQ(Rewards().GetPlaycardIdToShow(), "Lotus") << "the new fighter, for the window's close";
    EXPECT_EQ(Rewards().GetPlaycardIdToShow(), std::nullopt);
}

TEST_F(RewardsTest, LookFinishedAtEverySizeAndInBothLanguages) {
    StartClient();
    for (const auto* language : {"en", "ru"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            // The hub is entered anew for each size and language, after the resize, so the screens
            // are laid out for that size from the start.
            EnterHub(language);
            Rewards().AddCardsToShow({"Cab"});
            ShowReward({{"Money", 300}, {"RealMoney", 20}, {"WoodenCase", 1}});
            const auto size = fmt::format("{}-{}x{}", language, width, height);
            Ui.Screenshot("reward-window-" + size);
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << size;
            Ui.Click("UiSkipCanvas/Next");
            Settle();
            // The wait is split in two around the picture. The first two seconds let the car
            // appear, and the next two lead past the three-second lock so that Close works.
            Pass(2);
            Ui.Screenshot("reward-car-" + size);
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << size;
            Pass(2);
            Ui.Click("UiCarRewardCanvas/Close");
            Settle();
        }
    }
}

// Each tile shows the colour of its item's rarity, white for an item that has none.
TEST_F(RewardsTest, EachRewardShowsTheColourOfItsRarity) {
    EnterHub();
    const auto& data = Core().GameData();
    const PlaycardEquipment* rare = nullptr;
    for (const PlaycardEquipment& piece : data.GetPlaycardEquipments()) {
        // The first piece of rare equipment in the data is taken, so the test depends on no
        // particular id.
        if (!rare && piece.Rarity == PlaycardEquipmentRarity::Rare) rare = &piece;
    }
    ASSERT_NE(rare, nullptr);
    ShowReward({{"Money", 300}, {rare->Item->Id, 1}});
    ASSERT_EQ(Received().ShownCount(), 2u);
    // The tiles need time to finish appearing; a pixel read too early could show a colour in
    // between.
    Pass(1);
    const auto frame = Ui.Capture();
    std::vector<std::string> colours;
    for (engine::Node* tile : Ui.Find("UiRewardReceivedCanvas/Rewards").Children()) {
        // Tiles that are not in use stay in the list of children but are inactive, and would add
        // colours of no reward.
        if (!tile->IsActive()) continue;
        const engine::Rect bar = engine::Box::Of(*tile->FindChild("Plate/Rarity")).ScreenArea();
        // The colour is read from the drawn frame at the middle of the bar, away from its edges,
        // so it is what the player sees and not a value stored in a widget.
        colours.push_back(PixelAt(*frame, bar.Center()));
    }
    // Rounds each channel to its nearest byte, as cutting off the fraction could end one below the
    // colour in the frame.
    const auto hex = [](engine::Color colour) {
        return fmt::format("{:02x}{:02x}{:02x}", std::lround(colour.R * 255), std::lround(colour.G * 255),
                           std::lround(colour.B * 255));
    };
    // Money comes first and has no rarity, hence white; the rare piece follows with the colour
    // from the shop settings.
    EXPECT_THAT(
        colours,
        ElementsAre("ffffff", hex(UiColorHelper::GetColorByHexCode(OrEmpty(data.ShopSettings().RareRarityUiColor)))));
    Ui.Screenshot("reward-rarities");
}

TEST_F(RewardsTest, ARewardTileRefusesAnEmptyPictureAfterTakingItsName) {
    EnterHub();
    ShowReward({{"Money", 300}});
    engine::Node* shown = nullptr;
    for (engine::Node* tile : Ui.Find("UiRewardReceivedCanvas/Rewards").Children()) {
        if (!shown && tile->IsActive()) shown = tile;
    }
    ASSERT_NE(shown, nullptr);
    auto& tile = *shown->GetComponent<RewardItemElement>();
    // The count label is written before the empty picture name is refused, so the tile is left
    // with the new text although the call has thrown.
    EXPECT_THROW(tile.SetData("", "x 7", engine::Color::White()), ArgumentNullException);
    EXPECT_EQ(shown->FindChild("Count/Label")->GetComponent<engine::Label>()->Text, "x 7");
}

TEST_F(RewardsTest, TheCarScreenClosesItselfAfterItsClipAndNotInAnotherState) {
    EnterHub();
    Machine().MoveToUiCarRewardState(&Core().GameData().GetCarTemplate("Van"));
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCarRewardState>());
    Pass(2);
    // Two seconds lie within the lock of three. With the 16 that follow, 18 have passed, which is
    // enough for the clip to end and the screen to close itself.
    EXPECT_FALSE(Car().CanClose());
    Pass(16);
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());

    // Left early, its pending close does not follow it.
    Machine().MoveToUiCarRewardState(&Core().GameData().GetCarTemplate("Van"));
    Settle();
    // The second visit is closed by hand after four seconds. The 16 seconds spent in the bank
    // bring the total to 20, beyond the 18 by which the first visit had closed itself, so a close
    // still pending would have moved the player out of the bank.
    Pass(4);
    Ui.Click("UiCarRewardCanvas/Close");
    Settle();
    Machine().MoveToUiBankState(BankMode::Gold);
    Settle();
    Pass(16);
    EXPECT_TRUE(Machine().IsCurrentState<UiBankState>());
}

TEST_F(RewardsTest, TheCarScreenRefusesToShowNoCar) {
    EnterHub();
    Machine().MoveToUiCarRewardState(&Core().GameData().GetCarTemplate("Van"));
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiCarRewardState>());
    // FailureOf gives the message of what was thrown, or an empty text. The name of the car
    // staying "Van" shows that the null was refused before anything changed.
    EXPECT_FALSE(FailureOf([&] { Car().UpdateStateParameter(nullptr); }).empty());
    EXPECT_EQ(Car().LastLoadedCar(), "Van");
}

TEST_F(RewardsTest, ARewardWithNothingElseQueuedGoesBackAtOnce) {
    EnterHub();
    // The bank is opened first so that the way back can be told apart from a plain return to the
    // hub.
    Machine().MoveToUiBankState(BankMode::Gold);
    Settle();
    ShowReward({{"Money", 50}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    Ui.Click("UiSkipCanvas/BackGroundClose");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiBankState>());
}

TEST_F(RewardsTest, TheSkinOfferFailsNamingTheListItLooksInWhenItHasNone) {
    EnterHub();
    ShowReward({{"Money", 50}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    auto& reward = Machine().GetState<UiRewardState>();
    // The offer is asynchronous, and reading its Result is what brings a failure out. With the
    // list in place there is none, which makes the missing list the cause of the one below.
    EXPECT_EQ(FailureOf([&] { reward.TryToShowSkinPopUp().Result(); }), "");
    Machine().Parameters.ItemsWithQuantity.SetSilently(nullptr);
    EXPECT_THAT(FailureOf([&] { reward.TryToShowSkinPopUp().Result(); }), testing::HasSubstr("ItemsWithQuantity"));
}

/// With the screens of the whole city, for the experience window beside the reward window.
class RewardWindowsTest : public RewardsTest {
protected:
    // Components of the wider city come on top of those of the base fixture, and the experience
    // state is added because its window is opened from the reward window.
    RewardWindowsTest() {
        RegisterComponents(Components());
        States.Add<UiPlaycardExpState>();
    }
};

TEST_F(RewardWindowsTest, AWindowOpenedWithoutTheRewardItShowsFailsNamingItAndGoesBack) {
    EnterHub();
    // A null reward is reported as an error, and the machine then returns to the hub and does not
    // stay on an empty window.
    Machine().MoveToUiRewardState(nullptr);
    Settle();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("The reward window is entered without its")));
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Machine().CurrentState()->Name();

    // The experience window opens from the reward window.
    ShowReward({{"Money", 50}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    Machine().MoveToUiPlaycardExpState(nullptr);
    Settle();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("The experience window is entered without its")));
    // The check is only that the experience window has been left, not which screen follows.
    EXPECT_FALSE(Machine().IsCurrentState<UiPlaycardExpState>());
}

/// The raid map, and the screen of a new fighter that a collected raid may bring.
class RaidRewardsTest : public RewardsTest {
protected:
    RaidRewardsTest() {
        RegisterComponents(Components());
        States.Add<UiGlobalMapState>();
        States.Add<UiPlaycardUnlockedState>();
    }

    /// What a collected raid raises: that many of an item, held before or not.
    void Collect(const std::string& item, ItemType type, std::int32_t owned, std::int32_t count) {
        ItemsChangedEvent change;
        change.ItemTemplateId = item;
        change.OriginalQuantity = owned;
        change.NewQuantity = owned + count;
        change.AttemptedValue = count;
        change.Type = type;
        // This overload takes a list of item changes, where the other tests pass a dictionary of
        // quantities.
        Rewards().ShowReward(std::vector{change});
        Settle();
    }
    /// A raid of recruits: cards of a fighter, owned before or not.
    void CollectRecruits(const std::string& playcard, std::int32_t owned) {
        Collect(playcard, ItemType::Playcard, owned, 3);
    }
};

TEST_F(RaidRewardsTest, ANewFighterFromARaidIsShownOverTheRaidMapAndCardsOfAnOwnedOneWaitAsExperience) {
    EnterHub();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiGlobalMapState>());

    // Ivan was not owned, so the screen of the new fighter opens straight over the map, with no
    // reward window between them.
    CollectRecruits("Ivan", 0);
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardUnlockedState>()) << "the raid map lets the new fighter show";
    const auto& shown = Machine().GetState<UiPlaycardUnlockedState>().PlaycardData();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PlaycardTemplate->Id, "Ivan");
    EXPECT_FALSE(Rewards().GetPlaycardIdToShow()) << "taken from the queue once shown";
    Ui.Screenshot("raid-new-fighter");
    // Going back has to lead to the map, the screen beneath, and not to the hub.
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiGlobalMapState>());

    // Cards of a fighter already owned open nothing: they wait for the next reward window to close.
    CollectRecruits("Ivan", 3);
    EXPECT_TRUE(Machine().IsCurrentState<UiGlobalMapState>());
    // The three cards just collected are counted, not the six that are then held.
    EXPECT_EQ(Rewards().GetPlayCardsExpToShow()->GetValueOrDefault("Ivan"), 3);
}

TEST_F(RaidRewardsTest, AHijackedCarIsShownOverTheRaidMapAndItsCloseGoesBackToTheMap) {
    EnterHub();
    Machine().MoveToUiGlobalMapState(nullptr);
    Settle();
    // The car goes from none to one. As with a new fighter, it opens its own screen over the map.
    Collect("Pickup", ItemType::Car, 0, 1);
    ASSERT_TRUE(Machine().IsCurrentState<UiCarRewardState>()) << "the raid map lets the new car show";
    EXPECT_FALSE(Rewards().GetCarIdToShow()) << "taken from the queue once shown";
    Pass(4);
    Ui.Click("UiCarRewardCanvas/Close");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiGlobalMapState>());
}

TEST_F(RaidRewardsTest, ClosingTheRewardWindowShowsTheNewFighterQueuedAndGoingBackPassesTheWindow) {
    EnterHub();
    // Queued before the reward is shown, because the close of the window is what looks into the
    // queue.
    Rewards().AddPlaycardsToShow({"Ivan"});
    ShowReward({{"Money", 50}});
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    Ui.Click("UiSkipCanvas/Next");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardUnlockedState>());
    EXPECT_EQ(Machine().GetState<UiPlaycardUnlockedState>().PlaycardData()->PlaycardTemplate->Id, "Ivan");
    // The state before the fighter's screen was the reward window, yet the step back ends in the
    // hub.
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

TEST(CarRewardIcon, ScalesByTheWidthOfItsPicture) {
    // The scale is the width divided by 512, with 2 as its upper limit: 256 gives 0.5 and 1024
    // gives 2, while 2048 would give 4 and is held at 2. A picture without width gives 0.
    for (const auto& [width, scale] : {std::pair{256, 0.5f}, {512, 1.0f}, {1024, 2.0f}, {2048, 2.0f}, {0, 0.0f}}) {
        EXPECT_FLOAT_EQ(UiCarRewardCanvas::IconScale(width), scale) << width;
    }
}

TEST(RewardWidgetsTest, AMultiActivatorShowsWhileAnyRequesterWantsIt) {
    TestEngine engine;
    engine::Node& node = engine::Node::Create("Shared");
    auto& activator = node.AddComponent<UiObjectMultiActivator>();
    // The two extra activators serve as the names of requesters. What is watched is the shared
    // node alone.
    auto& a = engine::Node::Create("A").AddComponent<UiObjectMultiActivator>();
    auto& b = engine::Node::Create("B").AddComponent<UiObjectMultiActivator>();
    activator.Disable(a);
    EXPECT_FALSE(node.IsActiveSelf());
    activator.Enable(a);
    // A request through SetActiveFast counts like one through Enable: when A withdraws, the node
    // stays visible for B, and it hides once B withdraws as well.
    activator.SetActiveFast(true, b);
    activator.Disable(a);
    EXPECT_TRUE(node.IsActiveSelf());
    activator.Disable(b);
    EXPECT_FALSE(node.IsActiveSelf());
}

TEST(RewardWidgetsTest, AScalerGrowsOnNarrowScreensWithinItsLimits) {
    TestEngine engine;
    auto& scaler = engine::Node::Create("Scaled").AddComponent<UiScalerComponent>();
    // A 4:3 screen gives 1.2, while a 16:9 one keeps the plain size.
    EXPECT_FLOAT_EQ(scaler.Factor(1024, 768), 1.2f);
    EXPECT_FLOAT_EQ(scaler.Factor(1920, 1080), 1.0f);
    // ReScale takes no size and reads the current screen, so that is set first. It is shared by
    // the process and put back to its default at the end.
    engine::Screen::Current() = {.Width = 1024, .Height = 768};
    std::vector<std::string> errors;
    GameLogManager::Default().OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    scaler.ReScale();
    // Reset before the checks, as the callback refers to the local list of errors.
    GameLogManager::Default().OnErrorCallback = nullptr;
    EXPECT_FLOAT_EQ(scaler.GetNode().LocalScale().X, 1.2f);
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("ReScale")));
    engine::Screen::Current() = {};
    engine.TakeLog();
}

}  // namespace
}  // namespace scorvex::test
