// The end of a battle: the result, the score, experience and item screens, the campaign's story, the tournament's
// rating, the lost battle and its advice, and the way back to the hub.

#include <gmock/gmock.h>

#include "base/text.h"
#include "client/app/application.h"
#include "client/core/accounts/account_info.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/core/session/connection_service.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/battle/battle_end_animations.h"
#include "client/screens/battle/battle_lost_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/main_loading_state.h"
#include "client/screens/battle/reward_receipts.h"
#include "client/screens/battle/round_info_screen_canvas.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/item_owners.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/mission_events.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/hub_fixture.h"
#include "tests/support/data/game_data_fixture.h"

namespace scorvex {

/// Stands in for the battle's own screen, which ends the battle as it does: with the event in the shared parameter.
class UiTestBattleEndState final : public UiState, public IBattleUiState, public ISelfDrivenUiState {
public:
    // The two classes are the routes out of this state: one for a battle that ended, one for a
    // battle that was given up.
    explicit UiTestBattleEndState(UiStateMachine& machine)
        : UiState(machine, {}, Classes<UiBattleRewardState, UiBattleLostState>()) {}

    void End(Shared<BattleCompletedEvent> event) {
        // The event has to be in the parameter before the drive, because the reward state takes it
        // from there and is passed nothing directly.
        StateParameters().BattleCompletedEvent.SetSilently(std::move(event));
        DriveTo<UiBattleRewardState>();
    }
    void GiveUp() { DriveTo<UiBattleLostState>(); }
};

/// Holds item icons as a lose screen would.
class UiTestLoseIcons final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestLoseIcons, UiCanvas)

}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An item's id with its count. A plain aggregate, so that a reward can be written as a braced list
// such as {{"Score", 25}, {"Money", 300}}.
struct RewardEntry {
    const char* Id;
    std::int32_t Count;
};

class BattleResultTest : public HubFixture {
protected:
    BattleResultTest() {
        RegisterComponents(Components());
        const UiStateTable game = RegisterStates();
        for (const auto& entry : game.Entries()) States.Add(entry);
        States.Add<UiTestBattleEndState>();
    }

    void SetUp() override {
        StartClient();
        // Without a server the game is never initialised, and the analytics of a release build would log each report
        // of a battle's end as sent too early. Here they report as a test build's do, in every build.
        AnalyticsServices::Current().IsTestBuild = true;
        Core().UiService.AddUiHelper<AnalyticsHelper>();
        EnterHub();
        // The battle's screen is reached from the hub by screens that are not here.
        Machine().GetState<UiMainState>().PossibleRoutesSet.push_back("UiTestBattleEndState");
        Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
        Settle();
        // The city's instance lives across scenes, as the start-up's does.
        Core().GetNode().KeepAcrossScenes();
        // A failure here ends SetUp, and the test framework then skips the body of the test.
        ASSERT_TRUE(Machine().IsCurrentState<UiTestBattleEndState>());
        entered_ = MessageBroker::Ui.Receive<UiStateIsEnteredEvent>().Subscribe(
            [this](const UiStateIsEnteredEvent& event) { Entered.push_back(event.state->Name()); });
    }

    static Shared<BattleCompletedEvent> Event(MissionCompletionStatus status, std::vector<RewardEntry> reward,
                                              std::string mapId = "Mutiplayer_Map1") {
        // Turns and stars are fixed, since the tests vary the status, the reward and the map. The
        // reward object exists even when the list is empty; a test that wants none at all sets it
        // to null itself.
        auto event = std::make_shared<BattleCompletedEvent>();
        event->MapId = std::move(mapId);
        event->CompletionStatus = status;
        event->TurnNumber = 12;
        event->Stars = 3;
        event->Reward = std::make_shared<ItemsWithQuantity>();
        for (const auto& [id, count] : reward) event->Reward->Add(id, count);
        return event;
    }

