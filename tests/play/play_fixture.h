#pragma once

// What the roads through the city and its battles share: the real client against the local game server, played by
// clicks on the drawn screens as a new user plays it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "base/subscription.h"
#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "tests/play/hud_player.h"
#include "tests/play/player.h"
#include "tests/support/client/game.h"

namespace scorvex {
struct CommandExecutedEvent;
}  // namespace scorvex

namespace scorvex::test {

/// The first button of the debug menu's row whose text holds `text`; the row must be drawn.
engine::Node* CheatButton(Game& game, std::string_view text, std::string_view title);
/// Opens a tab of the open debug menu, narrows it by `filter` if one is given, and presses the button `title` of the
/// row that holds `text`, then waits until the server has the command. False when there is no such button.
bool PressCheat(Game& game, std::string_view tab, std::string_view filter, std::string_view text,
                std::string_view title);

class PlayTest : public testing::Test {
protected:
    ~PlayTest() override {
        EXPECT_THAT(player.TakeCutLabels(), testing::IsEmpty()) << "labels that end in an ellipsis";
    }
    /// Each road starts with a new account and skips the tutorial's offer to reach the hub; a release build makes
    /// no offer, but sends a new player into the tutorial.
    void SetUp() override;

    /// Fails the test on any error that the game or the engine has logged since the last step.
    void ExpectNoErrors(std::string_view step) { EXPECT_THAT(game.TakeErrors(), testing::IsEmpty()) << step; }

    template <class State>
    bool IsAt() const {
        return game.Core().UiService.UiStateMachine->IsCurrentState<State>();
    }
    std::int32_t Quantity(const std::string& item) const;
    std::int32_t Trainings() const;
    std::string CurrentLanguage() const;

    /// Whether two drawn nodes share any pixel.
    bool Overlap(std::string_view one, std::string_view other) const;

    /// Quits and starts again while a battle runs, until the start-up waits for the battle's room.
    void RestartIntoTheWaitForTheBattle();
    /// From the first frame of a start to the settled hub.
    void ReachHub(std::string_view step);
    /// Opens the settings and chooses that language in the list.
    void ChooseLanguage(std::string_view language);
    /// Starts again against a server that takes cheats, on a machine in the road's language, and waits for the hub.
    void LaunchWithCheats();
    /// As `LaunchWithCheats`, then has the debug menu hire every fighter; the menu stays open.
    void LaunchWithCheatsAndHireEveryone();
    /// Closes the open debug menu and what the gang's new level brings, back to the hub.
    void LeaveTheDebugMenu();
    /// The bank's card of that lot, in view.
    engine::Node& BankCard(std::string_view lotId) const;

    // The battle, as the battle's screen shows it; its HUD is played by `hud`.

    /// A battle that the squad has not won by play is ended by the testers' key, so that the road goes on; the test's
    /// record says which way it was won.
    /// Answers whether the battle had ended by play.
    bool WinByTheKeyUnlessWon();
    void RecordTheBattlesCommands();
    std::string Describe(const CommandExecutedEvent& executed) const;
    /// The squad has the turn in the rules and on the HUD, in a battle that goes on.
    bool TheSquadsTurn() const;
    /// Every figure shows the hit points, armour and shots that the rules have; at the first turn where one does
    /// not, the failure lists the commands since they last agreed, and the presentations that played them. While
    /// the opponent plays, the rules run ahead of what the view has shown so far (the turn's timer may also end the
    /// squad's turn while its presses go on): the figures are compared in the squad's turn only, with the view at
    /// rest. Answers whether they were compared.
    bool ExpectTheFiguresAsTheRules(std::string_view when);
    /// Each card of the HUD shows its fighter's hit points as the rules have them.
    void ExpectTheCardsAsTheRules(std::string_view when = "the squad's turn");
    /// A long press on the card of that opponent opens its info card, which shows the hit points that the rules have;
    /// its close button shuts it.
    void ExpectTheInfoCardAsTheRules(std::size_t opponent, std::string_view shot = {});
    /// A picture of the battle's HUD once the view is at rest and no round's banner covers it.
    void ShootTheHud(std::string_view shot);
    /// The scene at a battle's end, shot while its title stands, before it falls away for the reward screens.
    void ShootTheEndTitle(std::string_view shot, std::string_view title);
    /// On the battle's rewards: the offered video is watched to its end, and the bonus that the server then grants is
    /// held and listed beside the battle's reward.
    void WatchTheVideoForTheBonus();
    /// From the way out of a battle to the settled hub, past a change of league that the battle brought (shot as
    /// `<road>-league`).
    void BackInTheCity(std::string_view road);
    /// On the squad's screen: the first fighter's utility slot offers a utility, which is bought at the price that its
    /// offer shows, if none is held, and fitted.
    void FitAUtility();
    /// From the hub through the squad, the search and the "Vs" screen to the battle's HUD; `onTheSquad` runs on the
    /// squad's screen.
    void EnterABattle(const std::function<void()>& onTheSquad = {});
    /// `EnterABattle`, then waits for the squad's first turn, quiets the HUD and expects no errors so far.
    void EnterABattleAtTheSquadsTurn();

    /// What the battle's commands did since the figures last agreed with the rules: each command, the changes of
    /// points and shots that it made, and the presentation that plays each use of an ability.
    std::vector<std::string> commandsSinceAgreed_;
    Subscription commandRecorder_;
    bool figuresParted_ = false;

    Game game;
    Player player{game};
    HudPlayer hud{game, player};
};

}  // namespace scorvex::test
