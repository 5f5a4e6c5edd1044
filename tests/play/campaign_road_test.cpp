// A campaign mission: its squad, with an item bought and fitted; and its battle, started and played on the server.

#include <gmock/gmock.h>

#include "client/core/loading/progress_data.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/battle/tribe_bonuses.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_data.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/identity.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

class CampaignRoad : public PlayTest {
protected:
    /// From a start against a server that takes cheats, past the tutorial's missions, won by its skip or else by the
    /// debug menu, and the reward of the won mission collected on the map, to the next mission's briefing, its
    /// dialogue and its squad, which starts empty: four fighters, each from its place's list, and a car. `shoot` keeps
    /// a picture of each screen on the way.
    void ChooseTheSquad(bool shoot) {
        LaunchWithCheats();
        ASSERT_NO_FATAL_FAILURE(WinTheTutorialsMissions());
        ASSERT_NO_FATAL_FAILURE(OpenTheNextMissionsSquad(shoot));
        ASSERT_NO_FATAL_FAILURE(FillTheSquad(shoot));
    }

    /// The tutorial's missions are won, by its skip or else by the debug menu, and the hub is current.
    void WinTheTutorialsMissions() {
        // The tutorial's missions are won, by its skip or else by the debug menu, so that the first district's mission
        // is on the map.
        player.Go("UiTopPanelCanvas/Testers/CheatsButton");
        if (PressCheat(game, "Missions", "", "chapter", "TutorialMission3")) {
            game.Step(3);
            player.CloseRewards();
        }
        while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
        }
        ASSERT_TRUE(IsAt<UiMainState>());
        ExpectNoErrors("tutorial won");
    }

    /// From the hub: the won mission's reward, if one waits, is collected on the map, which then offers the next
    /// mission: its briefing, its dialogue, and its squad, which starts empty.
    void OpenTheNextMissionsSquad(bool shoot) {
        // The won mission's reward is collected on the map, which then offers the next mission: its briefing, its
        // dialogue, and its squad, which starts empty.
        for (int round = 0; round < 4 && !IsAt<UiSingleSelectState>(); ++round) {
            for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
                auto* container = mission->FindChild("SingleContainer");
                if (!mission->IsActive() || !container || !container->IsActive()) continue;
                game.Click(*container->FindChild("SelectButton"));
                game.Settle();
                if (!IsAt<UiMainState>()) break;
            }
            if (IsAt<UiRewardState>()) {
                if (shoot) player.Shoot("campaign-tutorial-reward");
                player.CloseRewards();
                while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
                }
            }
        }
        ASSERT_TRUE(IsAt<UiSingleSelectState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
        ExpectNoErrors("briefing");
        player.Go("UiSingleSelectCanvas/Panel/Start");
        for (int tap = 0; tap < 40 && game.TryFind("NextButton"); ++tap) {
            game.Click("NextButton");
            game.Step(10);
        }
        game.Settle();
        ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
        auto& start = game.Get<UiStartSingleBattleCanvas>();
        EXPECT_FALSE(start.IsButtonShown());
        if (shoot) player.Shoot("campaign-squad-empty");
        ExpectNoErrors("campaign preparation");
    }

    /// Four fighters, each from its place's list, and a car through the car's own button.
    void FillTheSquad(bool shoot) {
        auto& start = game.Get<UiStartSingleBattleCanvas>();
        // Four fighters, each from its place's list, and a car.
        const std::vector<std::string> fighters = {"Ivan", "Ludmila", "Bishop", "VovevAvuvi"};
        for (std::size_t place = 0; place < fighters.size(); ++place) {
            player.Go(fmt::format("UiBattlePrepareCanvas/Squad/S{}/Card", place + 1));
            ASSERT_TRUE(IsAt<UiSinglePlaycardSelectState>());
            if (shoot && place == 0) player.Shoot("campaign-fighter-choice");
            game.Click(player.ScrollToCard(fighters[place]));
            game.Settle();
            player.Go("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton");
            ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>()) << fighters[place];
        }
        player.Go("UiBattlePrepareCanvas/Car/Button");
        ASSERT_TRUE(IsAt<UiSingleCarSelectState>());
        if (shoot) player.Shoot("campaign-car-choice");
        player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
        ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
        EXPECT_TRUE(start.IsButtonShown()) << "the squad can go";
        if (shoot) player.Shoot("campaign-squad");
        ExpectNoErrors("campaign squad");
    }

    /// From the squad's screen: the start asks the server for the mission, which is fought out on the HUD, won, and
    /// its reward collected on the map. `road` names the pictures.
    void PlayTheMissionAndCollectItsReward(std::string_view road) {
        // The start asks the server for the mission, which it starts with this squad.
        player.Go("UiStartSingleBattleCanvas/BattleButton");
        game.WaitUntil("the mission's battle", [&] { return player.World().Battle.Find() != nullptr; });
        game.Settle();
        player.ShootInPassing(fmt::format("{}-started", road));
        ExpectNoErrors("mission started");

        // The mission's battle loads on the map of the briefing.
        game.WaitUntil("the mission's loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
        game.Settle();
        player.ShootInPassing(fmt::format("{}-loading", road));
        auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
        game.WaitUntil("the mission's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
        ExpectNoErrors("mission loading");

        // The mission is fought out on the HUD, each fighter's moves chosen as the game's bot chooses them.
        game.WaitUntil("the mission's screen", [&] { return IsAt<UiBattleState>(); }, 60);
        game.Settle();
        hud.Quiet();
        auto& state = hud.BattleScreen();
        game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value(); }, 120);
        hud.Quiet();
        // A mission runs without a turn timer: its tile stands empty.
        ASSERT_TRUE(game.TryFind("UiBattleStrategyCanvas/Timer/Seconds"));
        EXPECT_EQ(player.TextAt("UiBattleStrategyCanvas/Timer/Seconds"), "");
        player.Shoot(fmt::format("{}-hud", road));
        hud.Road = std::string(road);
        HudPlayer::Played played;
        int turns = 0;
        for (; turns < 30 && IsAt<UiBattleState>() && !state.IsMissionFinished() && !hud.IsAsGoodAsBeaten(); ++turns) {
            hud.PlayTheTurnAsTheBotChooses(played);
            if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
            if (turns == 1) ShootTheHud(fmt::format("{}-turn", road));
            hud.EndTheTurn();
            if (!IsAt<UiBattleState>()) break;
            if (!state.IsMissionFinished()) ExpectTheCardsAsTheRules();
            ExpectNoErrors(fmt::format("the mission's turn {}", turns));
        }
        EXPECT_GT(played.Moves + played.Attacks, 0);
        RecordProperty("ChoicesNotOnTheHud", played.Unplayed);
        RecordProperty("Turns", turns);
        if (IsAt<UiBattleState>()) {
            const auto standing =
                std::ranges::count_if(hud.Side(true), [](const BattleEntityRef& f) { return f->IsAlive(); });
            RecordProperty("SquadStanding", static_cast<int>(standing));
        }
        WinByTheKeyUnlessWon();
        game.WaitUntil("the mission's end", [&] { return !IsAt<UiBattleState>(); }, 60);
        // The victory's title plays, then leads on by itself.
        game.WaitUntil("the victory", [&] { return IsAt<UiBattleRewardState>(); }, 10);
        ShootTheEndTitle(fmt::format("{}-victory", road), "Victory");
        game.Settle();
        ASSERT_TRUE(IsAt<UiBattleRewardState>() || IsAt<UiBattleRewardStatePlaycardExperience>())
            << game.Core().UiService.UiStateMachine->CurrentState()->Name();
        player.Shoot(fmt::format("{}-result", road));
        ExpectNoErrors("the mission's result");
        for (int screen = 1; screen < 8 && game.TryFind("UiSkipCanvas/Next"); ++screen) {
            player.Go("UiSkipCanvas/Next");
            if (game.TryFind("UiSkipCanvas/Next")) player.Shoot(fmt::format("{}-result-{}", road, screen));
        }
        BackInTheCity(road);
        player.Shoot(fmt::format("{}-map-after", road));
        ExpectNoErrors("the map again");

        // The won mission's reward waits on the map.
        bool collected = false;
        for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
            auto* container = mission->FindChild("SingleContainer");
            if (collected || !mission->IsActive() || !container || !container->IsActive()) continue;
            game.Click(*container->FindChild("SelectButton"));
            game.Settle();
            if (IsAt<UiRewardState>()) {
                player.Shoot(fmt::format("{}-mission-reward", road));
                collected = player.CloseRewards() > 0;
            }
            while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
            }
        }
        EXPECT_TRUE(collected) << "the mission's reward";
        player.Shoot(fmt::format("{}-map-collected", road));
        ExpectNoErrors("the mission's reward");
    }
};