    /// The battle ends with that event, and the end animation plays.
    void EndBattle(Shared<BattleCompletedEvent> event) {
        Machine().GetState<UiTestBattleEndState>().End(std::move(event));
        // Settling lets the result screen come up and its controls appear, so a press of Next or
        // Skip can follow at once.
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiBattleRewardState>()) << Current();
    }
    /// The next button of the screen now shown, and the frames that the decision waits.
    void Next() {
        // The press fails the test if no such button is shown, so loops that do not know the
        // number of screens look for it with TryFind first.
        Ui.Click("Next");
        Settle();
        Settle();
    }
    /// The screens entered since the battle ended, leaving out the last ones that return to the hub.
    std::vector<std::string> Screens() const {
        std::vector<std::string> screens;
        for (const auto& name : Entered) {
            // The hub's name is left out wherever it stands, so this list cannot prove that the
            // hub was reached. Tests check the current state for that.
            if (name != "UiMainState") screens.push_back(name);
        }
        return screens;
    }
    std::string Current() const { return Machine().CurrentState()->Name(); }
    void InLanguage(const std::string& language) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        // The helper changes the language, and the canvases that already exist are then told one
        // by one to renew their texts.
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    }
    void ShootEverySize(const std::string& name) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            Ui.Step(5);
            // A label cut off at one size is reported with the name and the width, and the other
            // sizes are still tried.
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << name << " " << width;
            Ui.Screenshot(fmt::format("{}-{}x{}", name, width, height));
        }
        // The later steps of a test expect the usual size, so it is put back after the last
        // picture.
        Ui.Resize(1920, 1080);
    }
    void ShootInBothLanguages(const std::string& name) {
        for (const auto& language : {"en-US", "ru-RU"}) {
            InLanguage(language);
            ShootEverySize(name + "-" + language);
        }
        // Ends in English whatever the language was before, because tests compare English texts
        // after taking pictures.
        InLanguage("en-US");
    }
    /// The squad's playcards, in their places.
    std::vector<strategy::PlaycardComponent*> Squad() {
        std::vector<strategy::PlaycardComponent*> squad;
        for (auto* entity : Player.World().Strategy().Items.ListPlaycards().ToVector()) {
            auto& playcard = entity->RequireComponent<strategy::PlaycardComponent>();
            // A number above zero marks a place in the squad; the playcards left out of it have
            // none.
            if (playcard.SquadOrdinalNumber > 0) squad.push_back(&playcard);
        }
        // Sorted by place, so index 0 is the first place. The tests on the advice depend on this
        // order to tell which of two equal fighters comes first.
        std::ranges::sort(squad, {}, &strategy::PlaycardComponent::SquadOrdinalNumber);
        return squad;
    }

    std::vector<std::string> Entered;

private:
    // Declared after Entered, so it is destroyed before the list that its callback writes to.
    Subscription entered_;
};

TEST_F(BattleResultTest, AWonMatchGoesThroughScoreExperienceAndItemsToTheHubWithItsRewards) {
    // The server's completion has brought the reward into the world by the time the battle's screen ends it.
    const auto money = Player.Helpers().Player.Money();
    const auto event = Event(MissionCompletionStatus::Victory,
                             {{"Score", 25}, {"Ivan", 2}, {"Ludmila", 1}, {"Money", 300}, {"WeaponParts", 15}});
    // Holds the money and the parts of the event's reward. The score and the fighters' experience
    // are shown from the event and are not needed in the world here.
    ItemsWithQuantity goods;
    goods.Add("Money", 300);
    goods.Add("WeaponParts", 15);
    Player.Give(goods);
    // A template of the battle's content, as its loading leaves them.
    const engine::Handle<engine::Node> battleTemplate =
        engine::Assets::Current().LoadTemplate("Battle/Shared/CircleUnderChar");
    ASSERT_TRUE(battleTemplate);
    EndBattle(event);
    auto* win = engine::Scene::Current().FindComponent<UiWinAnimation>();
    ASSERT_TRUE(win) << "the win plays over the battle";
    EXPECT_EQ(win->SkullEarned, 0) << "the stars collected so far, which start at none";

    Next();
    ASSERT_EQ(Current(), "UiBattleRewardStateScore");
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("+25"));
    ShootInBothLanguages("battle-result-score");
    Next();
    ASSERT_EQ(Current(), "UiBattleRewardStatePlaycardExperience");
    // Ivan and Ludmila are the two playcards in the reward. The score, the money and the parts do
    // not belong on this screen.
    EXPECT_EQ(Canvases().FindCanvas<UiPlaycardExperienceReceivedCanvas>()->ShownCount(), 2u);
    Next();
    ASSERT_EQ(Current(), "UiBattleRewardStateRewards");
    EXPECT_EQ(Canvases().FindCanvas<UiRewardReceivedCanvas>()->ShownCount(), 2u) << "the money and the parts";
    // The pictures are taken before the next press, since that press leads out of the battle.
    ShootInBothLanguages("battle-result-items");
    // The same event has gone along the whole chain.
    EXPECT_EQ(Machine().GetState<UiBattleRewardStateRewards>().BattleCompletedEvent(), event);

    Next();
    // Leaving passes through the loading state before the hub, which takes more frames than the
    // ones Next already waits.
    Settle();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
    EXPECT_FALSE(battleTemplate) << "the battle's templates go with it, and what only they held with them";
    EXPECT_THAT(Screens(),
                ElementsAre("UiBattleRewardState", "UiBattleRewardStateScore", "UiBattleRewardStatePlaycardExperience",
                            "UiBattleRewardStateRewards", "UiMainLoadingState"));
    EXPECT_FALSE(engine::Scene::Current().FindComponent<UiWinAnimation>(engine::Search::IncludeInactive))
        << "the city has replaced the battle";
    // The amount is the money from before plus 300. If the reward screens added the goods a second
    // time, it would be 600 more.
    EXPECT_EQ(Ui.Find("MoneyButton/Amount").GetComponent<engine::Label>()->Text, std::to_string(money + 300));
    EXPECT_FALSE(engine::Input::Current().MultiTouch);
}

