#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/core/accounts/account_info.h"
#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/screens/battle/battle_prepare_screen_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/animation/controller.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/text/markup.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/bots.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/mission_events.h"
#include "shared/events/playcard_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/client/ui/battle_screens_fixture.h"
#include "tests/support/base/recording_log.h"

namespace scorvex {

/// Stands in for the hub, from where the battle's screens are reached.
class UiTestCityState final : public UiState {
public:
    explicit UiTestCityState(UiStateMachine& machine)
        : UiState(machine, {},
                  Classes<UiTestCityState, UiBattlePrepareState, UiWaitBattleState, UiBattleLoadingState>()) {}
};

/// Stands in for the battle's screen, with one of its canvases.
class UiTestBattleScreenState final : public UiState {
public:
    explicit UiTestBattleScreenState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBattlePlaycardInfoCanvas>(), Classes<UiTestCityState>()) {}
};

/// Stands in for the screens after the loading: the battle and the lost battle.
class UiTestAfterLoadingState final : public UiState {
public:
    explicit UiTestAfterLoadingState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiTestCityState>()) {}
};

}  // namespace scorvex

namespace scorvex::test {
namespace {

using api::MatchmakingStatus;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

template <class T>
UiStateTable::Entry StandIn(std::string name) {
    return {std::move(name),
            [](UiStateMachine& machine) -> std::unique_ptr<UiState> { return std::make_unique<T>(machine); }};
}

api::SquadInfo Fighter(std::string playcard, std::int32_t level = 1) {
    return {.PlaycardTemplateId = std::move(playcard), .SkinTemplateId = "", .Level = level};
}

api::OpponentInfo Opponent(std::string accountId, std::string name, std::vector<api::SquadInfo> squad,
                           std::string car = "Van") {
    api::OpponentInfo opponent;
    opponent.AccountId = std::move(accountId);
    opponent.Name = std::move(name);
    opponent.SquadInfo = std::move(squad);
    opponent.CarTemplateId = std::move(car);
    return opponent;
}

class BattleFlowTest : public BattleScreensFixture {
protected:
    BattleFlowTest() {
        // The whole game's, for the battle's scene that the loading makes.
        RegisterComponents(Components());
        // The city stands in for the fixture's first state, where the machine starts, and for the hub.
        States.Add(StandIn<UiTestCityState>("UiTestBattleHomeState"));
        States.Add(StandIn<UiTestCityState>("UiMainState"));
        RegisterBattleLoadingStates(States);
        States.Add(StandIn<UiTestBattleScreenState>("UiBattleState"));
        States.Add(StandIn<UiTestAfterLoadingState>("UiBattleLostState"));
    }

