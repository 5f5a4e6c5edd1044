// The casino: which sectors stand for a prize, how the screen looks, and spins against the local game server.

#include "shared/data/strategy/casino.h"

#include <cmath>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/casino_wheel_arrow.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/events/shop_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/game.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the casino at three depths: the function that matches a prize to sectors, the screen on a
// client without a server, and whole spins against the local game server. The first needs only
// hand-made slots. The screen tests enter the hub, open the wheel and look at its bets, prices,
// layout and redrawing. The spin tests listen for the roll event before they press a button, then
// compare the prize with the arrow's sector, the player's goods and the screen that follows.
TEST(CasinoSectorsTest, EachKindOfGoodsWithASectorFindsItsSectorsAmongTheFirstTwentyFour) {
    using enum CaseDropType;
    std::vector<std::unique_ptr<CaseDropSlot>> owned;
    const auto add = [&](CaseDropType type) { owned.emplace_back(std::make_unique<CaseDropSlot>())->Type = type; };
    // The place in this list is the sector number expected below: None is 0, Playcards 1, Weapons
    // 2 and so on up to PlaycardEquipment at 12. Adding or moving a type shifts the numbers in the
    // table.
    for (CaseDropType type : {None, Playcards, Weapons, WeaponParts, Money, RealMoney, Car, Talent, WeaponModification,
                              UtilityItem, TournamentPoint, Skin, PlaycardEquipment}) {
        add(type);
    }
    while (owned.size() < 24) add(Money);
    add(Car);  // the 25th is not drawn, and so cannot be where the arrow stops
    std::vector<const CaseDropSlot*> sectors;
    for (const auto& each : owned) sectors.push_back(each.get());

    // Items of type Goods are told apart by Id, as WeaponParts gives 3 and RealMoney 5. An empty
    // list is expected for Talent, WeaponModification, Skin, PlaycardEquipment and TournamentPoint
    // although each has a slot above: a slot of that type does not count as showing the prize.
    const struct {
        const char* Id;
        ItemType Type;
        std::vector<int> Sectors;
    } cases[] = {
        {"Ivan", ItemType::Playcard, {1}},
        {"Pistol", ItemType::Weapon, {2}},
        {"WeaponParts", ItemType::Goods, {3}},
        {"RealMoney", ItemType::Goods, {5}},
        {"Sedan", ItemType::Car, {6}},
        {"Sharpshooter", ItemType::Talent, {}},
        {"Scope", ItemType::WeaponModification, {}},
        {"Grenade", ItemType::UtilityItem, {9}},
        {"TournamentPoint", ItemType::Goods, {}},
        {"IvanWinterSkin", ItemType::PlaycardSkin, {}},
        {"MarksmanCap", ItemType::PlaycardEquipment, {}},
        {"Premium1Day", ItemType::Special, {}},
    };
    for (const auto& [id, type, expected] : cases) {
        ItemTemplate won;
        won.Id = id;
        won.Type = type;
        EXPECT_EQ(SectorsShowing(sectors, won, UiCasinoWheel::SectorsCount), expected) << id;
    }
    ItemTemplate money;
    money.Id = "Money";
    // Thirteen types were added first, Money among them at 4, and Money then fills 13 to 23. That
    // is 1 + 11 = 12 sectors.
    EXPECT_EQ(SectorsShowing(sectors, money, UiCasinoWheel::SectorsCount).size(), 12u);
}

class CasinoTest : public HubFixture {
protected:
    // The canvas and its state are registered here, before Open presses the button that leads to
    // them.
    CasinoTest() {
        Components().Add<UiCasinoWheel>();
        States.Add<UiCasinoWheelState>();
    }

    // A failed ASSERT in here ends only this function and not the test that called it, so the test
    // goes on with the failure recorded.
    void Open(const std::string& language = "en") {
        EnterHub(language);
        Ui.Click("CasinoButton");
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiCasinoWheelState>());
    }
    // Looks the canvas up on each call, because leaving the screen and coming back may give
    // another object. Call it only while the casino is open, as the result is dereferenced.
    UiCasinoWheel& Wheel() { return *Canvases().FindCanvas<UiCasinoWheel>(); }
};