TEST_F(BattleResultTest, ATutorialWinPlaysTheWinAnimationOfEveryBattle) {
    // Set before the battle ends, because the animation is chosen at that moment.
    Tutorial.IsTutorial = true;
    EndBattle(Event(MissionCompletionStatus::Victory, {{"Score", 25}}));
    EXPECT_TRUE(engine::Scene::Current().FindComponent<UiWinAnimation>());
    // Inactive objects are searched too, so a tutorial reward that was created but hidden would
    // also be found.
    EXPECT_FALSE(engine::Scene::Current().FindComponent<UiTutorialSkullReward>(engine::Search::IncludeInactive));
    Ui.Screenshot("battle-result-tutorial-win");
    // A hundred steps of a tenth make ten seconds without a press, and the animation's own end
    // leads on to the score.
    Engine.Step(100, 0.1f);
    Settle();
    EXPECT_EQ(Current(), "UiBattleRewardStateScore");
}

TEST_F(BattleResultTest, EachRewardCallsForItsOwnScreensAndTheEndForItsWayOut) {
    using enum MissionCompletionStatus;
    // A reward with the outcome of the battle, and the screens expected after the result screen,
    // in order.
    struct Case {
        const char* Name;
        MissionCompletionStatus Status;
        std::vector<RewardEntry> Reward;
        std::vector<std::string> Screens;
    };
    // The cases cover both decisions. The reward picks the screens: a score of 0 shows none, while
    // -10 does. The status picks the way out: a win or a draw goes to the loading, a defeat to the
    // advice.
    const Case cases[] = {
        {"a win of nothing", Victory, {}, {"UiMainLoadingState"}},
        {"a draw", Draw, {{"Money", 10}}, {"UiBattleRewardStateRewards", "UiMainLoadingState"}},
        {"a defeat of nothing", Defeat, {}, {"UiBattleLoseAdviceState"}},
        {"no change of score",
         Victory,
         {{"Score", 0}, {"Money", 5}},
         {"UiBattleRewardStateRewards", "UiMainLoadingState"}},
        {"a loss of score", Defeat, {{"Score", -10}}, {"UiBattleRewardStateScore", "UiBattleLoseAdviceState"}},
        {"score and items, no experience",
         Victory,
         {{"Score", 5}, {"Money", 5}},
         {"UiBattleRewardStateScore", "UiBattleRewardStateRewards", "UiMainLoadingState"}},
        {"only experience",
         Defeat,
         {{"Ivan", 1}},
         {"UiBattleRewardStatePlaycardExperience", "UiBattleLoseAdviceState"}},
    };
    Player.Player().GangLevel = 6;  // past the tutorial, where the advice is offered
    for (const auto& [name, status, reward, screens] : cases) {
        // Cleared twice: here to drop what the way back from the previous case left, and after
        // EndBattle to drop the result screen, which is common to all cases.
        Entered.clear();
        EndBattle(Event(status, reward));
        Entered.clear();
        // One press for each screen expected. For the draw, the first press leads to the items and
        // the second to the loading. The search for the button ends the loop early when a screen
        // has none, so a wrong path shows up in the comparison below and not as a failed click.
        for (std::size_t step = 0; step < screens.size() && Ui.TryFind("Next"); ++step) Next();
        EXPECT_EQ(Screens(), screens) << name;
        // Back for the next battle.
        if (Machine().IsCurrentState<UiBattleLoseAdviceState>()) Ui.Click("Close");
        Settle();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiMainState>()) << name << ": " << Current();
        Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
        Settle();
    }
    // A completion that carries no reward at all is a win of nothing.
    auto bare = Event(MissionCompletionStatus::Victory, {});
    // Differs from the first case, whose reward is an empty object. The result screen has to
    // accept a null one too.
    bare->Reward = nullptr;
    Entered.clear();
    EndBattle(bare);
    Entered.clear();
    Next();
    Settle();
    EXPECT_THAT(Screens(), ElementsAre("UiMainLoadingState"));
}

