// The tutorial's steps in the city: which one leads, when it is over, and what the overlay points at on each screen.

#include "client/screens/tutorial/tutorial_steps.h"

#include <functional>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/core/game_services.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/settings/settings_state.h"
#include "client/screens/support/contact_support_state.h"
#include "client/screens/training/training_state.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_registration.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/widgets/cards/card_element.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/strategy/campaign.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/client/ui/training_fixture.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

/// Runs the command on the account, and tells the client of it as the strategy world's service would.
void RunAndPublish(Account& account, Shared<Command> command) {
    // The command runs first, so the context built after it carries the world's time and revision
    // as they stand once the change is made. Subscribers that look at the account while handling
    // the event therefore see the result of the command.
    account.Run(command);
    ExecutionContext context(command, account.Services, account.World().Time, account.World().Revision());
    // The context lives on this function's stack, so the shared pointer gets a deleter that does
    // nothing. It is valid just until this function returns: a subscriber that kept the pointer
    // would be left with a dead object.
    const Shared<ExecutionContext> shared(std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
    MessageBroker::StrategyCommand.Publish(CommandExecutedEvent(CommandExecutedArgs(command, shared)));
}

// Plays no battle: it issues the command that records a tutorial mission as won, with the van and
// four fighters looked up by name on the account. With `publish` false the account changes without
// an event from here, which suits a test that sets up a stage before the client looks at it. With
// `publish` true the same command also goes out on the bus, for tests of how the director reacts.
void CompleteMission(Account& account, std::string_view missionId, bool publish = false) {
    CompleteTutorialMissionCommand complete;
    complete.CampaignMissionId = Text(missionId);
    complete.CarItemId = account.ItemId("Van");
    complete.PlaycardItemIds = SharedList<std::int32_t>(std::vector<std::int32_t>{
        account.ItemId("Ivan"), account.ItemId("Ludmila"), account.ItemId("Bishop"), account.ItemId("VovevAvuvi")});
    // A refusal fails here with its reason as text, before the command is moved from below. Being
    // an ASSERT in a helper, it ends this function and not the calling test.
    ASSERT_EQ(account.Refusal(complete), "");
    if (publish) return RunAndPublish(account, std::make_shared<CompleteTutorialMissionCommand>(std::move(complete)));
    account.Run(std::move(complete));
}

// Comes after CompleteMission for the same mission in these tests. The refusal check and the
// `publish` switch work as they do there.
void CollectReward(Account& account, std::string_view missionId, bool publish = false) {
    GetCampaignMissionRewardCommand reward;
    reward.CampaignMissionId = Text(missionId);
    ASSERT_EQ(account.Refusal(reward), "");
    if (publish) return RunAndPublish(account, std::make_shared<GetCampaignMissionRewardCommand>(std::move(reward)));
    account.Run(std::move(reward));
}

/// Both tutorial battles won and their rewards collected.
void FinishTheTutorialsBattles(Account& account) {
    CompleteMission(account, UiTutorial::FirstMission);
    CollectReward(account, UiTutorial::FirstMission);
    CompleteMission(account, UiTutorial::SecondMission);
    CollectReward(account, UiTutorial::SecondMission);
}

// Puts the counter at `value` and does not add to it: the streak test goes from 2 to 1 with two
// calls and needs exactly 1 at the end.
void SetPvpStreak(Account& account, std::int32_t value) {
    account.Apply(
        [&](ExecutionContext& context) { context.Get<EventsTracker>().ChangeCounterValue("PvpVictorySteak", value); });
}

/// The steps over the training, gang and settings screens.
class TutorialStepsTest : public TrainingFixture {
protected:
    // The components are registered before a test asks for the overlay, which is built on first
    // use.
    TutorialStepsTest() {
        RegisterTutorialComponents(Components());
        // The campaign's records are read once the world has come.
        MessageBroker::Strategy.Publish(StrategyGameWorldStateEvent{.GameWorld = Core().StrategyGameService.GameWorld});
    }

    // Built on first use and then kept, so that the steps and the checks share one overlay. The
    // top panel is created when no screen has opened it yet, since some tests ask for the steps
    // before they open a screen.
    UiTutorialUi& Overlay() {
        if (!overlay_) {
            auto* topPanel = Canvases().FindCanvas<UiTopPanelCanvas>();
            if (!topPanel) topPanel = &Canvases().CreateCanvas<UiTopPanelCanvas>();
            overlay_ = std::make_unique<UiTutorialUi>(topPanel, &Core());
        }
        return *overlay_;
    }
    /// The six steps, and the first that may start now, started.
    UiTutorialStep* StartFirstStep() {
        // Replaces the former steps, so a step pointer from an earlier call dangles afterwards. A
        // test holds on to the result of its last call.
        steps_ = CityTutorialSteps(Core(), Overlay());
        for (const auto& step : steps_) {
            // The order of the list decides: the first step whose start condition holds leads,
            // even if a later one could start too.
            if (step->CheckStartRestriction()) return step.get();
        }
        return nullptr;
    }
    /// The last step, the upgrade, started: Vovev has trained and a battle against another player has been won. Null
    /// where another step comes first.
    UiTutorialStep* StartTheUpgrade() {
        // The account is brought to its state before the steps are built. Both battles with their
        // rewards, Vovev's 50 cards and a streak of 1 rule out the five steps ahead of the
        // upgrade; the name check at the end catches the case where one of them still leads.
        FinishTheTutorialsBattles(Player);
        Player.Give({{"VovevAvuvi", 50}});
        SetPvpStreak(Player, 1);
        RefillCards();
        UiTutorialStep* step = StartFirstStep();
        return step && step->Name() == "UpgradePlaycard" ? step : nullptr;
    }
    // Gives "none" where no step may start, so that a mismatch reads as a plain comparison of
    // names.
    std::string FirstStepName() {
        const auto* step = StartFirstStep();
        return step ? step->Name() : "none";
    }
    // Drawing takes two parts: the step is told of the current screen, and then one frame runs, so
    // that work left to the next frame is done before a test looks at the overlay.
    void Draw(UiTutorialStep& step) {
        step.UpdateTutorial(Machine().CurrentState());
        Engine.Step();
    }
    // Reads the overlay without building it, so Overlay() or StartFirstStep() has to come first;
    // until then the pointer is null.
    const engine::Node* Lifted() const { return overlay_->WrappedElement(); }
    Shared<PlaycardData> Playcard(const std::string& templateId) const {
        return Core().ItemsCache->PlaycardCardsData.At(templateId);
    }

    std::unique_ptr<UiTutorialUi> overlay_;
    std::vector<std::unique_ptr<UiTutorialStep>> steps_;
};

// Walks one account through the whole tutorial and asks at each stage which step would lead. The
// steps are built anew for each question, so the answer comes from the account's state and not
// from what an earlier step remembers.
TEST_F(TutorialStepsTest, TheFirstStepThatMayStartLeadsAtEachStageOfTheTutorial) {
    // Each stage goes one further than the one before.
    struct Case {
        std::function<void()> Reach;
        std::string Step;
    };
    // The order of the rows matters, because each action builds on the state left by those before
    // it. The last two rows show that a streak of 3 leads to the upgrade as a streak of 1 does:
    // starting the upgrade does not need the exact 1 that ends the battle step.
    const Case cases[] = {
        {[] {}, "GetMissionReward1"},
        // No reward yet: the first step leads even though its mission is done.
        {[&] { CompleteMission(Player, UiTutorial::FirstMission); }, "GetMissionReward1"},
        {[&] { CollectReward(Player, UiTutorial::FirstMission); }, "StartMission3"},
        {[&] { CompleteMission(Player, UiTutorial::SecondMission); }, "GetMissionReward3"},
        {[&] { CollectReward(Player, UiTutorial::SecondMission); }, "StartTraining"},
        // Vovev is past his first training: the battle against a player is next.
        {[&] { Player.Give({{"VovevAvuvi", 50}}); }, "StartPvpMission"},
        {[&] { SetPvpStreak(Player, 1); }, "UpgradePlaycard"},
        {[&] { SetPvpStreak(Player, 3); }, "UpgradePlaycard"},
    };
    for (const auto& each : cases) {
        each.Reach();
        RefillCards();
        EXPECT_EQ(FirstStepName(), each.Step);
    }
}

// Follows the training step over three views: a screen that is not its own, the training screen
// and the offer. What the overlay lifts tells the player where to press next, and the blocker
// covers the rest.
TEST_F(TutorialStepsTest, TrainingPointsAtVovevAndThenAtTheOffersBuyButtonAndAnyOtherScreenAtTheWayBack) {
    FinishTheTutorialsBattles(Player);
    RefillCards();
    auto* step = StartFirstStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->Name(), "StartTraining");

    OpenGang();
    ASSERT_TRUE(Machine().IsCurrentState<UiGangState>());
    Draw(*step);
    // The gang screen has nothing for this step, so the way back is lifted and the rest stays
    // blocked.
    EXPECT_EQ(Lifted(), &Overlay().GetRect<UiTopPanelCanvas>("backButton"));
    EXPECT_TRUE(Overlay().IsBlocked());
    Machine().MoveBack();
    Settle();

    OpenTraining();
    Draw(*step);
    EXPECT_EQ(Lifted(), &CardOf("VovevAvuvi"));
    EXPECT_TRUE(Overlay().IsArrowShown());
    EXPECT_TRUE(Overlay().IsBlocked());
    ShootInEveryLanguageAndSize("tutorial-training", [&] { Draw(*step); });

    // The card opens the training's offer.
    Ui.Click(CardOf("VovevAvuvi"));
    Settle();
    // The chosen card is what moves the arrow on. Without this check, a click that missed would
    // show up below as a wrong target.
    ASSERT_TRUE(Machine().Parameters.PlaycardData.Value());
    Draw(*step);
    EXPECT_EQ(Lifted(), &Overlay().GetRect("UiPopupCanvas", "buyButton"));
}