TEST_F(CasinoTest, DrawsThePicturesOfTheChosenBetAndPricesItsSpinAsTheCommandCharges) {
    Open();
    const auto& settings = Core().GameData().CasinoSettings();
    // A first visit starts on the first bet, which is also the one that can be spun for free, as
    // the next check shows.
    EXPECT_EQ(Wheel().BetId(), settings.Bets[0].Id);
    EXPECT_EQ(settings.FreeBet->Id, settings.Bets[0].Id);

    Ui.Click("Panel/Bets/Tab1");
    Settle();
    const auto& paid = settings.Bets[1];
    EXPECT_EQ(Wheel().BetId(), paid.Id);
    // The button's price is compared with the cost in the game data, under the id of the cost's
    // own item, so the test holds whatever currency the bet uses.
    const auto& price = Ui.Find("Panel/Spin/BuyButton").GetComponent<UiBuyButtonComponent>()->Price();
    EXPECT_EQ(price.GetValueOrDefault(paid.Cost->Item->Id), paid.Cost->Quantity);
    ASSERT_EQ(paid.Sectors.size(), 24u) << "every sector of the wheel has goods";
    // Sector nodes are numbered from 1 and the settings from 0: index 0 is Sector1 and index 23 is
    // Sector24.
    for (int i = 0; i < 24; ++i) {
        const auto* picture = Ui.Find(fmt::format("Wheel/Sectors/Sector{}", i + 1)).GetComponent<engine::Image>();
        EXPECT_TRUE(picture->Picture) << i;
    }

    // The bet is kept for the next visit.
    Machine().MoveBack();
    Settle();
    Ui.Click("CasinoButton");
    Settle();
    EXPECT_EQ(Wheel().BetId(), paid.Id);
}

TEST_F(CasinoTest, ASpinThatDoesNotRunSpendsNothingAndSaysWhy) {
    Open();
    Ui.Click("Panel/Bets/Tab1");
    Settle();
    // Read before the press, so that the comparison after it shows whether a refused spin took
    // anything.
    const auto gold = Player.Quantity("RealMoney");
    Ui.Click("Panel/Spin/BuyButton");
    Settle();
    // Offline the command is refused: the wheel stays, the screen can be left, and a popup explains.
    EXPECT_EQ(Player.Quantity("RealMoney"), gold);
    EXPECT_FALSE(Wheel().IsPlaying());
    EXPECT_NE(Ui.TryFind("UiPopupCanvas/Window"), nullptr);
}

