// A battle against a bot, from the hub's button through the search, played on the HUD to victory, or given up.

#include <map>
#include <set>
#include <utility>

#include <gmock/gmock.h>

#include "client/core/loading/progress_data.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_lost_states.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/strategy/rewards.h"
#include "shared/events/mission_events.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, TheBattleButtonLeadsThroughTheSquadAndASearchToTheTwoSidesFaceToFaceWhileTheBattleLoads) {
    game.Launch();
    ReachHub("start");

    // The hub's call to battle shows the squad; there the same button starts the search.
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    EXPECT_EQ(std::ranges::count(game.VisibleTexts(), "Before the battle"), 1) << "the top panel names the screen";
    player.Shoot("battle-squad");
    ExpectNoErrors("the squad");
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the search", [&] { return IsAt<UiBattleMatchmakingState>(); }, 10);
    player.ShootInPassing("battle-search");

    // A new gang's first battle is against a bot, found at once, and the battle's room announces it.
    game.WaitUntil("the loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    game.Settle();
    player.ShootInPassing("battle-vs");
    auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
    game.WaitUntil("the battle's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
    EXPECT_TRUE(player.World().Battle.Find()) << "the server runs the battle";
    ExpectNoErrors("the loading");

    game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 60);
    game.Settle();
    player.Shoot("battle-hud");
    ExpectNoErrors("the battle's screen");
}

TEST_F(PlayTest, ABattleButtonWithoutASquadCarPutsAnOwnedCarIntoTheSquadSoThatTheNextPressGoesOn) {
    game.Launch();
    ReachHub("start");
    // A second car, the first in the game data's order, whose item id is not its place among the world's entities.
    game.Give({{"Cab", 1}});
    const auto& items = player.World().Items;
    Entity* cab = items.ListCars("Cab").FirstOrNull();
    ASSERT_NE(cab, nullptr);
    ASSERT_NE(cab->Id(), items.GetCar(*cab).Id) << "the road needs an entity whose id differs from its item id";
    for (const Entity& car : items.ListCars()) items.GetCar(car).IsInSquad = false;

    game.Click("UiMatchmakerCanvas/BattleButton");
    EXPECT_THAT(game.TakeErrors(), testing::ElementsAre(testing::HasSubstr("with empty squad car")));
    game.WaitUntilSynced();
    EXPECT_TRUE(items.GetCar(*cab).IsInSquad) << "the first owned car joins the squad";
    EXPECT_TRUE(IsAt<UiMainState>());

    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    ExpectNoErrors("the squad");
}