TEST_F(BattleResultTest, TheAnimationsEndLeadsOnAndTheSkipGoesHomeEvenAfterADefeat) {
    Player.Player().GangLevel = 6;
    // A loss whose animation plays out without a press.
    EndBattle(Event(MissionCompletionStatus::Defeat, {{"Score", -10}}));
    EXPECT_TRUE(engine::Scene::Current().FindComponent<UiLoseAnimation>());
    ShootInBothLanguages("battle-result-lose");
    // Steps alone, with no click, so it is the end of the animation that leads on.
    Ui.Step(80);
    Settle();
    EXPECT_EQ(Current(), "UiBattleRewardStateScore");
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("-10"));

    // Skip leaves out the advice, on the result's screen as on the score's.
    Ui.Click("Skip");
    Settle();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
    Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
    Settle();
    // Cleared so that the list starts with the result screen of the second battle.
    Entered.clear();
    EndBattle(Event(MissionCompletionStatus::Defeat, {{"Score", -10}, {"Money", 5}}));
    Ui.Click("Skip");
    Settle();
    Settle();
    // Score, items and advice were all due for this defeat, and pressing Skip on the result screen
    // passes over the three of them.
    EXPECT_THAT(Screens(), ElementsAre("UiBattleRewardState", "UiMainLoadingState"));
}

TEST_F(BattleResultTest, TheLoadingNoticeOfTheNextScreenStandsClearOfTheDefeatsNextButton) {
    Player.Player().GangLevel = 6;
    EndBattle(Event(MissionCompletionStatus::Defeat, {{"Score", -10}}));
    // The button is looked up before the notice is shown, and its area is measured anew at each
    // size.
    engine::Node& next = Ui.Find("UiSkipCanvas/Next");
    // The notice shows while the next screen's canvases load, with the defeat still under it.
    auto* found = Canvases().FindCanvas<UiLoadingTextCanvas>();
    UiLoadingTextCanvas& loading = found ? *found : Canvases().CreateCanvas<UiLoadingTextCanvas>();
    loading.Show();
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        Ui.Resize(width, height);
        Ui.Step(2);
        const engine::Rect notice = engine::Box::Of(Ui.Find("UiLoadingTextCanvas/Plate")).ScreenArea();
        // The areas are compared on the screen after the layout has had two steps to follow the
        // new size, since either one may move.
        EXPECT_FALSE(notice.Overlaps(engine::Box::Of(next).ScreenArea())) << width;
        Ui.Screenshot(fmt::format("battle-result-loading-{}x{}", width, height));
    }
    Ui.Resize(1920, 1080);
    loading.Hide();
}

TEST_F(BattleResultTest, TheLoadingNoticeSpeaksTheLanguageChosenAfterItWasMade) {
    auto* found = Canvases().FindCanvas<UiLoadingTextCanvas>();
    UiLoadingTextCanvas& loading = found ? *found : Canvases().CreateCanvas<UiLoadingTextCanvas>();
    // Shows the notice, reads its text and hides it again, so each reading belongs to a fresh
    // showing.
    const auto shown = [&] {
        loading.Show();
        Ui.Step();
        std::string text = Ui.Find("UiLoadingTextCanvas/Plate/Text").GetComponent<engine::Label>()->Text;
        loading.Hide();
        return text;
    };
    const std::string english = shown();
    EXPECT_FALSE(english.empty());
    // The notice was made in English; the player then picks Russian in the settings, as a new player does.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    const std::string russian = shown();
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    EXPECT_NE(russian, english) << "the notice after a change to Russian";
    EXPECT_EQ(shown(), english) << "the notice after a change back to English";
}

