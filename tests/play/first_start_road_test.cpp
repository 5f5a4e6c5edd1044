// A new user's first starts: consent, the first screens, a promo code, training, the language, and what the next
// start keeps; and a machine in Russian.

#include <gmock/gmock.h>

#include "base/text.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/training/training_state.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

constexpr const char* WelcomeCode = "WELCOME";
constexpr const char* WelcomeFighter = "Lotus";
constexpr std::int32_t WelcomeGold = 300;

TEST_F(PlayTest, ANewUserPlaysTheFirstScreensAndFindsEverythingKeptAtTheNextStart) {
    // A first start asks for consent before it connects.
    game.Launch({.HasConsented = false});
    game.WaitFor("UiConnectionIndicator/AskPermition");
    player.Shoot("consent");
    EXPECT_FALSE(game.IsConnected());
    game.Click("AskPermition/Window/Buttons/AskPermitionButton");
    game.WaitUntil("the loading screen", [&] { return game.TryFind("UiLoadingCanvas") != nullptr; });
    player.ShootInPassing("loading");
    ReachHub("start and loading");
    const std::string account = game.Core().AccountId();
    player.Shoot("hub");

    // The welcome code, typed in the settings, brings a fifth fighter and some gold.
    const std::int32_t gold = Quantity("RealMoney");
    player.OpenFromMenu("SettingsButton");
    ASSERT_NE(game.TryFind("UiSettingsCanvas/PromoCodeInput"), nullptr) << "the settings are open";
    player.Shoot("settings");
    game.Click("PromoCodeInput");
    game.Type(WelcomeCode);
    game.Click("SendPromoCodeButton");
    game.WaitUntil("the welcome gift", [&] { return Quantity(WelcomeFighter) > 0; });
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), gold + WelcomeGold);
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr) << "an accepted code shows no notice";
    ExpectNoErrors("promo code");
    // The gold shows in the reward window, and the new fighter on a screen of its own.
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiPlaycardUnlockedState>()) << "the welcome fighter is shown";
    player.Shoot("welcome-fighter");
    EXPECT_EQ(player.GoBack(), "");
    if (!IsAt<UiMainState>()) EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // A second training slot, bought with gold.
    player.Go("TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>());
    player.Shoot("training");
    const std::int32_t slots = player.World().Player.TrainingSlots();
    game.Click("Slot2");
    game.Step(10);
    player.Shoot("training-unlock");
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(player.World().Player.TrainingSlots(), slots + 1);
    game.Wait(1);
    EXPECT_NE(game.TryFind("Slot2/FreeSlotBlock"), nullptr) << "the bought slot is free within a second";
    ExpectNoErrors("slot");

    // The new fighter trains; its slot counts down.
    const std::int32_t cards = Quantity(WelcomeFighter);
    player.ScrollToCard(WelcomeFighter);
    player.Shoot("training-gangs");  // moved on to the line of the new fighter's gang
    game.Click(player.ScrollToCard(WelcomeFighter));
    game.Step(10);
    player.Shoot("training-offer");
    EXPECT_FALSE(Overlap("UiPopupCanvas/Window/BackButton", "UiTopPanelCanvas/CenterPanel/GoldButton"));
    // Paid in cash, though a free training for a video may be offered first.
    const std::string paid = game.Core().GameData().LocalizationStrings().TrainingPaymentTab();
    for (engine::Node* tab : game.Find("UiPopupCanvas/TabBar").Children()) {
        if (tab->IsActive() && Player::TextsIn(*tab) == paid + "\n") game.Click(*tab);
    }
    game.Step(5);
    player.Accept();
    ASSERT_EQ(Trainings(), 1);
    game.Wait(1);
    const std::string started = player.TextAt("Slot1/PlaycardBlock/Timer");
    player.WaitMinutes(1);
    EXPECT_NE(player.TextAt("Slot1/PlaycardBlock/Timer"), started) << "the countdown goes on";
    player.Shoot("training-running");
    ExpectNoErrors("training");

    // A tap on the running slot offers to speed it up; accepted, the training is collected at once.
    const std::int32_t goldBeforeBoost = Quantity("RealMoney");
    game.Click("Slot1");
    game.Step(10);
    player.Shoot("training-boost");
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Trainings(), 0);
    EXPECT_GT(Quantity(WelcomeFighter), cards) << "the fighter has its cards";
    EXPECT_LT(Quantity("RealMoney"), goldBeforeBoost);
    // The cards that the training brought show on the experience screen, which goes back to the training.
    EXPECT_TRUE(IsAt<UiPlaycardExpState>());
    player.Shoot("training-experience");
    EXPECT_EQ(player.CloseRewards(), 1);
    EXPECT_TRUE(IsAt<UiTrainingState>());
    EXPECT_NE(game.TryFind("Slot1/FreeSlotBlock"), nullptr);
    player.Shoot("training-collected");
    ExpectNoErrors("speed-up and collection");
    const std::int32_t keptGold = Quantity("RealMoney");
    const std::int32_t keptCards = Quantity(WelcomeFighter);
    const std::int32_t keptSlots = player.World().Player.TrainingSlots();
    EXPECT_EQ(player.GoBack(), "");

    // In Russian.
    ChooseLanguage("ru");
    player.Language = "ru";
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));
    player.Shoot("settings");
    EXPECT_EQ(player.GoBack(), "");
    player.Shoot("hub");
    player.Go("TrainingButton");
    player.Shoot("training");
    const std::string cardAfterSwitch = Player::TextsIn(player.CardOf(WelcomeFighter));
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("language");

    // The server goes away and comes back: the client says so, then carries on where it was.
    game.StopServer();
    game.WaitUntil("the loss of the session", [&] { return !game.IsConnected(); }, 120);
    game.Wait(3);
    player.Shoot("server-lost");
    engine::Node* waiting = game.TryFind("UiConnectionIndicator/WaitingIndicator/Notice/Words/Title");
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->GetComponent<engine::Label>(), nullptr);
    EXPECT_EQ(waiting->GetComponent<engine::Label>()->Text, "Связь потеряна")
        << "the waiting notice follows the language";
    // Every screen takes no input meanwhile: the notice dims them all and stands clear of the top panel.
    for (const char* control : {"UiTopPanelCanvas/CenterPanel/GoldButton", "UiTopPanelCanvas/BackButton"}) {
        if (game.TryFind(control)) EXPECT_FALSE(Overlap("UiConnectionIndicator/WaitingIndicator/Notice", control));
    }
    // The watchdog logs each failed status request of a rebuild, as it should; nothing else may be logged.
    auto outage = game.TakeErrors();
    std::erase_if(outage, [](const std::string& error) {
        return error.starts_with("is finished with error") && error.find("Connection refused") != std::string::npos;
    });
    game.StartServer();
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 120);
    game.WaitUntilSynced();
    game.Settle();
    player.Shoot("server-back");
    EXPECT_TRUE(IsAt<UiMainState>());
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/NoInternetConnection"), nullptr);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ServerUnavailable"), nullptr);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ConnectionClosedWindow"), nullptr);
    EXPECT_THAT(outage, IsEmpty()) << "errors while the server was away, besides its refused connections";
    ExpectNoErrors("server back");

    // Quit, and start again: the same account, in Russian, with the gift, the slot and the training's cards.
    game.Quit();
    ExpectNoErrors("quit");
    game.Launch();
    ReachHub("second start");
    EXPECT_EQ(game.Core().AccountId(), account);
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));
    EXPECT_EQ(Quantity("RealMoney"), keptGold);
    EXPECT_EQ(Quantity(WelcomeFighter), keptCards);
    EXPECT_EQ(player.World().Player.TrainingSlots(), keptSlots);
    player.Shoot("hub-again");
    player.Go("TrainingButton");
    EXPECT_NE(game.TryFind("Slot2/FreeSlotBlock"), nullptr) << "the bought slot is still there";
    EXPECT_EQ(Player::TextsIn(player.CardOf(WelcomeFighter)), cardAfterSwitch)
        << "a card shows the same texts after a change of language as after a start in that language";
    player.Shoot("training-again");
    EXPECT_EQ(player.GoBack(), "");

    // The code counts once per account.
    player.OpenFromMenu("SettingsButton");
    game.Click("PromoCodeInput");
    game.Type(WelcomeCode);
    game.Click("SendPromoCodeButton");
    game.WaitUntil("the refusal", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; });
    game.Settle();
    player.Shoot("promo-refused");
    EXPECT_EQ(Quantity("RealMoney"), keptGold);
    ExpectNoErrors("second start");
}

TEST_F(PlayTest, AMachineInRussianStartsInRussian) {
    player.Language = "ru";
    game.Launch({.Language = "ru", .HasConsented = false});
    game.WaitFor("UiConnectionIndicator/AskPermition");
    player.Shoot("consent");
    game.Click("AskPermition/Window/Buttons/AskPermitionButton");
    game.WaitUntil("the loading screen", [&] { return game.TryFind("UiLoadingCanvas") != nullptr; });
    player.ShootInPassing("loading");
    ReachHub("start in Russian");
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));

    player.Go("TrainingButton");
    game.Click("Slot2");
    game.Step(10);
    player.Shoot("training-unlock");
    game.Click("UiPopupCanvas/Buttons/CancelButton");
    game.Settle();
    game.Click(player.CardOf("Ivan"));  // in the squad, so it cannot train
    game.Step(10);
    player.Shoot("training-squad-notice");
    ExpectNoErrors("training in Russian");
}

}  // namespace
}  // namespace scorvex::test