TEST_F(CasinoTest, LooksFinishedAtEverySizeAndInBothLanguages) {
    StartClient();
    for (const auto* language : {"en", "ru"}) {
        // Two languages by four sizes make eight visits, each with two screenshots. 900 by 1400 is
        // the only upright shape.
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}}) {
            Ui.Resize(width, height);
            Open(language);
            Ui.Screenshot(fmt::format("casino-{}-{}x{}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
            Ui.Click("Panel/Bets/Tab2");
            Settle();
            Ui.Screenshot(fmt::format("casino-high-{}-{}x{}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
            // The chosen bet is kept between visits, so the first tab is pressed again before
            // leaving. Otherwise the next visit would open on Tab2 and its first screenshot would
            // show the wrong bet.
            Ui.Click("Panel/Bets/Tab");
            Settle();
            Machine().MoveBack();
            Settle();
        }
    }
}

TEST_F(CasinoTest, AtRestTheRimsBulbsGlowInEveryFrameAndOnlyTheirPixelsAreRedrawn) {
    Ui.Resize(1280, 720);
    Open();
    // The entry has to be over before counting, or its movement would add layouts and redrawn
    // pixels that are not the bulbs'.
    Ui.Step(90);
    // Each bulb in a box of its own, of whole pixels: the pixels between them are not drawn.
    std::int64_t bulbs = 0;
    for (int i = 1; i <= 24; ++i) {
        // Edges are rounded outwards to whole pixels with 2 more for the margin: a bulb from 10.3
        // to 20.6 counts as 21 - 10 + 2 = 13 wide. The sum over all 24 bulbs is the most that one
        // frame may redraw on average.
        const engine::Rect area = engine::Box::Of(Ui.Find(fmt::format("Wheel/Lights/Bulb{}", i))).ScreenArea();
        bulbs += static_cast<std::int64_t>(std::ceil(area.Max.X) - std::floor(area.Min.X) + 2) *
                 static_cast<std::int64_t>(std::ceil(area.Max.Y) - std::floor(area.Min.Y) + 2);
    }
    // Taken just before the frames are drawn, since the count keeps running and only its
    // difference matters.
    const int layouts = engine::UiSystem::Current().LayoutCount();
    const UiDriver::ChangesDrawn drawn = Ui.DrawByChanges(240);
    EXPECT_GT(drawn.Shown, 200) << "the bulbs glow while the wheel waits";
    EXPECT_EQ(engine::UiSystem::Current().LayoutCount(), layouts) << "the glow lays nothing out";
    EXPECT_GE(drawn.Compared, 10);
    // Allows one pixel in ten thousand to differ, which is 92 at this size.
    EXPECT_LE(drawn.MostApart, 1280 * 720 / 10000);
    EXPECT_LE(drawn.Whole, 2);
    // Averages over the frames that were not drawn whole: with 240 shown and 2 whole, the divisor
    // is 238. The max keeps it at 1 or more, so that a run of whole frames does not divide by
    // zero.
    EXPECT_LE(drawn.Drawn / std::max(drawn.Shown - drawn.Whole, 1), bulbs);
}

/// The casino of the whole client, against the local game server.
class CasinoSpinTest : public testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so each test may take
    // it for granted that the casino screen is open.
    void SetUp() override {
        // A release build sends a new player into the tutorial unasked, so its first screen is not the hub.
        if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        if (const auto missing = game.MissingScenes([&] { game.Play(); })) GTEST_SKIP() << *missing;
        game.Click("CasinoButton");
        game.Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiCasinoWheelState>());
    }

    UiStateMachine& Machine() const { return *game.Core().UiService.UiStateMachine; }
    UiCasinoWheel& Wheel() const { return game.Get<UiCasinoWheel>(); }
    StrategyHelpers& World() const { return game.Core().StrategyGameService.GameWorld->Strategy(); }
    // Follows the wheel's current bet on each call, so after a press on another tab it returns
    // that tab's bet.
    const RouletteBet& Bet() const { return game.Core().GameData().GetRouletteBet(Wheel().BetId()); }

    Game game;
};