TEST_F(CampaignRoad, ACampaignMissionsSquadIsChosenAndAnItemBoughtComparedAndFittedOnTheSquadsScreen) {
    ASSERT_NO_FATAL_FAILURE(ChooseTheSquad(true));

    // The first fighter's utility place lists what is sold; one is bought at its price and fitted.
    player.Go("UiBattlePrepareCanvas/Squad/S1/Items/Utility");
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    auto& select = game.Get<UiItemSelectCanvas>();
    ASSERT_TRUE(select.SelectedItem().Item);
    const std::string item = select.SelectedItem().Item->ItemTemplate->Id;
    const auto [pages, lot] = select.PurchasePages();
    ASSERT_TRUE(pages[0].Price);
    const auto& [currency, price] = *pages[0].Price->begin();
    if (Quantity(currency) < price) {
        game.Give({{currency, price}});
    }
    player.Shoot("campaign-utility-choice");

    // Another utility is compared with it: the panel describes each one picked.
    const auto cardOf = [&](auto&& wanted) -> ItemListElement* {
        for (ItemListElement* card : select.ItemListElements()) {
            const auto& data = card->GetItemData();
            if (card->GetNode().IsActive() && data && data->ItemTemplate && wanted(data->ItemTemplate->Id)) return card;
        }
        return nullptr;
    };
    ItemListElement* other = cardOf([&](const std::string& id) { return id != item; });
    ASSERT_NE(other, nullptr) << "a second utility to compare";
    const std::string described = player.TextAt("UiItemSelectCanvas/Info/Name");
    game.Click(other->GetNode());
    game.Settle();
    ASSERT_TRUE(select.SelectedItem().Item);
    EXPECT_EQ(select.SelectedItem().Item, other->GetItemData());
    EXPECT_NE(player.TextAt("UiItemSelectCanvas/Info/Name"), described);
    player.Shoot("campaign-utility-compare");
    ItemListElement* first = cardOf([&](const std::string& id) { return id == item; });
    ASSERT_NE(first, nullptr);
    game.Click(first->GetNode());
    game.Settle();
    ASSERT_TRUE(select.SelectedItem().Item);
    EXPECT_EQ(select.SelectedItem().Item->ItemTemplate->Id, item);
    EXPECT_EQ(player.TextAt("UiItemSelectCanvas/Info/Name"), described);
    ExpectNoErrors("utility comparison");

    const std::int32_t before = Quantity(currency);
    const std::int32_t owned = Quantity(item);
    const auto offerPurchase = [&] { player.Go("UiItemSelectCanvas/Info/Actions/BuyButton"); };
    offerPurchase();
    player.ShootPopup("campaign-utility-offer", offerPurchase);
    player.Accept();
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity(item), owned + 1);
    EXPECT_EQ(before - Quantity(currency), price) << "the purchase charges what its offer shows";
    if (IsAt<UiRewardState>()) {
        player.Shoot("campaign-utility-received");
        player.CloseRewards();
    }
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    EXPECT_EQ(select.SelectedItem().Item->ItemQuantity, owned + 1) << "the list shows the bought item at once";
    player.Shoot("campaign-utility-bought");
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    game.WaitUntilSynced();
    ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
    EXPECT_TRUE(game.Get<UiBattlePrepareCanvas>().Slot(0).Filled()[0]) << "the item is fitted";
    player.Shoot("campaign-squad-fitted");
    ExpectNoErrors("utility fitted");
}