    /// Starts the client signed in as an account of its own.
    void Begin() {
        Start();
        auto account = std::make_shared<AccountInfo>();
        account->Id = "me";
        Core().ConnectionService.AccountInfo = account;
    }
    /// From the city, where the machine starts.
    void Open(std::string_view state) {
        Core().ItemsCache->FillData();
        Machine().MoveTo(Machine().GetState(state));
        Settle();
    }
    void Home() {
        Machine().MoveTo(Machine().GetState("UiMainState"));
        Settle();
    }
    bool IsCurrent(std::string_view state) const { return Machine().CurrentState() == &Machine().GetState(state); }
    const SquadData& Squad() const { return *Machine().Parameters.SquadData.Value(); }
    std::vector<std::string> SquadNames() const {
        std::vector<std::string> names;
        for (const auto& slot : Squad().Squad) names.push_back(slot ? slot->PlaycardTemplate->Id : "-");
        return names;
    }
    UiBattlePrepareState& Prepare() const { return Machine().GetState<UiBattlePrepareState>(); }
    UiBattleMatchmakingState& Search() const { return Machine().GetState<UiBattleMatchmakingState>(); }
    UiBattlePrepareScreenCanvas& Sides() const { return *Canvases().FindCanvas<UiBattlePrepareScreenCanvas>(); }
    std::vector<std::string> Shown(bool mine) const {
        std::vector<std::string> shown;
        for (std::size_t place = 0; place < UiBattlePrepareScreenCanvas::SideSize; ++place) {
            if (!Sides().IsShown(mine, place)) continue;
            shown.push_back((mine ? Sides().PlayerCards() : Sides().OpponentCards())[place]->GetTemplateId());
        }
        return shown;
    }
    /// The world holds the battle while it loads, as the server's does.
    void Load(api::BattleInitializationEvent event) {
        if (!Player.Helpers().Battle.Find()) {
            EntityWorldUtils::CreateBattle(Player.World().World, OrEmpty(event.MissionTemplateId), "room", {}, 0, {},
                                           0);
        }
        Machine().MoveToUiBattleLoadingState(std::make_shared<api::BattleInitializationEvent>(std::move(event)));
        Settle();
    }
    void Counters(std::int32_t victories, std::int32_t defeats) {
        auto& tracker = Player.Helpers().Player.EventsTracker();
        tracker.ChangeCounterValue("VictoryTracker", victories);
        tracker.ChangeCounterValue("DefeatTracker", defeats);
    }
    std::vector<std::string> TemplatesOfSquad() const { return UiPlaycardsHelper::GetSquadPlaycardIds(Player.World()); }
    /// The cards' shimmer, drawn into a texture that changes in most frames, shows on a window that draws only what
    /// changes as it would drawn whole, and once the screen has come in, redraws only a small part of it a frame.
    void ExpectDrawnByChangesAsWhole(const std::string& screen) {
        Ui.Resize(1280, 720);
        Ui.Step(90);
        const UiDriver::ChangesDrawn drawn = Ui.DrawByChanges(240);
        EXPECT_GT(drawn.Shown, 60) << screen;
        EXPECT_GE(drawn.Compared, 10) << screen;
        EXPECT_LE(drawn.MostApart, 1280 * 720 / 10000) << screen;
        EXPECT_LE(drawn.Whole, 2) << screen;
        // About a twentieth of the screen a frame; the cards drawn over whole in each would be a tenth or more.
        EXPECT_LT(drawn.Drawn / std::max(drawn.Shown - drawn.Whole, 1), 1280 * 720 / 12) << screen;
    }
};

TEST_F(BattleFlowTest, ThePreparationFollowsTheSquadAndNeverShowsAFighterWhoLeftIt) {
    Begin();
    Open("UiBattlePrepareState");
    ASSERT_TRUE(IsCurrent("UiBattlePrepareState"));
    const auto full = SquadNames();
    ASSERT_EQ(std::ranges::count(full, "-"), 0) << testing::PrintToString(full);
    ASSERT_TRUE(Squad().CarTemplate);

    // The fourth leaves the squad: its place empties rather than keeping the last record's fighter.
    Player.Playcard(full[3]).SquadOrdinalNumber = 0;
    Prepare().UpdateUi();
    EXPECT_THAT(SquadNames(), ElementsAre(full[0], full[1], full[2], "-"));

    // Only a place of the squad takes a fighter that joins it; any other number is ignored.
    const std::int32_t itemId = Player.Playcard(full[3]).Id;
    for (const std::int32_t ordinal : {0, -1, 5, 1000}) {
        MessageBroker::Strategy.Publish(
            PlaycardAddedToSquadEvent{.PlaycardItemId = itemId, .SquadOrdinalNumber = ordinal});
        EXPECT_THAT(SquadNames(), ElementsAre(full[0], full[1], full[2], "-")) << ordinal;
    }
    MessageBroker::Strategy.Publish(PlaycardAddedToSquadEvent{.PlaycardItemId = itemId, .SquadOrdinalNumber = 4});
    EXPECT_THAT(SquadNames(), ElementsAre(full[0], full[1], full[2], full[3]));
    ExpectDrawnByChangesAsWhole("the squad before a battle");
    // As in the game's window, the still layers under the cards' shimmer are copied into each changed box from a
    // texture of their own: the frames look as those drawn whole, and as those that draw every layer into the screen
    // but for rounding where an edge falls the other way in the texture, which holds them turned over: a step of a
    // channel, two at a few pixels where blended layers meet there.
    auto& window = Dereference(engine::Engine::Current().FindService<engine::Window>());
    window.KeepStillCanvases(true);
    ExpectDrawnByChangesAsWhole("the squad before a battle, its still layers kept apart");
    const std::span<const engine::Batch> batches = window.LastFrame().Batches();
    ASSERT_FALSE(batches.empty());
    EXPECT_TRUE(batches.front().Held && batches.front().Held->Usage == engine::Texture::Use::Target &&
                !batches.front().Look.Blended);
    const auto apart = test::UiDriver::CompareKeptApart();
    EXPECT_LE(apart.Most, 2);
    EXPECT_LT(apart.Rounded, 1280 * 720 / 10000);

    // While the server shuts down, the battle button only says no.
    Core().MatchmakerService.IsServerInShutdownState = true;
    Prepare().OnBattleButtonClicked();
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattlePrepareState"));
    Core().MatchmakerService.IsServerInShutdownState = false;
    Prepare().OnBattleButtonClicked();
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattleMatchmakingState"));
}

TEST(BattleMatchmaking, ForcedBotBattlesTakeOnlyNumbersFrom0To31) {
    RecordingLog log;
    const auto flags = [&log](std::string_view text) {
        std::vector<std::size_t> set;
        const auto read = UiBattleMatchmakingState::ReadForcedBotBattles(text, log);
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (read.test(i)) set.push_back(i);
        }
        return set;
    };
    EXPECT_THAT(flags(""), IsEmpty());
    EXPECT_THAT(flags("1, 2, 3"), ElementsAre(1, 2, 3));
    EXPECT_THAT(flags("3 1,,2  3"), ElementsAre(1, 2, 3));
    EXPECT_THAT(log.Messages(LogSeverity::Warn), IsEmpty());
    EXPECT_THAT(flags("0, 31, 32, -1, 4x, two, 99999999999"), ElementsAre(0, 31));
    EXPECT_EQ(log.Messages(LogSeverity::Warn).size(), 5u);
}

TEST_F(BattleFlowTest, TheSearchShowsForcedBattlesWithoutASearchAndStartsEachVisitAfresh) {
    Begin();
    // The shipped data forces the first three battles.
    struct Case {
        std::int32_t victories, defeats;
        bool isForced;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{1, 1, true}, Case{1, 0, true}, Case{2, 1, false}, Case{40, 0, false}}) {
        Counters(c.victories, c.defeats);
        EXPECT_EQ(Search().IsForcedBot(), c.isForced) << c.victories << "+" << c.defeats;
    }
    const auto texts = Player.Data->LocalizationStrings();
    Counters(5, 0);
    Open("UiBattlePrepareState");
    Prepare().OnBattleButtonClicked();
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattleMatchmakingState"));
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.BattlePrepareSearchMessage()));

    // A match being accepted locks the screen: the button only says no, and no move leaves but to the loading.
    Search().OnStatus({.Status = MatchmakingStatus::AcceptingMatch});
    EXPECT_TRUE(Search().IsLocked());
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.BattlePrepareacceptingMessage()));
    Search().OnBattleButtonClicked();
    Search().MoveToUiBattlePrepareState();
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattleMatchmakingState"));

    // The player's room falls out of step, as its own channel tells: the search is given up.
    MessageBroker::Ui.Publish(UiPlayRoomSyncStateChangedEvent{.SyncState = SyncState::Error});
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattlePrepareState"));
    EXPECT_EQ(Search().CurrentStatus(), MatchmakingStatus::None);

    // What the last visit saw does not lock the next one.
    Prepare().OnBattleButtonClicked();
    Search().OnStatus({.Status = MatchmakingStatus::PreGame});  // arrives after the move, before the visit starts
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattleMatchmakingState"));
    EXPECT_EQ(Search().CurrentStatus(), MatchmakingStatus::None);
    EXPECT_FALSE(Search().IsLocked());
    Search().OnBattleButtonClicked();
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattlePrepareState"));
}