TEST_F(BattleResultTest, AWonMissionTellsItsStoryOnceAndALostOneGoesToTheAdvice) {
    Player.Player().GangLevel = 6;
    // The mission lies in the loaded game data and is edited in place, so the state machine sees
    // the change made further down.
    auto& mission = const_cast<CampaignMission&>(*Player.Data->FindCampaignMission("Mission01_3"));
    ASSERT_TRUE(mission.FinishDialogue);
    // A dialogue only: it follows the item screen, without the skip controls, then the city.
    EndBattle(Event(MissionCompletionStatus::Victory, {{"Money", 50}}, "Mission01_3"));
    Next();
    ASSERT_EQ(Current(), "UiBattleRewardStateRewards");
    Next();
    auto* dialogue = Canvases().FindCanvas<UiCharacterDialogue>();
    ASSERT_TRUE(dialogue && dialogue->IsShown()) << "the finish dialogue is showing";
    // The skip controls are shared by the result screens and have to be put away while the
    // dialogue has its own.
    EXPECT_FALSE(Canvases().FindCanvas<UiSkipCanvas>()->IsShown());
    EXPECT_TRUE(Machine().GetState<UiBattleRewardStateRewards>().DialogWatched());
    ShootInBothLanguages("battle-result-finish-dialogue");
    dialogue->SkipDialogue();
    Settle();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();

    // With a video as well, only the video: the comics then lead to the city.
    mission.FinishVideoComicsName = "Chapter1";
    Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
    Settle();
    // There is no reward this time, so the first press goes straight from the result to the
    // comics.
    EndBattle(Event(MissionCompletionStatus::Victory, {}, "Mission01_3"));
    Next();
    EXPECT_EQ(Current(), "UiComicsState");
    EXPECT_EQ(Machine().Parameters.ComicsName.Value(), "Chapter1");
    // Taken back so that the game data is as it was loaded. The dialogue remains, so the defeat
    // below has a story that it could wrongly show.
    mission.FinishVideoComicsName.reset();
    Machine().GetState<UiComicsState>().MoveToMain();
    Settle();
    Settle();

    // A lost mission shows no story: the advice.
    Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
    Settle();
    Entered.clear();
    EndBattle(Event(MissionCompletionStatus::Defeat, {}, "Mission01_3"));
    Next();
    EXPECT_THAT(Screens(), ElementsAre("UiBattleRewardState", "UiBattleLoseAdviceState"));
}

TEST_F(BattleResultTest, AMovedTournamentPositionShowsTheRatingInsteadOfTheAdvice) {
    Player.Player().GangLevel = 6;
    Core().ConnectionService.AccountInfo = std::make_shared<AccountInfo>();
    // The same id as in the participant's row below, by which the player's own place can be found
    // in the answer.
    Core().ConnectionService.AccountInfo->Id = "me";
    auto& tournaments = Core().UiService.UiHelper<TournamentHelper>();
    // Without a server the request for the rating cannot go out: the battle ends before the cup, which is answered
    // at once, and the server's answer comes while the result plays.
    Core().ConnectionService.ServerTime = DateTime::Parse("2025-06-01T12:00:00");
    EndBattle(Event(MissionCompletionStatus::Defeat, {}));
    EXPECT_TRUE(tournaments.RatingIsActual());
    // Moved after the battle has ended, so the answer below arrives while an event is active.
    Core().ConnectionService.ServerTime = DateTime::Parse("2026-01-15T12:00:00");  // in the Frost Cup
    ASSERT_TRUE(tournaments.EventIsActive());

    api::TournamentRatingResponse response;
    response.Participants = std::make_shared<std::vector<api::TournamentRatingInfo>>();
    api::TournamentRatingInfo row;
    row.Profile = std::make_shared<api::BriefProfileInfo>();
    row.Profile->Id = "me";
    row.Profile->Name = "me";
    row.Rank = 3;
    response.Participants->push_back(row);
    // The answer is handed over as a received message would be, while the result screen is still
    // up, because the next press decides between the rating and the advice.
    tournaments.OnRatingReceived(&response);
    Next();
    ASSERT_TRUE(Machine().IsCurrentState<UiTournamentRatingState>()) << Current();
    Ui.Click("Close");
    Settle();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << "no advice after the rating: " << Current();
}

