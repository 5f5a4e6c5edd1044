// A raid on the first district, opened by the debug menu: started, sped up and collected on the raid map.

#include <map>

#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_helper.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, ARaidIsStartedSpedUpAndCollectedOnTheRaidMapAfterTheDebugMenuOpensTheFirstDistrict) {
    LaunchWithCheats();

    // The debug menu gives the gang that the first district asks for before it may be raided.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    game.Settle();
    player.Shoot("cheats-player");
    for (const char* tab : {"Missions", "Bots", "Playcards", "Weapons", "Cars", "Shop", "LogsLevel", "DynamicLinks"}) {
        game.Click(fmt::format("UiCheats/Panel/Tabs/{}", tab));
        game.Step(3);
        player.Shoot(fmt::format("cheats-{}", ToLower(tab)));
    }
    game.Click("UiCheats/Panel/Tabs/Items");
    game.Step(3);
    game.Click("UiCheats/Panel/Filter");
    game.Type("gang1");
    game.Step(3);
    player.Shoot("cheats-items");
    engine::Node* add = CheatButton(game, "Gang1", "+1");
    ASSERT_NE(add, nullptr) << "the row of the first district's gang";
    game.Click(*add);
    game.WaitUntilSynced();
    EXPECT_EQ(Quantity("Gang1"), 1) << "the local server takes cheats where it is told to";
    ExpectNoErrors("debug menu");
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");

    // The raid map: the first district is chosen, and offers a raid.
    player.OpenFromMenu("GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>());
    auto& map = game.Get<UiRaidMapCanvas>();
    EXPECT_EQ(map.SelectedLocationIndex(), 0);
    player.Shoot("raid-map");
    game.Click("UiRaidMapCanvas/Map/Road/Location2");
    game.Step(3);
    EXPECT_EQ(map.SelectedLocationIndex(), 1);
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Free) << "the second district is locked";
    player.Shoot("raid-map-locked");
    game.Click("UiRaidMapCanvas/Map/Road/Location1");
    game.Step(3);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);

    const std::int32_t drones = Quantity("DroneCharge");
    game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("DroneCharge"), drones - 1);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    EXPECT_EQ(map.LocationElement(0).StatusText(), "Raid under way");
    player.Shoot("raid-running");

    // Sped up at the price that the popup shows, then collected.
    const auto price = map.RaidElement().BoostPrice();
    ASSERT_FALSE(price.empty());
    const std::int32_t gold = Quantity("RealMoney");
    const auto offerBoost = [&] {
        game.Click("RaidElement/RaidContainer/SelectRaidButton");
        game.Step(10);
    };
    offerBoost();
    player.ShootPopup("raid-boost", offerBoost);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    std::int32_t charged = 0;
    for (const auto& [item, amount] : price) charged += item == "RealMoney" ? amount : 0;
    EXPECT_EQ(Quantity("RealMoney"), gold - charged) << "the speed-up charges the price that it showed";
    player.Shoot("raid-finished");
    // What the district's raids may bring, as held before the collection; a failure below says what it brought.
    std::map<std::string, std::int32_t> loot;
    for (const auto& reward : game.Core().GameData().GetRaidRewards()) {
        if (reward.LocationMapRestriction->Id != "LocationMap1") continue;
        for (const auto& drop : reward.ItemDrop) loot[drop.Item->Id] = Quantity(drop.Item->Id);
    }
    game.Click("RaidElement/RaidContainer/SelectRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    // What a raid brings is drawn when it is collected: goods show the reward window, a new fighter or car its own
    // screen, and cards of fighters owned already wait as experience for the next reward window.
    const bool window = game.TryFind("UiSkipCanvas/Next") != nullptr;
    const bool fighter = IsAt<UiPlaycardUnlockedState>();
    const bool car = IsAt<UiCarRewardState>();
    if (window) player.Shoot("raid-reward");
    player.CloseRewards();
    if (fighter) {
        player.Shoot("raid-new-fighter");
        EXPECT_EQ(player.GoBack(), "");
    }
    if (car) {
        game.Wait(2);
        game.Settle();
        player.Shoot("raid-new-car");
        game.Click("UiCarRewardCanvas/Close");
        game.Settle();
    }
    const auto& experience = game.Core().UiService.UiHelper<RewardHelper>().GetPlayCardsExpToShow();
    std::string brought;
    for (const auto& [item, before] : loot) {
        if (Quantity(item) != before) brought += fmt::format(" {} {}", Quantity(item) - before, item);
    }
    EXPECT_TRUE(window || fighter || car || !experience->empty())
        << "the raid's reward shows, or waits as experience; it brought" << brought << ", and "
        << game.Core().UiService.UiStateMachine->CurrentState()->Name() << " is open";
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << "the map again, past the raid's reward";
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid) << "collected, a raid may start";
    player.Shoot("raid-collected");
    ExpectNoErrors("raid");
}

TEST_F(PlayTest, TheDronesButtonSaysWhyARaidCannotStartAndOnceItCanStartsIt) {
    game.Launch();
    ReachHub("start");
    player.OpenFromMenu("GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>());
    auto& map = game.Get<UiRaidMapCanvas>();
    game.Click("UiRaidMapCanvas/Map/Road/Location1");
    game.Step(3);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);
    EXPECT_EQ(map.LocationElement(0).StatusText(), "") << "no raid can start without the district's gang";

    // A new gang holds drones, but not yet the district's gang: the press says so, and spends nothing.
    const std::int32_t drones = Quantity("DroneCharge");
    ASSERT_GT(drones, 0);
    ASSERT_EQ(Quantity("Gang1"), 0);
    const auto press = [&] {
        game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
        game.Step(3);
    };
    press();
    ASSERT_TRUE(PopUpBlob::IsOpened()) << "a bubble answers the press";
    EXPECT_EQ(game.Core().UiService.UiHelper<UiPopUpHelper>().PopUpBlob->Text(),
              game.Core().GameData().LocalizationStrings().CantUseDroneRaidLimitCap());
    player.ShootReopened("raid-cannot-start", press);
    game.WaitUntilSynced();
    EXPECT_EQ(Quantity("DroneCharge"), drones);
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);

    // With the district's gang held, the same press sends a drone, and the raid runs.
    game.Give({{"Gang1", 1}});
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiGlobalMapState>());
    game.Wait(1);
    EXPECT_EQ(map.LocationElement(0).StatusText(), "Raid available");
    press();
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("DroneCharge"), drones - 1);
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    EXPECT_EQ(map.LocationElement(0).StatusText(), "Raid under way");
    player.Shoot("raid-started-by-a-newcomer");
    ExpectNoErrors("the drone's button");
}

}  // namespace
}  // namespace scorvex::test