TEST_F(BattleFlowTest, AFailedSearchIsRetriedEverySecondOnlyWhileTheScreenIsShown) {
    Begin();
    Counters(5, 0);
    Open("UiBattlePrepareState");
    Core().MatchmakerService.IsServerInShutdownState = true;
    Machine().MoveToUiBattleMatchmakingState();
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattleMatchmakingState"));
    Pass(3);
    const auto failures = TakeErrors();
    EXPECT_GE(failures.size(), 3u);
    EXPECT_THAT(failures, Contains(testing::HasSubstr("FindGame promise failed with error")));

    Search().OnBattleButtonClicked();
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattlePrepareState"));
    TakeErrors();
    Pass(5);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(BattleFlowTest, ALocationIsAPlainNameAndNeverAPath) {
    EXPECT_EQ(UiBattleLoadingState::ScenePathOf("Quay"), "Battle/Maps/Quay");
    for (const std::string bad : {"", "..", "../UI/Prefabs/UiCheats", "Maps/Quay", "/etc/passwd", "C:Quay", "a\\b"}) {
        EXPECT_THROW(UiBattleLoadingState::ScenePathOf(bad), InvalidOperationException) << bad;
    }
}

TEST_F(BattleFlowTest, TheVsScreenShowsBothSidesOfATwoPlayerBattleWithThePlayerOnTheLeft) {
    Begin();
    Core().ItemsCache->FillData();
    const std::string me = Core().AccountId();
    const auto own = TemplatesOfSquad();
    std::vector<api::SquadInfo> mine;
    for (const auto& id : own) mine.push_back(Fighter(id, 2));
    // A rival with more fighters than a side has places: the first four count, and one of them is unknown.
    auto many = Opponent(
        "rival", "Night <b>Owls</b>",
        {Fighter("Thug"), Fighter("Nobody"), Fighter("Dozozura"), Fighter("Vizuv"), Fighter("Thug"), Fighter("Vizuv")},
        "Pickup");
    api::BattleInitializationEvent event{.MissionTemplateId = "MutiplayerQuay"};
    event.Opponents = std::vector{many, Opponent(me, "Me", mine)};
    // As a found match comes: from the search, when the battle's room announces it.
    Open("UiBattlePrepareState");
    Prepare().OnBattleButtonClicked();
    Settle();
    EntityWorldUtils::CreateBattle(Player.World().World, "MutiplayerQuay", "room", {}, 0, {}, 0);
    MessageBroker::Tactical.Publish(event);
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattleLoadingState"));
    ASSERT_TRUE(Canvases().FindCanvas<UiBattlePrepareScreenCanvas>()) << testing::PrintToString(TakeErrors());
    // The battle's own screen is made while the sides face each other, not once the battle is ready.
    EXPECT_TRUE(Machine().GetState("UiBattleState").IsCanvasesLoaded());
    EXPECT_EQ(Sides().CurrentBattleMode(), UiBattlePrepareScreenCanvas::BattleMode::MultiPlayer);
    EXPECT_EQ(Sides().LeftName(), "Me");
    EXPECT_EQ(Sides().RightName(), engine::EscapeMarkup("Night <b>Owls</b>"));
    EXPECT_THAT(Shown(true), testing::ElementsAreArray(own));
    EXPECT_THAT(Shown(false), ElementsAre("Thug", "Dozozura", "Vizuv"));
    EXPECT_EQ(Sides().OpponentCar()->GetTemplate()->Id, "Pickup");
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        ShootEverySize(std::string("battle-vs-") + language);
    }
    InLanguage("en-US");
    ExpectDrawnByChangesAsWhole("the sides facing each other");

    // The next rival has two fighters: the places of the earlier four show nobody.
    Machine().GetState<UiBattleLoadingState>().MoveToLostState();  // as a cancel does
    Settle();
    ASSERT_TRUE(IsCurrent("UiBattleLostState"));
    Home();
    event.Opponents =
        std::vector{Opponent(me, "Me", mine), Opponent("other", "Two", {Fighter("Thug"), Fighter("Vizuv")})};
    Load(event);
    ASSERT_TRUE(IsCurrent("UiBattleLoadingState"));
    EXPECT_THAT(Shown(false), ElementsAre("Thug", "Vizuv"));
    EXPECT_FALSE(Sides().IsShown(false, 2));
    EXPECT_FALSE(Sides().IsShown(false, 3));
    EXPECT_EQ(Sides().RightName(), "Two");
}