// The upgrade's target changes with each screen and selection: Ivan's card, his upgrade button,
// the level-up button and at last the price in the popup. Draw has to follow each change, since
// the test moves the step along by hand.
TEST_F(TutorialStepsTest, TheUpgradePointsAtIvanAndHisUpgradeButAScreenThatTheTutorialIgnoresStaysFree) {
    UiTutorialStep* step = StartTheUpgrade();
    ASSERT_NE(step, nullptr);

    OpenGang();
    Draw(*step);
    EXPECT_EQ(Lifted(), &CardOf("Ivan"));

    Machine().Parameters.PlaycardData.Set(Playcard("Ivan"));
    Settle();
    Draw(*step);
    EXPECT_EQ(Lifted(), &Overlay().GetRect<UiGangPlaycardInfoCanvas>("upgradeButton"));
    ShootInEveryLanguageAndSize("tutorial-gang-upgrade", [&] { Draw(*step); });

    // Its management: the level-up, and then the offer's price.
    Machine().MoveToUiPlaycardManagementState(Playcard("Ivan"));
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    Draw(*step);
    EXPECT_EQ(Lifted(), &Overlay().GetRect<UiPlaycardParametersInfoCanvas>("playcardLevelUpButton"));
    Ui.Click(Overlay().GetRect<UiPlaycardParametersInfoCanvas>("playcardLevelUpButton"));
    Settle();
    ASSERT_TRUE(Popups().Popup().IsShown());
    Draw(*step);
    EXPECT_EQ(Lifted(), &Overlay().GetRect("UiPopupCanvas", "buyButton"));
    // Closes what was opened, from the top down, before going to the settings; the check of the
    // current state below confirms the arrival.
    Popups().Popup().TryToClose();
    Settle();
    Machine().MoveBack();
    Settle();

    Machine().MoveBack();
    Settle();
    Machine().MoveToUiSettingsState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSettingsState>()) << Machine().CurrentState()->Name();
    Draw(*step);
    EXPECT_FALSE(Overlay().IsBlocked());
    EXPECT_FALSE(Overlay().IsArrowShown());
    // A screen that the step leaves alone does not end it.
    EXPECT_FALSE(step->IsCompleted());
}