TEST_F(PlayTest, ABattleAgainstABotIsPlayedThroughTheHudToVictoryAndItsRewardsReachTheTopPanel) {
    // A server that takes cheats. A gang in its tutorial plays unrated and is offered no video: the debug menu takes
    // it past the tutorial. The squad stays the starting one, which the debug menu raises to level 5, as a tester
    // does so that the squad wins against the bot's squad of its league.
    LaunchWithCheatsAndHireEveryone();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "to lvl 5"));
    player.CloseRewards();
    LeaveTheDebugMenu();
    std::map<std::string, std::int32_t> held;
    EnterABattle([&] {
        FitAUtility();
        player.Shoot("battle-squad-utility");
        ExpectNoErrors("the utility");
        held = {{"Money", Quantity("Money")}, {"RealMoney", Quantity("RealMoney")}};
    });
    ExpectNoErrors("the battle's screen");
    auto& state = hud.BattleScreen();
    RecordTheBattlesCommands();
    ExpectTheCardsAsTheRules();

    // The turn's countdown runs, once the server has allowed for the showing of what came before it.
    const std::string before = player.TextAt("UiBattleStrategyCanvas/Timer/Seconds");
    game.WaitUntil("the timer", [&] { return player.TextAt("UiBattleStrategyCanvas/Timer/Seconds") != before; }, 90);

    // The squad fights as a player who weighs cover, reach and the foe to finish off: the choices are those that the
    // game's own bot makes for a fighter of each class, each pressed on the HUD. The ability and the utility are each
    // used once on the way, as soon as one of the squad has a target for them.
    HudPlayer::Played played;
    int turns = 0;
    int turnsEndedByTheTimer = 0;
    while (IsAt<UiBattleState>() && !state.IsMissionFinished() && turns < 30 && !hud.IsAsGoodAsBeaten()) {
        if (!state.IsMineTurnNow.Value()) {
            game.Wait(1);
            continue;
        }
        const auto mine = hud.Side(true);
        const auto playing = [&] {
            return IsAt<UiBattleState>() && state.IsMineTurnNow.Value() && !state.IsMissionFinished();
        };
        const auto use = [&](std::size_t k, UiBattleStateModel::ActionType type) {
            if (!mine[k]->IsAlive() || !playing() || !hud.SelectFighter(mine[k]->Id()) ||
                !state.CanChangeActionType(type))
                return false;
            const bool ability = type == UiBattleStateModel::ActionType::Ability;
            hud.Press(ability ? "UiBattleStrategyCanvas/Actions/Abilities/Ability"
                              : "UiBattleStrategyCanvas/Actions/Abilities/Utility");
            hud.Quiet();
            if (ability) hud.ShootTheAbilityOnce();
            const auto& chosen = ability ? state.CurrentSelectedAbility.Value() : state.CurrentSelectedUtility.Value();
            if (chosen && !state.IsWaitingForConfirm.Value()) hud.ClickTargetFor(chosen->TemplateId);
            return hud.Confirm();
        };
        // The first standing opponent's info card, opened as the turn begins, once the first blows have fallen.
        if (turns == 1) {
            const auto foes = hud.Side(false);
            const auto standing = std::ranges::find_if(foes, [](const BattleEntityRef& foe) { return foe->IsAlive(); });
            ExpectTheInfoCardAsTheRules(standing - foes.begin(), "battle-info-card");
        }
        for (std::size_t k = 0; turns > 0 && k < mine.size() && k < 4; ++k) {
            if (played.Abilities == 0 && use(k, UiBattleStateModel::ActionType::Ability)) ++played.Abilities;
            if (played.Utilities == 0 && use(k, UiBattleStateModel::ActionType::Utility)) ++played.Utilities;
        }
        hud.PlayTheTurnAsTheBotChooses(played);
        if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
        // The turn's timer may have ended the squad's turn meanwhile: then the check after the opponent's covers it.
        if (TheSquadsTurn()) {
            ExpectTheCardsAsTheRules();
        } else {
            ++turnsEndedByTheTimer;
        }
        if (turns == 0) ShootTheHud("battle-turn");
        if (state.IsMineTurnNow.Value()) ++turns;
        hud.EndTheTurn();
        if (IsAt<UiBattleState>() && !state.IsMissionFinished()) ExpectTheCardsAsTheRules("the opponent's turn");
        ExpectNoErrors(fmt::format("turn {}", turns));
    }
    EXPECT_GT(played.Moves, 0);
    EXPECT_GT(played.Attacks, 0);
    EXPECT_GT(played.Abilities, 0);
    EXPECT_GT(played.Utilities, 0);
    EXPECT_GT(turns, 0);
    RecordProperty("ReloadsByTheIcon", played.Reloads);
    RecordProperty("TurnsEndedByTheTimer", turnsEndedByTheTimer);
    RecordProperty("ChoicesNotOnTheHud", played.Unplayed);
    RecordProperty("Turns", turns);
    const auto standing = std::ranges::count_if(hud.Side(true), [](const BattleEntityRef& f) { return f->IsAlive(); });
    RecordProperty("SquadStanding", static_cast<int>(standing));
    const bool byPlay = WinByTheKeyUnlessWon();

    // Victory, then the score, the experience and the rewards, each gone on from by its button.
    game.WaitUntil("the victory", [&] { return IsAt<UiBattleRewardState>(); }, 60);
    const Shared<BattleCompletedEvent> result =
        game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsVictory()) << fmt::format(
        "the battle ended {} after {} turns ({} ended by the timer), with {} of the squad standing",
        byPlay ? "by play" : "by the key", turns, turnsEndedByTheTimer, standing);
    ShootTheEndTitle("battle-victory", "Victory");
    ExpectNoErrors("the victory");
    std::set<std::string> seen;
    game.WaitUntil(
        "the hub after the rewards",
        [&] {
            if (IsAt<UiMainState>() || IsAt<UiLeagueChangedState>() || IsAt<UiTournamentRatingState>()) return true;
            const std::string name = game.Core().UiService.UiStateMachine->CurrentState()->Name();
            const bool chain = IsAt<UiBattleRewardStateScore>() || IsAt<UiBattleRewardStatePlaycardExperience>() ||
                               IsAt<UiBattleRewardStateRewards>();
            if (chain && seen.insert(name).second) {
                game.Settle();
                player.Shoot("battle-" + name);
                ExpectNoErrors(name);
                if (IsAt<UiBattleRewardStateRewards>()) WatchTheVideoForTheBonus();
                game.Click("UiSkipCanvas/Next");
            }
            return false;
        },
        120);
    // A won battle of a gang past its tutorial raises the score, which has its screen.
    const std::int32_t* score = result->Reward ? result->Reward->Find("Score") : nullptr;
    EXPECT_TRUE(score && *score > 0) << (result->Reward ? result->Reward->ToString() : "no reward");
    EXPECT_EQ(seen, (std::set<std::string>{"UiBattleRewardStateScore", "UiBattleRewardStatePlaycardExperience",
                                           "UiBattleRewardStateRewards"}));
    if (IsAt<UiTournamentRatingState>()) {
        game.Settle();
        player.Shoot("battle-tournament");
        player.Go("UiTournamentRatingCanvas/Close");
    }
    BackInTheCity("battle");
    player.Shoot("battle-back-in-the-city");
    ExpectNoErrors("back in the city");

    // The rewards are in the top panel.
    ASSERT_TRUE(result->Reward);
    for (const auto& [item, path] : {std::pair{"Money", "MoneyButton"}, std::pair{"RealMoney", "GoldButton"}}) {
        const std::int32_t* quantity = result->Reward->Find(item);
        if (!quantity) continue;
        // The city may add more as it opens (a quest's or a league's reward).
        EXPECT_GE(Quantity(item), held.at(item) + *quantity) << item;
        EXPECT_EQ(player.TextAt(fmt::format("UiTopPanelCanvas/CenterPanel/{}/Amount", path)),
                  std::to_string(Quantity(item)))
            << item;
    }
    EXPECT_TRUE(result->Reward->Contains("Money")) << result->Reward->ToString();
}