TEST_F(BattleFlowTest, ABattleWithTooFewOpponentsOrAnUnknownMissionIsLost) {
    Begin();
    Core().ItemsCache->FillData();
    for (const std::string mission : {"MutiplayerQuay", "NoSuchMission"}) {
        Home();
        api::BattleInitializationEvent event{.MissionTemplateId = mission};
        event.Opponents = std::vector{Opponent(Core().AccountId(), "Me", {Fighter("Thug")})};
        Load(event);
        EXPECT_TRUE(IsCurrent("UiBattleLostState")) << mission;
        EXPECT_EQ(TakeErrors().size(), 1u) << mission << testing::PrintToString(TakeErrors());
    }
}

TEST_F(BattleFlowTest, ACampaignMissionsRivalIsMadeFromItsEnemies) {
    Begin();
    Core().ItemsCache->FillData();
    // The player's side as the battle room lists it, with a fighter that the game does not know.
    const auto own = TemplatesOfSquad();
    api::BattleInitializationEvent event{.MissionTemplateId = "Mission01_1"};
    event.Opponents =
        std::vector{Opponent(Core().AccountId(), "Me", {Fighter(own[0]), Fighter("Nobody"), Fighter(own[1])})};
    Load(event);
    ASSERT_TRUE(IsCurrent("UiBattleLoadingState")) << testing::PrintToString(TakeErrors());
    EXPECT_EQ(Sides().CurrentBattleMode(), UiBattlePrepareScreenCanvas::BattleMode::SinglePlayer);
    EXPECT_THAT(Shown(true), ElementsAre(own[0], own[1]));
    EXPECT_EQ(Sides().RightName(), Player.Data->LocalizationStrings().DefaultGangName());
    EXPECT_THAT(Shown(false), ElementsAre("Dozozura", "Vizuv"));
    EXPECT_EQ(Sides().OpponentCar()->GetTemplate()->Id, "Pickup");
    Ui.Screenshot("battle-vs-campaign");
}