TEST_F(BattleResultTest, TheAdviceRemembersItsScreenForTheCityAndATutorialGangSkipsIt) {
    // At gang level 5 the tutorial goes on: no advice.
    Player.Player().GangLevel = 5;
    EndBattle(Event(MissionCompletionStatus::Defeat, {}));
    Next();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
    // The advice state is entered and leaves again by itself: one press on the result screen was
    // enough to reach the hub.
    EXPECT_THAT(Screens(), ElementsAre("UiBattleRewardState", "UiBattleLoseAdviceState", "UiMainLoadingState"));

    Player.Player().GangLevel = 6;
    const auto squad = Squad();
    ASSERT_GE(squad.size(), 3u);
    // Everyone is set to 9 and three of them lower, to 7, 3 and 3. The second and third tie for
    // the lowest, which tests that the earlier place wins.
    for (auto* playcard : squad) playcard->Level = 9;
    for (const auto& [playcard, level] : {std::pair{squad[0], 7}, {squad[1], 3}, {squad[2], 3}}) {
        playcard->Level = level;
    }
    auto& markers = Core().UiService.UiHelper<UiMarkerHelper>();
    // A button of the advice and the state it should open once the hub is back; an empty name
    // stands for staying in the hub.
    struct Case {
        const char* Button;
        const char* Opens;
    };
    for (const auto& [button, opens] : {Case{"Cards/Gun", "UiGangState"}, Case{"Cards/Car", "UiCasinoWheelState"},
                                        Case{"Cards/Hero", "UiPlaycardManagementState"}, Case{"Close", ""}}) {
        // The markers belong to a helper that lives through the whole loop, so a choice left by
        // the previous case would hide a missing one here.
        markers.stateToOpenAfterBattleLost = {};
        markers.playCardTemplate = nullptr;
        Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
        Settle();
        EndBattle(Event(MissionCompletionStatus::Defeat, {}));
        Next();
        ASSERT_TRUE(Machine().IsCurrentState<UiBattleLoseAdviceState>()) << Current();
        if (std::string_view(button) == "Close") ShootInBothLanguages("battle-lose-advice");
        Ui.Click(button);
        // The loading takes the state in hand before the hub's first look at it.
        EXPECT_EQ(markers.stateToOpenAfterBattleLost ? markers.stateToOpenAfterBattleLost->Name() : "", opens);
        if (std::string_view(button) == "Cards/Hero") {
            ASSERT_TRUE(markers.playCardTemplate);
            EXPECT_EQ(markers.playCardTemplate->Id, squad[1]->TemplateId) << "the first of the lowest";
        }
        Settle();
        Settle();
        // Once the city is back, the hub opens the screen that the advice chose.
        EXPECT_EQ(Current(), *opens ? opens : "UiMainState") << button;
        // The hub has used the marker up, so a later return will not open the same screen again.
        EXPECT_FALSE(markers.stateToOpenAfterBattleLost);
        // Three of the four cases end on the screen they opened. Going back gives the next case
        // the hub to start from.
        if (!Machine().IsCurrentState<UiMainState>()) {
            Machine().MoveBack();
            Settle();
        }
        ASSERT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
    }
}

TEST_F(BattleResultTest, TheHeroAdviceFailsNamingAFighterThatTheGameDataLacks) {
    Player.Player().GangLevel = 6;
    const auto squad = Squad();
    ASSERT_FALSE(squad.empty());
    // The first fighter is the only one below 9, so the advice is bound to choose the one whose
    // template cannot be found.
    for (auto* playcard : squad) playcard->Level = 9;
    squad[0]->Level = 1;
    squad[0]->TemplateId = "NoSuchFighter";
    auto& markers = Core().UiService.UiHelper<UiMarkerHelper>();
    markers.stateToOpenAfterBattleLost = {};
    markers.playCardTemplate = nullptr;
    EndBattle(Event(MissionCompletionStatus::Defeat, {}));
    Next();
    ASSERT_TRUE(Machine().IsCurrentState<UiBattleLoseAdviceState>()) << Current();
    Ui.Click("Cards/Hero");
    Settle();
    // The error has to name the missing id, or nobody could tell from the log which fighter is at
    // fault.
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("NoSuchFighter")));
    // Nothing half chosen is left for the city.
    EXPECT_FALSE(markers.stateToOpenAfterBattleLost);
    EXPECT_FALSE(markers.playCardTemplate);
    // The failed press leaves the player on the advice, where another button can still be chosen.
    EXPECT_TRUE(Machine().IsCurrentState<UiBattleLoseAdviceState>()) << Current();
}

