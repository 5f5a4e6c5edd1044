// A new player's road through the tutorial's steps in the city, against the local game server, by clicks on what the
// tutorial lifts above its dark blocker.

#include <algorithm>
#include <iostream>

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/training/training_state.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_steps.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/colors.h"
#include "engine/assets/picture.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/kept_state.h"
#include "tests/play/player.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

/// Whether the node is drawn: nothing above it is switched off, shrunk to nothing or wholly faded.
bool IsDrawn(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        if (!at->IsActiveSelf() || at->LocalScale().X * at->LocalScale().Y == 0) return false;
        const auto* canvas = at->GetComponent<engine::Canvas>();
        const auto* fade = at->GetComponent<engine::OpacityGroup>();
        if ((canvas && !canvas->IsEnabled()) || (fade && fade->IsEnabled() && fade->Alpha <= 0)) return false;
    }
    return true;
}

/// The share of the frame's pixels within `area` (in screen pixels) that are vivid: their strongest colour stands at
/// least half the scale above their weakest, as a lit control's does and nothing under the shade can.
double VividShare(const engine::Picture& frame, const engine::Rect& area) {
    const int left = std::clamp(static_cast<int>(area.Min.X), 0, frame.Width);
    const int right = std::clamp(static_cast<int>(area.Max.X), 0, frame.Width);
    // The screen counts up from its bottom edge, the picture's rows down from its top.
    const int top = std::clamp(frame.Height - static_cast<int>(area.Max.Y), 0, frame.Height);
    const int bottom = std::clamp(frame.Height - static_cast<int>(area.Min.Y), 0, frame.Height);
    int vivid = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* pixel = &frame.Pixels[(static_cast<std::size_t>(y) * frame.Width + x) * 4];
            const auto [weakest, strongest] = std::minmax({pixel[0], pixel[1], pixel[2]});
            if (strongest - weakest >= 128) ++vivid;
        }
    }
    const int all = (right - left) * (bottom - top);
    return all > 0 ? static_cast<double>(vivid) / all : 0;
}

class TutorialCityRoad : public testing::Test {
protected:
    ~TutorialCityRoad() override {
        EXPECT_THAT(player.TakeCutLabels(), IsEmpty()) << "labels that end in an ellipsis";
        EXPECT_THAT(player.TakeRestless(), IsEmpty()) << "screens shot before they came to rest";
        // What no place along the control's side keeps clear is told, not failed.
        for (const std::string& note : arrowCovers) std::cout << "the arrow covers, for want of room: " << note << "\n";
    }

    void ExpectNoErrors(std::string_view step) { EXPECT_THAT(game.TakeErrors(), IsEmpty()) << step; }
    UiStateMachine& Machine() const { return *game.Core().UiService.UiStateMachine; }
    UiTutorial& Director() const { return *game.Core().UiService.UiTutorial; }
    UiTutorialUi& Overlay() const { return Dereference(Director().TutorialUi()); }
    std::string StepName() const { return Director().CurrentStep() ? Director().CurrentStep()->Name() : "none"; }

