// The training screen's commands, as the whole client sends them to the local game server.

#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/screens/training/training_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/widgets/exchange.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

// Each test starts at the hub with a Thug card given and no cash. It calls the training state's
// commands directly, with no button pressed, and reads the client's own world for the result.
class TrainingCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        // At the hub, where the training screen is reached from.
        if (const auto missing = game.MissingScenes([&] { game.Play(); })) GTEST_SKIP() << *missing;
        // Giving the negative of what is held takes it all: with 500 cash in hand the change is
        // -500 and leaves 0.
        game.Give({{"Thug", 1},
                   {"Money", -game.Core().StrategyGameService.GameWorld->Strategy().Items.GetQuantity("Money")}});
    }

    StrategyHelpers& World() const { return game.Core().StrategyGameService.GameWorld->Strategy(); }
    UiTrainingState& State() const { return game.Core().UiService.UiStateMachine->GetState<UiTrainingState>(); }
    const PlaycardData& Card(const std::string& id) const { return *game.Core().ItemsCache->PlaycardCardsData.At(id); }
    /// What a paid start of that playcard costs now, with the lots that cover what the player is short of.
    ExchangePlan PlanFor(const PlaycardData& data) const {
        // Only the missing cards are priced: a level that takes 10 with 4 in hand is timed and
        // costed for 6. The plan reflects what the player holds at this moment, so it has to be
        // made after any Give.
        const auto& training = World().PlaycardTrainingHelper;
        const auto cost =
            training.GetTrainingCost(training.GetTrainingDuration(data.CardsCountForLevelUp() - data.CardQuantity()));
        return UiExtensions::ExchangeIfNecessary(cost, *game.Core().StrategyGameService.GameWorld,
                                                 game.Core().GameData());
    }
    std::int32_t Gold() const { return World().Items.GetQuantity("RealMoney"); }
    std::int32_t Trainings() const {
        return static_cast<std::int32_t>(World().PlaycardTrainingHelper.GetCurrentTrainingProcesses().size());
    }

    Game game;
};

TEST_F(TrainingCommandsTest, ShortOfCashGoldBuysTheCashOfTheAcceptedPriceAndThenStartsTheTraining) {
    const std::int32_t gold = Gold();
    const auto ivan = PlanFor(Card("Ivan"));
    ASSERT_FALSE(ivan.Purchases.empty()) << "the player has no cash left";
    State().TrainCard(Card("Ivan"), ivan);
    EXPECT_EQ(Gold(), gold - ivan.Price.GetValueOrDefault("RealMoney"))
        << "the cash is bought, and stays bought when the start is refused";
    EXPECT_GT(World().Items.GetQuantity("Money"), 0);
    EXPECT_EQ(Trainings(), 0) << "a fighter of the squad cannot train";
    EXPECT_THAT(game.TakeErrors(), Contains(HasSubstr("PlaycardIsNotInSquad")));

    // The refused start left its bought cash behind, which would pay towards the Thug's training;
    // taking it away makes the second plan start from no cash again.
    game.Give({{"Money", -World().Items.GetQuantity("Money")}});
    const std::int32_t before = Gold();
    const auto thug = PlanFor(Card("Thug"));
    State().TrainCard(Card("Thug"), thug);
    EXPECT_EQ(Gold(), before - thug.Price.GetValueOrDefault("RealMoney"));
    EXPECT_EQ(Trainings(), 1);
    // The checks above read the client's world at once; the wait lets the server catch up before
    // the errors are read, so a refusal from it would show.
    game.WaitUntilSynced();
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
}

TEST_F(TrainingCommandsTest, ASpedUpTrainingIsCollectedAtOnceAndGrantsItsCards) {
    game.Give({{"Money", 1000}});
    State().TrainCard(Card("Thug"), PlanFor(Card("Thug")));
    ASSERT_EQ(Trainings(), 1);
    // The process leaves the list once the boost has collected it, so the pointer is not to be
    // used after BoostProcess.
    const auto* process = World().PlaycardTrainingHelper.GetCurrentTrainingProcesses().front();
    const std::int32_t cards = World().Items.GetQuantity("Thug");
    // Read after the training has started, so the drop checked below comes from the boost alone
    // and not from any cash bought for the start.
    const std::int32_t gold = Gold();
    State().BoostProcess(process->Id);
    EXPECT_EQ(Trainings(), 0);
    EXPECT_GT(World().Items.GetQuantity("Thug"), cards);
    EXPECT_LT(Gold(), gold);
    game.WaitUntilSynced();
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