TEST_F(BattleFlowTest, AMissionsEnemyRollWithoutAFighterIsRefused) {
    Begin();
    Core().ItemsCache->FillData();
    auto& roll = const_cast<EnemyRollTemplate&>(Player.Data->FindCampaignMission("Mission01_1")->Enemies[0]);
    const auto fighter = std::exchange(roll.Playcard, {});
    api::BattleInitializationEvent event{.MissionTemplateId = "Mission01_1"};
    event.Opponents = std::vector{Opponent(Core().AccountId(), "Me", {Fighter(TemplatesOfSquad()[0])})};
    TakeErrors();
    Load(event);
    roll.Playcard = fighter;
    EXPECT_THAT(TakeErrors(), Contains(testing::HasSubstr("enemyRollTemplate == null")));
}

TEST_F(BattleFlowTest, TheSidesAnimateOnTheirWayInAndOut) {
    Begin();
    const auto move = [this](std::string_view from, std::string_view to) {
        return Sides().ChooseAnimation({&Machine().GetState(to), &Machine().GetState(from)});
    };
    Open("UiWaitBattleState");
    ASSERT_TRUE(Canvases().FindCanvas<UiBattlePrepareScreenCanvas>());
    EXPECT_EQ(move("UiBattleMatchmakingState", "UiBattleLoadingState"),
              engine::HashName("BattleMatchmaking-BattleLoading"));
    EXPECT_EQ(move("UiMainState", "UiWaitBattleState"), static_cast<std::int32_t>(CanvasTransitionType::Show));
    EXPECT_EQ(move("UiWaitBattleState", "UiBattleLoadingState"), 0);
    EXPECT_EQ(move("UiWaitBattleState", "UiMainState"), -1) << "the faces do not stay over the city";
    EXPECT_EQ(move("UiBattleLoadingState", "UiBattleLostState"), static_cast<std::int32_t>(CanvasTransitionType::Hide));
}