TEST_F(CasinoSpinTest, TheFreeSpinTurnsTheArrowToASectorOfThePrizeWhichTheRewardScreensThenShow) {
    ASSERT_NE(game.TryFind("Panel/Spin/FreeButton"), nullptr) << "a new player has a free spin";
    EXPECT_EQ(game.TryFind("Panel/Spin/BuyButton"), nullptr);
    Shared<ItemsWithQuantity> prize;
    engine::Owner listener;
    // The subscription comes before the click, because an event published earlier would not be
    // seen. The listener is a local, so it lives until the end of the test.
    MessageBroker::Strategy.Receive<CasinoRouletteRollEvent>().Subscribe(
        listener, [&](const CasinoRouletteRollEvent& roll) { prize = roll.Reward; });
    const auto money = World().Items.GetQuantity("Money");

    game.Click("Panel/Spin/FreeButton");
    // Only a few frames pass, and not a full Settle, because the next checks need the roll to have
    // come while the arrow is still turning.
    game.Step(3);
    ASSERT_TRUE(prize);
    if (prize->empty()) {
        // A sector of goods that the gang cannot get yet pays nothing: the arrow has nowhere to go.
        EXPECT_FALSE(Wheel().IsPlaying());
        EXPECT_FALSE(Wheel().TargetSector());
        return;
    }
    EXPECT_TRUE(Wheel().IsPlaying());
    // Asks to leave in mid-spin. The state must refuse, or the player would lose sight of the
    // prize.
    Machine().MoveBack();
    game.Step(2);
    EXPECT_TRUE(Machine().IsCurrentState<UiCasinoWheelState>()) << "the screen holds while the arrow turns";
    // Only the prize may change the money: 500 before and 50 won must give 550, and a prize
    // without Money must leave 500.
    EXPECT_EQ(World().Items.GetQuantity("Money"), money + prize->GetValueOrDefault("Money")) << "a free spin is free";

    ASSERT_TRUE(Wheel().TargetSector());
    // The first entry decides which sectors count as right, even if the prize holds more. The
    // empty prize has already returned above, so begin() is valid.
    const auto& won = game.Core().GameData().GetItemTemplate(prize->begin()->first);
    std::vector<const CaseDropSlot*> sectors;
    // The loop variable has to be a reference: the pointers then lead to the slots in the game
    // data and not to a copy that is gone after each turn.
    for (const auto& sector : Bet().Sectors) sectors.push_back(&sector);
    EXPECT_THAT(SectorsShowing(sectors, won, UiCasinoWheel::SectorsCount), testing::Contains(*Wheel().TargetSector()));

    game.WaitUntil("the arrow's stop", [&] { return !Wheel().IsPlaying(); }, 20);
    game.Settle();
    if (won.Type == ItemType::Playcard) {
        // Fighters' cards are their experience, which waits for the experience screen.
        const auto& experience = *game.Core().UiService.UiHelper<RewardHelper>().GetPlayCardsExpToShow();
        // A card missing from the waiting experience reads as 0 and so fails against its count.
        for (const auto& [id, count] : *prize) EXPECT_EQ(experience.GetValueOrDefault(id), count) << id;
    } else {
        EXPECT_TRUE(Machine().IsCurrentState<UiRewardState>()) << "the prize is shown";
    }
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(CasinoSpinTest, APaidSpinChargesThePriceOnItsButton) {
    // The gold is given before the spin so that it can be paid for, and before the balance is
    // read, so that it is part of the starting sum.
    game.Give({{"RealMoney", 100}});
    game.Click("Panel/Bets/Tab1");
    game.Settle();
    const auto& price = game.Find("Panel/Spin/BuyButton").GetComponent<UiBuyButtonComponent>()->Price();
    const auto gold = World().Items.GetQuantity("RealMoney");
    ASSERT_EQ(price.GetValueOrDefault("RealMoney"), Bet().Cost->Quantity);
    Shared<ItemsWithQuantity> prize;
    engine::Owner listener;
    MessageBroker::Strategy.Receive<CasinoRouletteRollEvent>().Subscribe(
        listener, [&](const CasinoRouletteRollEvent& roll) { prize = roll.Reward; });

    game.Click("Panel/Spin/BuyButton");
    game.Step(3);
    ASSERT_TRUE(prize);
    // The prize may itself hold RealMoney, so it is added back: with 100 gold, a price of 30 and
    // 10 won, 80 must remain.
    EXPECT_EQ(World().Items.GetQuantity("RealMoney"),
              gold - price.GetValueOrDefault("RealMoney") + prize->GetValueOrDefault("RealMoney"));
    game.WaitUntil("the arrow's stop", [&] { return !Wheel().IsPlaying(); }, 20);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(CasinoSpinTest, APrizeThatNoSectorShowsUnlocksTheScreenAndIsShownAtOnce) {
    game.Give({{"Money", 1000}});
    game.Click("Panel/Bets/Tab");
    game.Settle();
    // Once the spin has run, a prize of a kind that no sector of the bet shows arrives before the command's own.
    game.Click(game.TryFind("Panel/Spin/FreeButton") ? "Panel/Spin/FreeButton" : "Panel/Spin/BuyButton");
    auto odd = std::make_shared<ItemsWithQuantity>();
    odd->Add("TournamentPass", 1);
    // Publishes the roll by hand on the same bus that the command uses. Nothing is stepped between
    // the click and this line, which keeps the event ahead of the command's own, and the checks
    // follow at once, so the wheel has to react within the call.
    MessageBroker::Strategy.Publish(CasinoRouletteRollEvent{.BetId = Wheel().BetId(), .Reward = odd});
    EXPECT_FALSE(Wheel().IsPlaying());
    EXPECT_FALSE(Wheel().TargetSector());
    game.Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiRewardState>()) << "the prize goes to the reward window";
    // The command's own roll comes after and is not shown twice.
    EXPECT_FALSE(Wheel().IsPlaying());
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