TEST_F(BattleResultTest, AGivenUpBattleSaysSoAndReturnsHoweverTheNoticeCloses) {
    // The notice's own button, and the back key, which cancels it.
    for (const auto& [language, close] : {std::pair{"en-US", "OkButton"}, {"ru-RU", ""}}) {
        InLanguage(language);
        // Added to the core's node, which is kept across scenes. A change of scene would not take
        // it away, so the last check proves that leaving the battle removes it.
        const engine::OptionalHandle<TacticalGameInstance> battle =
            Core().GetNode().AddComponent<TacticalGameInstance>();
        Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
        Settle();
        Machine().GetState<UiTestBattleEndState>().GiveUp();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiBattleLostState>());
        const auto texts = Player.Data->LocalizationStrings();
        EXPECT_THAT(Ui.VisibleTexts(), testing::IsSupersetOf({texts.BattleWasAbandoned(), texts.PoorConnectionOrStars(),
                                                              texts.BackToMainButton()}));
        ShootEverySize(std::string("battle-abandoned-") + language);
        // Tests the first character: it is the terminating zero for the empty name, which selects
        // the back key.
        if (*close) {
            Ui.Click(close);
        } else {
            Machine().MoveBack();
        }
        Settle();
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
        EXPECT_FALSE(battle) << "the battle's game instance has gone with it";
    }
    InLanguage("en-US");
}

TEST_F(BattleResultTest, TheTitleOfTheEndIsDrawnForItsLanguage) {
    // German stands for a language without a title of its own, which gets the English one.
    for (const auto& [language, russian] : {std::pair{"ru-RU", true}, {"en-US", false}, {"de-DE", false}}) {
        // Set before the move, so that screens made on the way already use the language.
        // InLanguage below then renews the canvases that exist by that time.
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        Machine().MoveTo(Machine().GetState<UiTestBattleEndState>());
        Settle();
        InLanguage(language);
        // End is called directly, because EndBattle would settle and the title's moment would be
        // past before the picture is taken.
        Machine().GetState<UiTestBattleEndState>().End(Event(MissionCompletionStatus::Victory, {}));
        Ui.Step(8);  // the title is in, and stays until the row of skulls is
        if (std::string_view(language) != "de-DE") Ui.Screenshot(std::string("battle-result-win-") + language);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiBattleRewardState>());
        const auto& animation = Machine().GetState<UiBattleRewardState>().EndAnimation().AnimationObject;
        ASSERT_TRUE(animation);
        // Both titles are checked, so that neither a missing one nor two at once can pass. The
        // objects' own flags are read, whatever the state of their parents.
        EXPECT_EQ(animation->FindChild("Stage/Title/Ru")->IsActiveSelf(), russian) << language;
        EXPECT_EQ(animation->FindChild("Stage/Title/En")->IsActiveSelf(), !russian) << language;
        Ui.Click("Skip");
        Settle();
        Settle();
    }
    InLanguage("en-US");
}