TEST_F(PlayTest, ABattleGivenUpAtTheTimersSurrenderIsLostAndItsAdviceLeadsBackToTheCity) {
    // A gang in its tutorial cannot give a battle up: the debug menu takes it past the tutorial.
    LaunchWithCheatsAndHireEveryone();
    LeaveTheDebugMenu();

    for (int battle = 1; battle <= 2 && !IsAt<UiBattleLoseAdviceState>(); ++battle) {
        EnterABattle();
        ExpectNoErrors("the battle's screen");

        // The surrender stands by the turn's timer while the opponent plays.
        auto& state = hud.BattleScreen();
        game.WaitUntil(
            "the surrender button",
            [&] {
                if (state.IsMineTurnNow.Value() && game.TryFind("UiBattleStrategyCanvas/EndTurn")) {
                    hud.Press("UiBattleStrategyCanvas/EndTurn");
                }
                return game.TryFind("UiBattleStrategyCanvas/RunAway") != nullptr;
            },
            60);
        const auto surrender = [&] { player.Go("UiBattleStrategyCanvas/RunAway"); };
        if (battle == 1) {
            player.Shoot("battle-opponents-turn");
            // Shot as it stands: closed and opened again for the other language, it might meet the next turn.
            surrender();
            player.Shoot("battle-surrender");
        } else {
            // Read while the opponent's turn runs out behind it, and answered in the squad's own turn.
            surrender();
            game.WaitUntil("the squad's turn behind the question", [&] { return state.IsMineTurnNow.Value(); }, 90);
            game.Settle();
        }
        ExpectNoErrors("the surrender's question");

        // The battle ends lost; the lost screen and those after it go on by their buttons.
        player.Accept();
        game.WaitUntil("the lost screen", [&] { return IsAt<UiBattleRewardState>(); }, 30);
        if (battle == 1) ShootTheEndTitle("battle-lost", "Defeat");
        game.Settle();
        EXPECT_FALSE(player.World().Battle.Find()) << "the server has ended the battle";
        ExpectNoErrors("the lost screen");
        for (int screen = 0; screen < 5 && game.TryFind("UiSkipCanvas/Next"); ++screen) {
            if (screen > 0 && battle == 1) player.Shoot(fmt::format("battle-lost-{}", screen));
            player.Go("UiSkipCanvas/Next");
        }
        // The first battle of a tournament's player shows the rating first; it leads to the city.
        if (IsAt<UiTournamentRatingState>()) {
            player.Shoot("battle-lost-tournament");
            player.Go("UiTournamentRatingCanvas/Close");
            BackInTheCity("battle-lost");
        }
    }
    ASSERT_TRUE(IsAt<UiBattleLoseAdviceState>());
    game.Settle();
    player.Shoot("battle-lose-advice");
    ExpectNoErrors("the advice");
    player.Go("UiMainBattleLostAdviceCanvas/Close");
    BackInTheCity("battle-lost");
    player.Shoot("battle-lost-hub");
    ExpectNoErrors("back in the city");
}

}  // namespace
}  // namespace scorvex::test