    /// Waits for the step, and for the control that it lifts above the blocker, and presses that.
    engine::Node& WaitForLifted(std::string_view step) {
        game.WaitUntil(std::string(step), [&] {
            return StepName() == step && Director().TutorialUi() && Overlay().WrappedElement() &&
                   Overlay().IsArrowShown();
        });
        game.Settle();
        ExpectTheArrowInSight(step);
        engine::Node& lifted = Dereference(Overlay().WrappedElement());
        // A marker of the hub's map that is lifted, even a frame late, keeps its own look.
        if (const auto* marker = lifted.GetComponentInParent<MissionOnMapElement>()) {
            EXPECT_FALSE(marker->IsShownLockedForTutorial()) << step << ": " << lifted.Path() << " looks locked";
        }
        return lifted;
    }
    /// The arrow at the lifted control shows, whole, within the screen, and over that control; so does its ring, over
    /// the blocker.
    void ExpectTheArrowInSight(std::string_view step) const {
        const UiTutorialUi& overlay = Overlay();
        const engine::Node& lifted = Dereference(overlay.WrappedElement());
        const engine::Canvas& arrow = overlay.ArrowCanvas();
        const auto* liftedCanvas = lifted.GetComponent<engine::Canvas>();
        EXPECT_TRUE(liftedCanvas && arrow.SortingOrder > liftedCanvas->SortingOrder)
            << step << ": the arrow is drawn under " << lifted.Path();
        EXPECT_TRUE(overlay.IsCircleShown() && IsDrawn(overlay.CircleCanvas().GetNode()) &&
                    overlay.CircleCanvas().SortingOrder > overlay.BlockerCanvas().SortingOrder)
            << step << ": the ring at " << lifted.Path() << " is hidden";
        const engine::Rect screen = engine::Box::Of(arrow.Outermost().GetNode()).ScreenArea();
        for (const char* part : {"Shaft", "Head"}) {
            engine::Node& drawn = Dereference(overlay.ArrowPointer().FindChild(part));
            const engine::Rect area = engine::Box::Of(drawn).ScreenArea();
            EXPECT_TRUE(IsDrawn(drawn)) << step << ": the arrow at " << lifted.Path() << " is hidden";
            EXPECT_TRUE(screen.Contains(area.Min) && screen.Contains(area.Max))
                << step << ": the arrow at " << lifted.Path() << " stands off the screen, from (" << area.Min.X << ", "
                << area.Min.Y << ") to (" << area.Max.X << ", " << area.Max.Y << ")";
        }
    }
    /// A hint at the control stands beyond the arrow that points at it, so that its bubble covers no part of it, and
    /// clear of the texts of the other controls in view.
    void ExpectTheHintClear(std::string_view step) const {
        const UiTutorialUi& overlay = Overlay();
        if (!overlay.IsHintShown() || !overlay.IsArrowShown()) return;
        const auto* fade = overlay.HintBubble().GetComponent<engine::OpacityGroup>();
        EXPECT_TRUE(!fade || fade->Alpha > 0.99f)
            << step << ": the hint is shot before it has come in, at " << fade->Alpha;
        const engine::Rect bubble = engine::Box::Of(overlay.HintBubble()).ScreenArea();
        for (const char* part : {"Shaft", "Head"}) {
            engine::Node& drawn = Dereference(overlay.ArrowPointer().FindChild(part));
            EXPECT_FALSE(bubble.Overlaps(engine::Box::Of(drawn).ScreenArea())) << step << ": the hint covers the arrow";
        }
        EXPECT_THAT(Player::TextsUnder(bubble, {overlay.WrappedElement(), &overlay.HintBubble()}), IsEmpty())
            << step << ": the hint covers the texts of other controls";
    }
    /// The arrow beside a control covers no text of another control where it could stand clear of it further along
    /// the control's side.
    void ExpectTheArrowClear(std::string_view step) {
        std::vector<std::string> unavoidable;
        for (const std::string& note : player.ArrowCoversNeedlessly(Overlay(), unavoidable)) {
            ADD_FAILURE() << step << ": the arrow covers " << note << ", though it could stand clear of it";
        }
        for (const std::string& note : unavoidable) arrowCovers.push_back(fmt::format("{} {}", step, note));
    }
    void PressLifted(std::string_view step) {
        game.Click(WaitForLifted(step));
        game.Settle();
    }
    /// The same, once that screen is open; shoots it first.
    template <class State>
    void PressLiftedOn(std::string_view step, std::string_view picture = {}) {
        try {
            game.WaitUntil(NameOfClass<State>(), [&] { return Machine().IsCurrentState<State>(); });
        } catch (...) {
            game.Screenshot("tutorial-city-road-stopped");
            ADD_FAILURE() << "stopped at " << Machine().CurrentState()->Name() << " in " << StepName();
            throw;
        }
        game.Settle();
        engine::Node& lifted = WaitForLifted(step);
        if (!picture.empty()) {
            player.Shoot(picture, [&](std::string_view language) {
                ExpectTheArrowInSight(fmt::format("{} {}", picture, language));
                ExpectTheHintClear(fmt::format("{} {}", picture, language));
                ExpectTheArrowClear(fmt::format("{} {}", picture, language));
            });
        }
        game.Click(lifted);
        game.Settle();
        ExpectNoErrors(NameOfClass<State>());
    }

    /// Reads the step's dialogue to its end.
    void ReadTheDialogue(std::string_view what) {
        game.WaitUntil(what, [&] { return Director().CurrentStep() && Director().CurrentStep()->IsDialogOpen(); });
        game.Settle();
        player.Shoot(what);
        for (int phrase = 0; phrase < 30 && Director().CurrentStep()->IsDialogOpen(); ++phrase) {
            game.Click("UiCharacterDialogue/NextButton");
            game.Wait(1);
        }
        ASSERT_FALSE(Director().CurrentStep()->IsDialogOpen()) << what;
        game.Settle();
    }

