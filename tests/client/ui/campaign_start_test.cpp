// A campaign mission's start, as the whole client asks the local game server for it.

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/session/connection_service.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Runs the whole client against a local server and checks when a press on the battle button turns
// into a battle. SetUp brings a new player past the tutorial, Prepare walks the state machine to
// the prepare screen with a filled squad, and each test then presses the button and reads
// IsStarting, HasBattle and the errors that the game collected. BuyWhileTheServerIsSlow and
// AnswerAgain open and close a span in which a command is still unconfirmed, so that a press can
// fall inside it.
class CampaignStartTest : public testing::Test {
protected:
    void SetUp() override {
        // A release build sends a new player into the tutorial unasked, so its first screen is not the hub.
        if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        // The mission is unlocked below with a cheat command, so the option is set before the
        // server is stopped and started again.
        game.ServerOptions.Cheats = true;
        game.StopServer();
        game.StartServer();
        // Play runs inside the callback; if a scene turns out to be missing, the test is skipped
        // with that text instead of failing.
        if (const auto missing = game.MissingScenes([&] { game.Play(); })) GTEST_SKIP() << *missing;
        // Past the tutorial, whose missions the client plays by itself.
        game.Server().Execute(game.Server().AccountIds().back(),
                              std::make_shared<UnlockCampaignMissionCommand>("Mission01_1"));
        // The unlock was executed on the server directly, so the client learns of it only after a
        // while; the tests need Mission() to be non-null.
        game.WaitUntil("the first district's mission", [&] { return Mission() != nullptr; });
    }

    UiStateMachine& Machine() const { return *game.Core().UiService.UiStateMachine; }
    StrategyHelpers& World() const { return game.Core().StrategyGameService.GameWorld->Strategy(); }
    UiStartSingleBattleCanvas& Start() const { return game.Get<UiStartSingleBattleCanvas>(); }

    /// A mission on the map that the server plays, not one of the tutorial's.
    const CampaignMission* Mission() const {
        const auto& tutorial = game.Core().GameData().TutorialSettings().TutorialCampaignMissions;
        for (const CampaignMission* mission : World().Campaigns.GetAvailableMissions()) {
            // Available missions may still include tutorial ones, and a mission without enemies
            // does not count either; the first that passes both checks is taken.
            if (!tutorial.Contains(*mission) && !mission->Enemies.empty()) return mission;
        }
        // Null means that no such mission has reached the client yet. SetUp polls for that, and
        // Prepare dereferences the result relying on it.
        return nullptr;
    }

    /// The mission's squad, as chosen on its screens: the player's squad and car.
    void Prepare(const std::string& fourth = "", const CampaignMission* chosen = nullptr) {
        ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
        const auto& mission = chosen ? *chosen : *Mission();
        Machine().MoveToUiSingleSelectState(&mission);
        game.Settle();
        auto squad = std::make_shared<SquadData>();
        const auto& cards = game.Core().ItemsCache->PlaycardCardsData;
        const auto ids = UiPlaycardsHelper::GetSquadPlaycardsTemplatesIds(*game.Core().StrategyGameService.GameWorld);
        // The loop below writes the squad by index, so the count must match exactly: more ids
        // would write outside the squad, fewer would leave slots unfilled.
        ASSERT_EQ(ids.size(), SquadData::Size);
        for (std::size_t i = 0; i < ids.size(); ++i) squad->Squad[i] = cards.At(ids[i]);
        // Index 3 is the fourth slot. With "Thug" passed in, slots 0 to 2 keep the player's own
        // squad and only the last fighter is swapped.
        if (!fourth.empty()) squad->Squad[3] = cards.At(fourth);
        squad->CarTemplate = game.Core().GameData().FindCarTemplate(
            OrEmpty(UiCarsHelper::GetSquadCarTemplateId(*game.Core().StrategyGameService.GameWorld)));
        Machine().MoveToUiSingleBattlePrepareState(&mission, squad);
        game.Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
        // The tests click this button right after Prepare, so it has to be on the screen by now.
        ASSERT_TRUE(Start().IsButtonShown());
    }