TEST_F(TutorialStepsTest, NoStepDrawsOverTheScreensThatTheCityOpensOnItsOwn) {
    // Rewards, league news and the service screens come over the city whatever the step; each leads on by a button
    // of its own, which a blocker with an arrow at the back button would cover.
    UiTutorialStep* step = StartTheUpgrade();
    ASSERT_NE(step, nullptr);
    using Make = std::function<std::unique_ptr<UiState>(UiStateMachine&)>;
    // A lambda with an explicit type parameter cannot deduce its type from arguments, hence the
    // calls through `operator()<T>()`. The result is a maker and not a state, so that a state is
    // built when its turn in the loop comes.
    const auto make = []<class T>() -> Make {
        return [](UiStateMachine& machine) -> std::unique_ptr<UiState> { return std::make_unique<T>(machine); };
    };
    const Make screens[] = {
        make.operator()<UiLeagueChangedState>(),  make.operator()<UiLeagueRewardState>(),
        make.operator()<UiRewardState>(),         make.operator()<UiCarRewardState>(),
        make.operator()<UiPlaycardExpState>(),    make.operator()<UiSettingsState>(),
        make.operator()<UiContactSupportState>(), make.operator()<UiCheatsState>(),
        make.operator()<UiComicsState>(),
    };
    OpenGang();
    for (const auto& screen : screens) {
        // Draws over the gang screen again, where the step does block. Otherwise the overlay left
        // free by the screen before would let the next check pass without the step doing anything.
        Draw(*step);
        ASSERT_TRUE(Overlay().IsBlocked());
        // The state is built but not entered: the machine stays on the gang screen, and the step
        // judges by the state handed to it. It has to live through the frame below.
        const auto state = screen(Machine());
        step->UpdateTutorial(state.get());
        Engine.Step();
        EXPECT_FALSE(Overlay().IsBlocked()) << state->Name();
        EXPECT_FALSE(Overlay().IsArrowShown()) << state->Name();
    }
}