    /// Gives the tutorial battle up at once, which the tutorial counts as won, and waits for the city.
    void GiveTheBattleUp() {
        game.WaitUntil("the tutorial battle", [&] {
            return Machine().IsCurrentState<UiBattleState>() && Director().CurrentBattleAction() != nullptr;
        });
        auto& tactical = game.Core().TacticalGameService;
        tactical.SetGameActionRule(std::nullopt);
        SurrenderCommand surrender;
        surrender.Team = TeamId::Team1;
        ASSERT_TRUE(tactical.TryExecute(std::move(surrender)));
        game.WaitUntil("the city after the battle", [&] { return Machine().IsCurrentState<UiMainState>(); }, 120);
        game.Settle();
    }
    /// From the kept state at the training, after a start again: the lessons lead through a training to the first
    /// battle against a player, which has begun.
    void FromTheTrainingIntoTheFirstBattleAgainstAPlayer(const char* atTheTraining) {
        game.StartFrom(CheckedInState(atTheTraining));
        StartAgainInTheCity();
        ReadTheDialogue("tutorial-city-restart-missions-completed");
        PressLiftedOn<UiMainState>("StartTraining");
        PressLiftedOn<UiTrainingState>("StartTraining");
        PressLiftedOn<UiTrainingState>("StartTraining");
        game.WaitUntil("Vovev's training", [&] { return !StartTraining::IsTrainingAvailable(game.Core()); });
        ReadTheDialogue("tutorial-city-restart-training-started");
        PressLiftedOn<UiTrainingState>("StartPvpMission");
        PressLiftedOn<UiMainState>("StartPvpMission");
        ReadTheDialogue("tutorial-city-restart-pvp-dialogue");
        PressLiftedOn<UiBattlePrepareState>("StartPvpMission");
        WaitForTheBattleAgainstAPlayer();
        ExpectNoErrors("the battle against a player");
    }
    /// Waits until the battle against a player has begun and the player may act in it.
    void WaitForTheBattleAgainstAPlayer() {
        game.WaitUntil(
            "the battle against a player",
            [&] {
                return Machine().IsCurrentState<UiBattleState>() &&
                       Machine().GetState<UiBattleState>().IsInteractable.Value();
            },
            120);
        game.Settle();
    }
    /// Gives the battle against a player up once it has begun, and goes on from its defeat's screens to the city.
    void LoseTheBattle() {
        WaitForTheBattleAgainstAPlayer();
        auto& tactical = game.Core().TacticalGameService;
        SurrenderCommand surrender;
        surrender.Team = tactical.PlayerTeam;
        ASSERT_TRUE(tactical.TryExecute(std::move(surrender)));
        GoOnThroughTheDefeatToTheCity();
    }
    /// Goes on from a defeat's screens to the city.
    void GoOnThroughTheDefeatToTheCity() {
        game.WaitUntil(
            "the city after the defeat",
            [&] {
                if (Machine().IsCurrentState<UiMainState>()) return true;
                if (game.TryFind("UiSkipCanvas/Next")) {
                    try {
                        game.Click("UiSkipCanvas/Next");
                    } catch (const InvalidOperationException&) {
                    }
                } else if (game.TryFind("UiMainBattleLostAdviceCanvas/Close")) {
                    game.Click("UiMainBattleLostAdviceCanvas/Close");
                } else if (game.TryFind("UiTournamentRatingCanvas/Close")) {
                    game.Click("UiTournamentRatingCanvas/Close");
                } else if (game.TryFind("UiLeagueChangedCanvas/FullScreenClose")) {
                    try {
                        game.Click("UiLeagueChangedCanvas/FullScreenClose");
                    } catch (const InvalidOperationException&) {
                    }
                }
                game.Step(5);
                return false;
            },
            120);
        game.Settle();
        ExpectNoErrors("the defeat");
    }
    /// Every control of the screen but the lifted one lies under the blocker, whose shade darkens it: those that a
    /// marker calls for too.
    void ExpectTheDimmedScreen(std::string_view when) {
        const UiTutorialUi& overlay = Overlay();
        engine::Node& blocker = const_cast<engine::Canvas&>(overlay.BlockerCanvas()).GetNode();
        const engine::Rect shade = engine::Box::Of(blocker).ScreenArea();
        const engine::Rect screen = engine::Box::Of(overlay.BlockerCanvas().Outermost().GetNode()).ScreenArea();
        EXPECT_EQ(shade.Intersection(screen), screen) << when << ": the shade leaves a gap";
        const auto* plate = blocker.GetComponent<engine::Graphic>();
        EXPECT_TRUE(plate && plate->Color.A >= UiColor::TransparencyBlack35.A) << when << ": the shade is too light";
        for (engine::Node* control :
             {&Overlay().GetRect<UiMainCanvas>("trainingButton"), &Overlay().GetRect<UiMainCanvas>("armoryButton"),
              &game.Find("UiMainCanvas/Features/QuestsButton"), &game.Find("UiMainCanvas/Features/CasinoButton")}) {
            const auto* hit = engine::UiSystem::Current().HitTest(UiDriver::CenterOf(*control));
            EXPECT_TRUE(hit && hit->IsWithin(blocker)) << when << ": " << control->Path() << " takes a press";
        }
    }
    /// The shade dims every marker of the hub's map that it holds, so that its green no longer reads as a way on,
    /// while the lifted control stays lit: on the drawn frame, hardly a pixel of a held marker is vivid, and most of
    /// the lit control's are.
    void ExpectTheMapsMarkersToReadAsLocked(std::string_view when) {
        const UiTutorialUi& overlay = Overlay();
        const auto frame = game.Capture();
        ASSERT_TRUE(frame);
        engine::Node& lifted = Dereference(overlay.WrappedElement());
        EXPECT_GT(VividShare(*frame, engine::Box::Of(lifted).ScreenArea()), 0.5) << when << ": " << lifted.Path();
        int held = 0;
        for (const auto& marker :
             game.Core().UiService.UiCanvasHelper->FindCanvas<UiLocationMapCanvas>()->MissionsOnMap()) {
            if (!marker || !IsDrawn(marker->GetNode()) || lifted.IsWithin(marker->GetNode())) continue;
            ++held;
            EXPECT_LT(VividShare(*frame, engine::Box::Of(marker->GetNode()).ScreenArea()), 0.01)
                << when << ": " << marker->GetNode().Path() << " still looks open under the shade";
        }
        EXPECT_GT(held, 0) << when << ": no marker of the map is drawn";
    }
    /// A test build asks a new player first, and again at each start until the tutorial ends: "Play" goes on with it.
    /// A release build goes on without asking.
    void PlayTheTutorial() {
        if (!BuildParameters::IsTestBuild) return;
        game.WaitFor("UiPopupCanvas/Buttons/OkButton");
        game.Settle();
        game.Click("UiPopupCanvas/Buttons/OkButton");
    }
    /// A start again, where the tutorial's offer is answered with "Play": it leads to the city.
    void StartAgainInTheCity() {
        game.LogIn();
        PlayTheTutorial();
        game.WaitUntil("the city again", [&] { return Machine().IsCurrentState<UiMainState>(); }, 120);
        game.Settle();
        player.CloseWelcomeWindows();
    }