    /// The player buys an item just before the press, and the server is slow to confirm it.
    void BuyWhileTheServerIsSlow() {
        // The money comes before the stall, because the loop compares each lot's cost with what
        // the client's world already holds.
        game.Give({{"Money", 5000}});
        game.IsServerStalled = true;
        const auto& items = World().Items;
        for (const ShopLot& lot : game.Core().GameData().GetShopLots()) {
            if (!lot.Item || !lot.Cost || !lot.Cost->Item) continue;
            // Only utility items that the player can pay for are tried; the cost may be in any
            // item, so the balance is looked up by the cost's own item id.
            if (lot.Item->Type != ItemType::UtilityItem || lot.Cost->Quantity > items.GetQuantity(lot.Cost->Item->Id))
                continue;
            // One accepted purchase is enough to leave the client waiting; a lot that is refused
            // just leads on to the next.
            if (game.Core().StrategyGameService.TryExecute(PurchaseItemCommand(lot.Id, 1))) break;
        }
        // Being out of sync proves that a purchase is under way. If every lot was refused the
        // client would still be in sync, and the collected errors say why.
        ASSERT_FALSE(game.Core().ConnectionService.IsSynced())
            << "no item could be bought: " << testing::PrintToString(game.TakeErrors());
    }
    void AnswerAgain() {
        game.IsServerStalled = false;
        game.WaitUntilSynced();
    }

    bool HasBattle() const { return World().Battle.Find() != nullptr; }

    Game game;
};

TEST_F(CampaignStartTest, PressesBeforeTheServerHasConfirmedAllStartTheMissionOnceItHas) {
    Prepare();
    BuyWhileTheServerIsSlow();
    game.Click(Start().BattleButton().GetNode());
    // The frames in between make the second click a press of its own, made while the first is
    // still waiting.
    game.Step(3);
    game.Click(Start().BattleButton().GetNode());
    EXPECT_TRUE(Start().IsStarting());
    EXPECT_FALSE(HasBattle()) << "nothing goes out before the server has confirmed the purchase";

    AnswerAgain();
    game.WaitUntil("the mission's battle", [&] { return HasBattle(); });
    // A second start, if both presses had sent one, gets time to be answered here, so that its
    // error would show up in the check below.
    game.Wait(3);
    EXPECT_FALSE(Start().IsStarting());
    EXPECT_THAT(game.TakeErrors(), Not(testing::Contains(HasSubstr("not started")))) << "one start, answered once";
}

TEST_F(CampaignStartTest, APressThatWaitsIsDroppedWhenTheScreenIsLeft) {
    Prepare();
    BuyWhileTheServerIsSlow();
    game.Click(Start().BattleButton().GetNode());
    EXPECT_TRUE(Start().IsStarting());
    Machine().MoveBack();
    // The waiting start is not expected to vanish in the same call as MoveBack, so a few frames
    // pass first.
    game.Step(5);
    EXPECT_FALSE(Start().IsStarting());

    AnswerAgain();
    // Once the server answers, a start that had been kept would go out; the wait gives its battle
    // time to appear.
    game.Wait(3);
    EXPECT_FALSE(HasBattle()) << "the start was dropped with the screen";
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
}

TEST_F(CampaignStartTest, ABusyFighterStopsTheStartWithANotice) {
    game.Give({{"Thug", 1}, {"Money", 5000}});
    // After the tutorial's skip the server runs commands of its own, which the client must have before it sends one.
    game.Wait(2);
    game.WaitUntilSynced();
    const auto& items = World().Items;
    const std::int32_t thug = UiPlaycardsHelper::FindItemId(items, "Thug");
    ASSERT_TRUE(game.Core().StrategyGameService.TryExecute(StartTrainingCommand(thug, false)));
    // The training must be confirmed before the squad is prepared, so that the fighter is busy on
    // both sides when the button is pressed.
    game.WaitUntilSynced();
    ASSERT_TRUE(items.Get(thug).HasComponent<OccupationComponent>()) << "Thug is in training";

    Prepare("Thug");
    game.Click(Start().BattleButton().GetNode());
    game.Step(10);
    const auto& texts = game.Core().GameData().LocalizationStrings();
    EXPECT_THAT(game.VisibleTexts(), testing::Contains(texts.PlaycardIsOccupiedPopUpTitle()));
    game.Wait(2);
    EXPECT_FALSE(HasBattle());
    EXPECT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
    // The press ends in the notice alone: no battle, no change of screen, and no error from a
    // refused command.
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
}

TEST_F(CampaignStartTest, ATutorialMissionIsPlayedOfflineAndAsksTheServerForNothing) {
    // Mission() passes over the tutorial's missions, so this one is looked up in the game data and
    // handed to Prepare.
    Prepare("", game.Core().GameData().FindCampaignMission("TutorialMission1"));
    game.Click(Start().BattleButton().GetNode());
    game.Wait(3);
    EXPECT_FALSE(Start().IsStarting());
    // No battle in the strategy world is the expected result here, not a failed start: the mission
    // does not go through the server.
    EXPECT_FALSE(HasBattle());
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