TEST_F(BattleResultTest, ThePlayerMayNotGoOnWhileTheVideoForMorePlays) {
    EndBattle(Event(MissionCompletionStatus::Victory, {{"Money", 5}}));
    Next();
    ASSERT_EQ(Current(), "UiBattleRewardStateRewards");
    auto& rewards = Machine().GetState<UiBattleRewardStateRewards>();
    // With the lock on, neither the next button nor the skip may leave the screen, and both are
    // tried before the state is checked.
    rewards.ChangeLockState(true);
    Next();
    Ui.Click("Skip");
    Settle();
    EXPECT_EQ(Current(), "UiBattleRewardStateRewards");
    // The same button works again after the unlocking, so the lock and not some other state held
    // the player back.
    rewards.ChangeLockState(false);
    Next();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << Current();
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// For widgets that need neither the hub nor a battle: the components are registered, and each test
// calls Start itself.
class BattleResultPiecesTest : public UiFixture {
protected:
    BattleResultPiecesTest() { RegisterComponents(Components()); }
};

TEST_F(BattleResultPiecesTest, TheRoundInfoShowsItsRoundAndBonusesForTwoSeconds) {
    Start();
    auto& info = Canvases().CreateCanvas<UiBattleRoundInfoScreenCanvas>();
    info.Show();
    using Bonuses = std::vector<std::optional<std::string>>;
    // The bonuses may be missing as a whole or one by one, hence an optional list of optional
    // texts.
    struct Case {
        std::int32_t Round;
        std::optional<Bonuses> Bonuses;
        const char* Shown;
    };
    // Each bonus shown takes a line with its own line break. The other three cases are a missing
    // list, a list of two missing texts and an empty list, and all of them give an empty text.
    for (const auto& [round, bonuses, shown] :
         {Case{3, Bonuses{"Overwatch for all", "Double damage"}, "Overwatch for all\nDouble damage\n"},
          Case{1, std::nullopt, ""}, Case{2, Bonuses{std::nullopt, std::nullopt}, ""}, Case{4, Bonuses{}, ""}}) {
        // The panel hides itself at the end of each round, so it has to be shown again before its
        // data is set.
        info.Show();
        info.SetData(round, bonuses);
        EXPECT_EQ(info.RoundText(), fmt::format("Round {}", round));
        EXPECT_EQ(info.BonusesText(), shown) << round;
        if (round == 3) Ui.Screenshot("battle-round-info");
        // 19 steps of a tenth make 1.9 seconds, just short of the limit; two more make 2.1, just
        // past it. This leaves room for rounding in the sum.
        Engine.Step(19, 0.1f);
        EXPECT_TRUE(info.IsShown()) << "not before two seconds";
        Engine.Step(2, 0.1f);
        EXPECT_FALSE(info.IsShown()) << round;
        // The texts are emptied on hiding, so the next round cannot show the bonuses of the last
        // one.
        EXPECT_EQ(info.RoundText(), "");
        EXPECT_EQ(info.BonusesText(), "");
    }
}

TEST_F(BattleResultPiecesTest, ALoadingAdviceIsOneOfTheTipsWithoutItsBlanks) {
    Start();
    // The tips carry spaces, a tab and a line break at their ends, to show that these are cut off
    // while the blanks between words stay.
    const auto data = LoadGameData(R"(
        AdviceString:
          - {Id: Cover, Text: "  Cover halves the damage.\n"}
          - {Id: Barrels, Text: "\tA barrel is cover until it is not.  "}
    )");
    auto& node = engine::Node::Create("Advice");
    node.AddComponent<engine::Label>();
    auto& advice = node.AddComponent<UiLoadingTextAdvice>();
    advice.SetGameData(nullptr);
    EXPECT_EQ(advice.Text(), "") << "nothing without game data";
    std::set<std::string> seen;
    // The tip changes from draw to draw, so one call proves little. Forty draws are enough to
    // expect both of the two tips.
    for (int draw = 0; draw < 40; ++draw) {
        advice.SetGameData(data.get());
        seen.insert(advice.Text());
    }
    // A set is sorted, so the expected order is alphabetical and does not depend on which tip was
    // drawn first.
    EXPECT_THAT(seen, ElementsAre("A barrel is cover until it is not.", "Cover halves the damage."));
    node.Destroy();
}

TEST_F(BattleResultPiecesTest, TheScoreOnALoseScreenHasItsOwnPicture) {
    Start();
    // The layout has to be added before the canvas is created from it. It holds three icons: one
    // enabled, one enabled with the big size, and one left as it comes, without isEnabled.
    AddCanvas<UiTestLoseIcons>(R"(
include: Widgets/Screen
UiTestLoseIcons:
/Score:
  UiItemDataOwner:
  Image:
  UiItemIconForLoseScreenComponent: {isEnabled: true}
/Money:
  UiItemDataOwner:
  Image:
  UiItemIconForLoseScreenComponent: {isEnabled: true, iconSize: Big}
/Off:
  UiItemDataOwner:
  Image:
  UiItemIconForLoseScreenComponent:
)");
    auto& canvas = Canvases().CreateCanvas<UiTestLoseIcons>();
    canvas.Show();
    const auto& data = *Player.Data;
    // The third icon gets the score too, the item that has a picture of its own here, so its blank
    // result comes from being disabled and not from the item.
    for (const auto& [path, item] : {std::pair{"Score", "Score"}, {"Money", "Money"}, {"Off", "Score"}}) {
        Ui.Find(path).GetComponent<UiItemDataOwner>()->SetItemTemplate(data.FindItemTemplate(item));
    }
    Settle();
    const auto pictureOf = [&](const char* path) {
        const auto& picture = Ui.Find(path).GetComponent<engine::Image>()->Picture;
        // A missing picture becomes an empty text instead of a null access, and lower case keeps
        // the checks free of the spelling in the asset's name.
        return picture ? ToLower(picture->Name) : std::string();
    };
    EXPECT_THAT(pictureOf("Score"), testing::HasSubstr("score_lose_small"));
    // The money has no special picture for a defeat, so the usual one is kept.
    EXPECT_THAT(pictureOf("Money"), testing::Not(testing::HasSubstr("lose")));
    EXPECT_EQ(pictureOf("Off"), "") << "a disabled icon draws nothing";
}

}  // namespace
}  // namespace scorvex::test