TEST_F(CampaignRoad, ACampaignMissionIsStartedOnTheServerFoughtOutOnTheHudAndItsRewardCollectedOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(ChooseTheSquad(false));
    PlayTheMissionAndCollectItsReward("campaign");
}

TEST_F(CampaignRoad, TheGangBonusShownBeforeAMissionIsTheOneItsBattleGrantsWithAnOutfitOfAnotherGangWorn) {
    LaunchWithCheats();
    ASSERT_NO_FATAL_FAILURE(WinTheTutorialsMissions());
    // The debug menu gives Ivan's outfit of the iron line, and he wears it with none of his items fitted.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Items", "captain", "IvanCaptainSkin", "+1")) << "the row of the outfit";
    player.CloseRewards();
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    const auto& items = player.World().Items;
    EquipItemCommand wear;
    wear.PlaycardItemId = items.GetItem(items.List("Ivan").First()).Id;
    wear.ItemId = items.GetItem(items.List("IvanCaptainSkin").First()).Id;
    wear.Slot = ItemSlot::Skin;
    ASSERT_TRUE(game.Core().StrategyGameService.TryExecute(std::move(wear)));
    game.WaitUntilSynced();
    ASSERT_NO_FATAL_FAILURE(OpenTheNextMissionsSquad(false));
    ASSERT_NO_FATAL_FAILURE(FillTheSquad(false));

    // What the squad's screen shows: each gang with its count.
    const GameData& data = game.Core().GameData();
    std::map<std::string, std::int32_t> shown;
    for (const auto& line : game.Get<UiBattlePrepareCanvas>().TribeBonuses().Lines()) {
        const PlaycardSkinSet* gang = data.GetPlaycardSkinSets().Find(
            [&](const PlaycardSkinSet& set) { return set.DisplayName.Value() == line.TribeName; });
        ASSERT_NE(gang, nullptr) << line.TribeName;
        shown[gang->Id] = static_cast<std::int32_t>(line.CurrentTribePower);
    }
    ASSERT_FALSE(shown.empty()) << "the squad earns a gang bonus";
    player.Shoot("campaign-squad-outfit");

    // What the battle grants: each gang's bonus for that count to the fighters of the squad, and nothing more.
    player.Go("UiStartSingleBattleCanvas/BattleButton");
    game.WaitUntil("the mission's screen", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    std::map<std::string, std::set<std::string>> granted;
    bool ivanInTheOutfit = false;
    for (const BattleEntityRef& fighter : hud.Side(true)) {
        ivanInTheOutfit = ivanInTheOutfit || OrEmpty(fighter->Playcard()->SkinTemplateId) == "IvanCaptainSkin";
        for (const auto& ability : *fighter->Abilities()) {
            if (ability->ProvidedBy && ability->ProvidedBy->Type == IdentityType::SkinSet) {
                granted[ability->ProvidedBy->Id].insert(ability->TemplateId);
            }
        }
    }
    EXPECT_TRUE(ivanInTheOutfit) << "Ivan fights in the outfit";
    std::map<std::string, std::set<std::string>> expected;
    for (const auto& [gang, members] : shown) {
        for (const auto& bonus : *data.GetPlaycardSkinSet(gang).FindBonuses(members)) expected[gang].insert(bonus.Id);
    }
    EXPECT_EQ(granted, expected) << "the battle's gang bonuses are the ones shown before it";
    ExpectNoErrors("the mission with the outfit");
}

TEST_F(CampaignRoad, AMissionGivenUpInTheEnemysTurnAsksFirstAndEndsInDefeatAlsoAnsweredInThePlayersTurnAfterARestart) {
    // The second mission, Wash Day, once the debug menu has won the first.
    LaunchWithCheats();
    ASSERT_NO_FATAL_FAILURE(WinTheTutorialsMissions());
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(PressCheat(game, "Missions", "", "chapter", "Mission01_1"));
    game.Step(3);
    player.CloseRewards();
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    ASSERT_NO_FATAL_FAILURE(OpenTheNextMissionsSquad(false));
    ASSERT_NO_FATAL_FAILURE(FillTheSquad(false));
    player.Go("UiStartSingleBattleCanvas/BattleButton");
    game.WaitUntil("the mission's screen", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    const auto& start = game.Core().TacticalGameService.BattleInfo.BattleInitializationEvent;
    ASSERT_TRUE(start);
    EXPECT_EQ(start->MissionTemplateId, Text("Mission01_2"));

    // The surrender is offered while the enemy plays; the player's own turns are ended to reach it, and it is asked
    // in each of the enemy's turns, at its start and while the enemy acts.
    const auto askToSurrender = [&](std::string_view when, double after) {
        auto& state = hud.BattleScreen();
        game.WaitUntil(
            fmt::format("the surrender button {}", when),
            [&] {
                if (state.IsMineTurnNow.Value() && game.TryFind("UiBattleStrategyCanvas/EndTurn")) {
                    hud.Press("UiBattleStrategyCanvas/EndTurn");
                }
                return !state.IsMineTurnNow.Value() && game.TryFind("UiBattleStrategyCanvas/RunAway") != nullptr;
            },
            90);
        game.Wait(after);
        if (!game.TryFind("UiBattleStrategyCanvas/RunAway")) return false;
        player.Go("UiBattleStrategyCanvas/RunAway");
        EXPECT_TRUE(game.TryFind("UiPopupCanvas/Buttons/OkButton")) << "the surrender's question " << when;
        return game.TryFind("UiPopupCanvas/Buttons/OkButton") != nullptr;
    };
    int asked = 0;
    for (const double after : {0.0, 1.0, 2.5}) {
        if (!askToSurrender(fmt::format("after {} s", after), after)) continue;
        ++asked;
        game.Click("UiPopupCanvas/Buttons/CancelButton");
        game.Settle();
        ASSERT_TRUE(IsAt<UiBattleState>()) << "a no keeps the mission";
        hud.Quiet();
    }
    EXPECT_GE(asked, 2) << "asked in more than one of the enemy's turns";
    ExpectNoErrors("the surrender's questions");

    // After a restart the mission is taken up again, and a yes gives it up: the defeat's title, and the server's
    // battle is over.
    RestartIntoTheWaitForTheBattle();
    game.WaitUntil("the mission's screen again", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    ASSERT_TRUE(askToSurrender("after the restart", 0.5));
    player.Shoot("campaign-surrender");
    // The player reads it while the enemy's short turn runs out behind it, and answers in his own turn.
    auto& state = hud.BattleScreen();
    game.WaitUntil("the player's turn behind the question", [&] { return state.IsMineTurnNow.Value(); }, 90);
    game.Settle();
    ASSERT_TRUE(game.TryFind("UiPopupCanvas/Buttons/OkButton")) << "the question once the player's turn has begun";
    player.Accept();
    game.WaitUntil("the defeat", [&] { return IsAt<UiBattleRewardState>(); }, 30);
    ShootTheEndTitle("campaign-surrender-defeat", "Defeat");
    game.Settle();
    EXPECT_FALSE(player.World().Battle.Find()) << "the server has ended the battle";
    ExpectNoErrors("the defeat");
}

TEST_F(CampaignRoad, AfterARestartAMissionsCarIsChosenThroughItsButtonAndTheMissionPlayedToItsReward) {
    LaunchWithCheats();
    ASSERT_NO_FATAL_FAILURE(WinTheTutorialsMissions());
    game.Quit();
    game.Launch({.Language = player.Language});
    ReachHub("the start again");

    // A first visit of the squad's screen: a car is chosen and its bonuses looked at, and the screen left for the map.
    ASSERT_NO_FATAL_FAILURE(OpenTheNextMissionsSquad(false));
    player.Go("UiBattlePrepareCanvas/Car/Button");
    ASSERT_TRUE(IsAt<UiSingleCarSelectState>()) << "the car's button after a restart";
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
    player.Go("UiBattlePrepareCanvas/Car/Mode");
    EXPECT_TRUE(game.TryFind("UiBattlePrepareCanvas/Car/Description")) << "the car's bonuses";
    player.Shoot("campaign-car-bonuses");
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();

    // The second visit starts without a car, and the car's plus takes a press at every size of the window.
    ASSERT_NO_FATAL_FAILURE(OpenTheNextMissionsSquad(false));
    for (const auto& [width, height] : Player::Sizes) {
        game.Resize(width, height);
        game.Settle();
        player.Go("UiBattlePrepareCanvas/Car/Button");
        ASSERT_TRUE(IsAt<UiSingleCarSelectState>()) << "the car's plus at " << width << "x" << height;
        EXPECT_EQ(player.GoBack(), "");
        ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
    }
    game.Resize(Player::Sizes[0].Width, Player::Sizes[0].Height);
    game.Settle();
    ASSERT_NO_FATAL_FAILURE(FillTheSquad(false));
    PlayTheMissionAndCollectItsReward("campaign-restart");
}

}  // namespace
}  // namespace scorvex::test