// Winning one battle in a row is the goal of this step. A streak of 0 or 2 does not end it, 1
// does, and from then on the step stays completed even when the counter falls back to 0.
TEST_F(TutorialStepsTest, TheBattleAgainstAPlayerEndsOnlyWhenTheStreakIsExactlyOne) {
    FinishTheTutorialsBattles(Player);
    Player.Give({{"VovevAvuvi", 50}});
    RefillCards();
    auto* step = StartFirstStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->Name(), "StartPvpMission");
    // The kind of event makes no difference here: the same event gets a different answer once the
    // counter changes.
    const UiTutorialEvent anyEvent{.Type = UiTutorialEvent::Kind::StateEntered};
    EXPECT_FALSE(step->CheckEndRestriction(anyEvent));
    SetPvpStreak(Player, 2);
    EXPECT_FALSE(step->CheckEndRestriction(anyEvent));
    SetPvpStreak(Player, 1);
    EXPECT_TRUE(step->CheckEndRestriction(anyEvent));
    // Over is over, whatever the counter does next.
    SetPvpStreak(Player, 0);
    EXPECT_TRUE(step->CheckEndRestriction(anyEvent));
    // A completed step does not start again, although the streak is back at 0, where it could lead
    // before.
    EXPECT_FALSE(step->CheckStartRestriction());
}

/// The director over the hub, after the first tutorial battle.
class TutorialCityTest : public HubFixture {
protected:
    TutorialCityTest() { RegisterTutorialComponents(Components()); }
    // Lets go of the director here because a derived destructor's body runs before the base
    // fixture is torn down, while the interface's service still exists.
    ~TutorialCityTest() override { Core().UiService.UiTutorial = nullptr; }

    UiTutorial& Director() {
        auto& ui = Core().UiService;
        // Stored in the service, not in the test, so that code which reaches the director through
        // the service meets the same one.
        if (!ui.UiTutorial) ui.UiTutorial = std::make_shared<UiTutorial>(ui);
        return *ui.UiTutorial;
    }
    /// Starts the client as the game does once it is initialised, and lets the tutorial take it to the hub.
    void StartTutorial() {
        // The client starts first, then the director is initialised, looks for its overlay and
        // takes over. The hub is reached only after settling, so callers may look at markers and
        // steps straight after this.
        StartClient();
        // The campaign's helpers report what the player reaches.
        if (!Core().UiService.FindUiHelper<AnalyticsHelper>()) Core().UiService.AddUiHelper<AnalyticsHelper>();
        auto& director = Director();
        director.Init();
        director.UpdateTutorialUi();
        director.StartTutorial();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
    }
    /// The marker of that mission on the location map.
    const engine::Node* MissionOnMap(std::string_view missionId) const {
        // Gives null both where the map is not open and where it has no marker for the mission. A
        // marker may be empty or carry no single mission, hence the checks ahead of the id.
        const auto* map = Canvases().FindCanvas<UiLocationMapCanvas>();
        if (!map) return nullptr;
        for (const auto& marker : map->MissionsOnMap()) {
            if (marker && marker->SingleMission() && marker->SingleMission()->Id == missionId)
                return &marker->GetNode();
        }
        return nullptr;
    }
};