    /// Plays the offer's "Play" and gives the first battle up.
    void PlayTheFirstBattle() {
        game.LogIn();
        PlayTheTutorial();
        GiveTheBattleUp();
    }

    Game game;
    Player player{game};
    std::vector<std::string> arrowCovers;
};

/// The state after the second tutorial battle, where the city's steps lead to the training.
constexpr const char* AtTheTraining = "tutorial-city-at-the-training";

TEST_F(TutorialCityRoad, TheCityStepsLeadFromTheFirstTutorialBattleThroughTheSecondToTheTraining) {
    PlayTheFirstBattle();
    EXPECT_EQ(StepName(), "GetMissionReward1");
    EXPECT_TRUE(Director().IsBlocked());
    WaitForLifted("GetMissionReward1");
    ExpectTheDimmedScreen("the first reward");
    player.Shoot("tutorial-city-first-reward");
    ExpectNoErrors("the hub after the first battle");

    PressLifted("GetMissionReward1");
    player.CloseRewards();
    game.Settle();
    ExpectNoErrors("the first mission's reward");

    // The reward's new fighter is shown with his word; the way back is the way on.
    PressLiftedOn<UiPlaycardUnlockedState>("StartMission3", "tutorial-city-president");
    game.WaitUntil("the city", [&] { return Machine().IsCurrentState<UiMainState>(); });
    game.WaitUntilSynced();

    // A quit and a start again in the middle go on from the step reached: the reward stays collected, and the second
    // mission is pointed at again.
    game.Quit();
    StartAgainInTheCity();
    EXPECT_EQ(StepName(), "StartMission3");
    EXPECT_FALSE(Director().IsTutorial()) << "no tutorial battle again";
    ExpectNoErrors("the start again");
    PressLiftedOn<UiMainState>("StartMission3", "tutorial-city-second-mission");
    PressLiftedOn<UiSingleSelectState>("StartMission3", "tutorial-city-briefing");
    PressLiftedOn<UiSingleBattlePrepareState>("StartMission3", "tutorial-city-squad");
    // The list brings President into view and picks him; his "Select" is lifted.
    PressLiftedOn<UiSinglePlaycardSelectState>("StartMission3", "tutorial-city-president-choice");
    ReadTheDialogue("tutorial-city-buy-grenade");
    PressLiftedOn<UiSingleBattlePrepareState>("StartMission3", "tutorial-city-utility");
    ReadTheDialogue("tutorial-city-grenade-info");
    PressLiftedOn<UiUtilityItemSelectState>("StartMission3", "tutorial-city-grenade");
    // The purchase's confirmation, then the grenade bought is taken.
    PressLiftedOn<UiUtilityItemSelectState>("StartMission3", "tutorial-city-grenade-price");
    game.WaitUntil("the grenade", [&] { return player.World().Items.GetQuantity("Grenade") == 1; });
    game.Settle();
    player.CloseRewards();
    PressLiftedOn<UiUtilityItemSelectState>("StartMission3", "tutorial-city-grenade-bought");
    PressLiftedOn<UiSingleBattlePrepareState>("StartMission3", "tutorial-city-squad-ready");
    game.WaitUntil("the second tutorial battle", [&] {
        return Machine().IsCurrentState<UiBattleState>() && Director().CurrentBattleAction() != nullptr;
    });
    EXPECT_TRUE(Director().IsTutorial());
    ExpectNoErrors("the second tutorial battle");

    // Its reward is collected at once on the hub, and the new fighter goes into the squad.
    GiveTheBattleUp();
    // The next step speaks at once, over the reward's window.
    ReadTheDialogue("tutorial-city-missions-completed");
    player.CloseRewards();
    EXPECT_EQ(StepName(), "StartTraining");
    EXPECT_EQ(game.Core().StrategyGameService.GameWorld->Strategy().Campaigns.GetCompletedMissions().size(), 2u);
    game.WaitUntilSynced();
    ExpectNoErrors("the missions completed");
    KeepForTheNextLeg(game, AtTheTraining, player.World());
}