TEST_F(BattleFlowTest, TheWaitForARunningBattleEndsWhenTheBattleComesOrIsGone) {
    Begin();
    Open("UiWaitBattleState");
    ASSERT_TRUE(IsCurrent("UiWaitBattleState"));
    // A battle that has not come yet is waited for.
    Pass(7);
    EXPECT_TRUE(IsCurrent("UiWaitBattleState"));
    Entity& battle = EntityWorldUtils::CreateBattle(Player.World().World, "Mission01_1", "room", {}, 0, {}, 0);
    ASSERT_TRUE(Core().StrategyGameService.GameWorld->Strategy().Battle.Find());
    Pass(4);
    EXPECT_TRUE(IsCurrent("UiWaitBattleState"));
    // Once seen, a battle that is gone between two polls sends the player home.
    Player.World().World.DeleteEntity(battle);
    Player.World().World.Update();
    ASSERT_FALSE(Core().StrategyGameService.GameWorld->Strategy().Battle.Find());
    Pass(4);
    Settle();
    EXPECT_TRUE(IsCurrent("UiMainState"));
    EXPECT_EQ(Machine().GetState<UiWaitBattleState>().StartSearchingTime(), 0);

    // The battle's room announces it: on to the loading, with its set-up.
    EntityWorldUtils::CreateBattle(Player.World().World, "Mission01_1", "room", {}, 0, {}, 0);
    Machine().MoveToUiWaitBattleState();
    Settle();
    ASSERT_TRUE(IsCurrent("UiWaitBattleState"));
    api::BattleInitializationEvent event{.MissionTemplateId = "Mission01_1"};
    event.Opponents = std::vector{Opponent(Core().AccountId(), "Me", {Fighter(TemplatesOfSquad().front())})};
    MessageBroker::Tactical.Publish(event);
    Settle();
    EXPECT_TRUE(IsCurrent("UiBattleLoadingState"));
    EXPECT_EQ(OrEmpty(Machine().Parameters.BattleInitializationEvent.Value()->MissionTemplateId), "Mission01_1");
}

TEST_F(BattleFlowTest, ABattleThatTheServerCountedAsLostWhileItWasWaitedForIsNamedWithItsCostBeforeTheCity) {
    Begin();
    EntityWorldUtils::CreateBattle(Player.World().World, "Mission01_1", "room", {}, 0, {}, 0);
    Open("UiWaitBattleState");
    ASSERT_TRUE(IsCurrent("UiWaitBattleState"));

    // Another's victory or a draw is not this notice's to tell.
    MessageBroker::Strategy.Publish(
        BattleCompletedEvent{.MapId = "Mission01_1", .CompletionStatus = MissionCompletionStatus::Victory});
    Settle();
    EXPECT_FALSE(Popups().Popup().IsShown());

    const int hidden = Tutorial.OverlayHidden;
    Shared<ItemsWithQuantity> cost = ItemsWithQuantity();
    (*cost)["Score"] = -12;
    MessageBroker::Strategy.Publish(BattleCompletedEvent{
        .MapId = "Mission01_1", .CompletionStatus = MissionCompletionStatus::Defeat, .Reward = cost});
    Player.World().World.DeleteEntity(*Core().StrategyGameService.GameWorld->Strategy().Battle.Find());
    Player.World().World.Update();
    Settle();
    const auto texts = Player.Data->LocalizationStrings();
    ASSERT_TRUE(Popups().Popup().IsShown());
    EXPECT_EQ(Tutorial.OverlayHidden, hidden + 1) << "a lesson's shade is left over the notice";
    const UiPopupData notice = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(notice.Title, texts.BattleResultsLose());
    EXPECT_THAT(notice.PopupDescriptionData.Text, testing::StartsWith(texts.BattleLostWhileAway()));
    EXPECT_THAT(notice.PopupDescriptionData.Text, testing::EndsWith(texts.RewardScoreTitle() + ": -12"));

    // The polls go on beneath it, and the battle is gone, yet the player reads it first.
    Pass(7);
    EXPECT_TRUE(IsCurrent("UiWaitBattleState"));
    Ui.Click("UiPopupCanvas/Buttons/OkButton");
    Settle();
    EXPECT_TRUE(IsCurrent("UiMainState"));
}

}  // namespace
}  // namespace scorvex::test