TEST_F(TutorialCityTest, TheHubPointsAtTheMissionUntilItsRewardIsCollectedAndThenAtItAgainForTheNextBattle) {
    CompleteMission(Player, UiTutorial::FirstMission);
    StartTutorial();
    auto& director = Director();
    ASSERT_EQ(director.Steps().size(), 6u);
    ASSERT_NE(director.CurrentStep(), nullptr);
    EXPECT_EQ(director.CurrentStep()->Name(), "GetMissionReward1");
    // Not the map's first marker, which is a story mission of the chapter, locked.
    ASSERT_NE(MissionOnMap(UiTutorial::FirstMission), nullptr);
    // Shows that the director finds the marker by its mission: were it to take the map's current
    // element, the next check would fail.
    EXPECT_NE(&Canvases().FindCanvas<UiLocationMapCanvas>()->CurrentSingleMissionElement()->GetNode(),
              MissionOnMap(UiTutorial::FirstMission));
    EXPECT_EQ(director.TutorialUi()->WrappedElement(), MissionOnMap(UiTutorial::FirstMission));
    EXPECT_TRUE(director.IsBlocked());

    // Takes pictures at three screen sizes and checks nothing itself; the checks after it run at
    // the last size, 1024x768.
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
        Ui.Resize(width, height);
        Ui.Step(5);
        Ui.Screenshot(fmt::format("tutorial-hub-mission-{}x{}", width, height));
    }

    // Published, so that the director hears of it. The step is over as soon as the call returns,
    // while the overlay moves to the next mission's marker only once the screen has settled.
    CollectReward(Player, UiTutorial::FirstMission, true);
    EXPECT_TRUE(director.Steps()[0]->IsCompleted());
    ASSERT_NE(director.CurrentStep(), nullptr);
    EXPECT_EQ(director.CurrentStep()->Name(), "StartMission3");
    Settle();
    EXPECT_EQ(director.TutorialUi()->WrappedElement(), MissionOnMap(UiTutorial::SecondMission));
    EXPECT_TRUE(director.TutorialUi()->IsArrowShown());
}

// The leading step here is the first one, far from the upgrade, yet an upgrade published on the
// bus ends the whole tutorial.
TEST_F(TutorialCityTest, TheFirstUpgradeEndsTheTutorialWhicheverStepLeads) {
    CompleteMission(Player, UiTutorial::FirstMission);
    StartTutorial();
    auto& director = Director();
    ASSERT_TRUE(director.IsBlocked());
    ASSERT_TRUE(director.IsSubscribed());
    // Cards and money enough for the upgrade to be accepted, which the refusal check confirms
    // before the command runs.
    Player.Give({{"Ivan", 10}, {"Money", 10000}});
    UpgradePlaycardCommand upgrade;
    upgrade.PlaycardItemId = Player.ItemId("Ivan");
    ASSERT_EQ(Player.Refusal(upgrade), "");
    RunAndPublish(Player, std::make_shared<UpgradePlaycardCommand>(upgrade));
    EXPECT_FALSE(director.IsSubscribed());
    EXPECT_FALSE(director.IsBlocked());
    // Nothing brings the overlay back.
    MessageBroker::Ui.Publish(UiTutorialInfoClosedEvent{});
    EXPECT_FALSE(director.IsBlocked());
}

// The level is set straight on the account, with no event, so the director does not look again
// until the closing of the info panel makes it do so. It then has no leading step and lifts the
// blocker.
TEST_F(TutorialCityTest, TheTutorialPastItsLastGangLevelLeavesTheHubFree) {
    CompleteMission(Player, UiTutorial::FirstMission);
    StartTutorial();
    auto& director = Director();
    ASSERT_TRUE(director.IsBlocked());
    Player.Player().GangLevel = 6;
    MessageBroker::Ui.Publish(UiTutorialInfoClosedEvent{});
    EXPECT_FALSE(director.IsBlocked());
    EXPECT_EQ(director.CurrentStep(), nullptr);
}

}  // namespace
}  // namespace scorvex::test