TEST_F(TutorialCityRoad, TheCityStepsLeadFromTheTrainingToTheFirstBattleAgainstAPlayerAndBackToItAfterADefeat) {
    // A start again after the second battle goes on at the training's step.
    game.StartFrom(CheckedInState(AtTheTraining));
    StartAgainInTheCity();
    EXPECT_EQ(StepName(), "StartTraining");
    ExpectNoErrors("the start at the training");
    // The step speaks again before it points at the training.
    ReadTheDialogue("tutorial-city-missions-completed-again");

    PressLiftedOn<UiMainState>("StartTraining", "tutorial-city-training-button");
    PressLiftedOn<UiTrainingState>("StartTraining", "tutorial-city-training");
    PressLiftedOn<UiTrainingState>("StartTraining", "tutorial-city-training-offer");
    game.WaitUntil("Vovev's training", [&] { return !StartTraining::IsTrainingAvailable(game.Core()); });
    ExpectNoErrors("the training");

    // The first battle against another player: from here on the battles are ordinary ones.
    ReadTheDialogue("tutorial-city-training-started");
    PressLiftedOn<UiTrainingState>("StartPvpMission");
    PressLiftedOn<UiMainState>("StartPvpMission", "tutorial-city-pvp");
    EXPECT_FALSE(Director().IsTutorialOn());
    ReadTheDialogue("tutorial-city-pvp-dialogue");
    PressLiftedOn<UiBattlePrepareState>("StartPvpMission", "tutorial-city-pvp-squad");
    game.WaitUntil("the search for an opponent", [&] {
        return Machine().IsCurrentState<UiBattleMatchmakingState>() || Machine().IsCurrentState<UiBattleLoadingState>();
    });
    EXPECT_FALSE(Director().IsTutorial());
    ExpectNoErrors("the first battle against a player");

    // That battle is lost on purpose. The lesson waits for a victory: back in the city it leads to the next battle
    // again, on a dimmed screen where only the battle button is lit and takes a press.
    LoseTheBattle();
    EXPECT_EQ(StepName(), "StartPvpMission");
    WaitForLifted("StartPvpMission");
    EXPECT_TRUE(Director().IsBlocked()) << "the locked controls are dimmed";
    EXPECT_TRUE(IsDrawn(Overlay().BlockerCanvas().GetNode()));
    EXPECT_EQ(Overlay().WrappedElement(), &Overlay().GetRect<UiMatchmakerCanvas>("battleButton"));
    ExpectTheDimmedScreen("after the defeat");
    ExpectTheMapsMarkersToReadAsLocked("after the defeat");
    PressLiftedOn<UiMainState>("StartPvpMission", "tutorial-city-pvp-after-defeat");
    PressLiftedOn<UiBattlePrepareState>("StartPvpMission");
    game.WaitUntil("the search for another opponent", [&] {
        return Machine().IsCurrentState<UiBattleMatchmakingState>() || Machine().IsCurrentState<UiBattleLoadingState>();
    });
    ExpectNoErrors("the second battle against a player");
}

TEST_F(TutorialCityRoad, TheFirstBattleAgainstAPlayerLeftByClosingTheGameIsNamedALossWhoseNoticeLeadsBackToTheLesson) {
    FromTheTrainingIntoTheFirstBattleAgainstAPlayer(AtTheTraining);

    // The window is closed, and the local server goes with it, unable to take the battle up again: the next start
    // finds the battle gone.
    game.Quit();
    game.StopServer();
    SpoilStoredBattles(game);
    game.StartServer();
    game.LogIn();
    PlayTheTutorial();
    game.WaitUntil("the wait for the battle", [&] { return Machine().IsCurrentState<UiWaitBattleState>(); }, 120);
    game.WaitUntil("the notice", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; }, 30);
    game.Settle();
    EXPECT_EQ(StepName(), "StartPvpMission");
    EXPECT_FALSE(Director().IsBlocked()) << "the lesson's shade lies over the notice";
    player.Shoot("tutorial-city-pvp-lost-by-restart");

    // Its button takes the press, and the city's lesson leads to the next battle again.
    game.Click("UiPopupCanvas/Buttons/OkButton");
    // A loss that moves the gang to another league tells of that first.
    game.WaitUntil(
        "the city",
        [&] { return Machine().IsCurrentState<UiMainState>() || Machine().IsCurrentState<UiLeagueChangedState>(); },
        30);
    game.Settle();
    if (Machine().IsCurrentState<UiLeagueChangedState>()) {
        game.Wait(4);
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
    player.CloseWelcomeWindows();
    EXPECT_EQ(StepName(), "StartPvpMission");
    WaitForLifted("StartPvpMission");
    EXPECT_EQ(Overlay().WrappedElement(), &Overlay().GetRect<UiMatchmakerCanvas>("battleButton"));
    ExpectNoErrors("the way back");
}

TEST_F(TutorialCityRoad, TheFirstBattleAgainstAPlayerWhoseServerStopsEndsInADefeatWhoseOkLeadsBackToTheLesson) {
    FromTheTrainingIntoTheFirstBattleAgainstAPlayer(AtTheTraining);

    // The server stops and comes back at the same address, unable to take the battle up again, which counts as lost:
    // the defeat says why, over the battle, and the lesson, whose control is not on the battle's screen, leaves it to
    // the player.
    game.StopServer();
    game.WaitUntil("the notice", [&] { return game.TryFind("UiConnectionIndicator/ServerUnavailable"); }, 25);
    SpoilStoredBattles(game);
    game.StartServer();
    game.WaitUntil("the word of the loss", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; }, 30);
    ASSERT_TRUE(Machine().IsCurrentState<UiBattleState>());
    game.Settle();
    EXPECT_EQ(StepName(), "StartPvpMission");
    EXPECT_FALSE(Director().IsBlocked()) << "the lesson's shade lies over the defeat";
    player.Shoot("tutorial-city-pvp-lost-with-the-server");
    auto outage = game.TakeErrors();
    std::erase_if(outage,
                  [](const std::string& error) { return error.find("Connection refused") != std::string::npos; });
    EXPECT_THAT(outage, IsEmpty()) << "the outage";

    // Its OK takes the press, and the defeat's screens lead to the city, where the lesson goes on.
    game.Click("UiPopupCanvas/Buttons/OkButton");
    GoOnThroughTheDefeatToTheCity();
    EXPECT_EQ(StepName(), "StartPvpMission");
    WaitForLifted("StartPvpMission");
    EXPECT_EQ(Overlay().WrappedElement(), &Overlay().GetRect<UiMatchmakerCanvas>("battleButton"));
    ExpectNoErrors("the way back");
}

}  // namespace
}  // namespace scorvex::test
