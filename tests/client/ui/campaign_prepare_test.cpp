// A campaign mission's squad before its start: the call to battle, the squad's places and the screens that choose
// for them.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using testing::Contains;
using testing::Not;

// Drives the campaign's squad preparation through the client's own states and canvases and checks
// what the squad, the call to battle and the own squad hold afterwards. Prepare brings the machine
// from the hub through the mission's selection to the preparation state, and the choosing helpers
// start from that state and return to it. The tests press the canvases or publish events, let the
// interface settle, and then read the machine's parameters and the canvases. The squad being
// prepared lives in the machine's SquadData parameter, apart from the player's own squad in the
// game world. Prepare must therefore run before any helper that reaches for a canvas or for that
// squad.
class CampaignPrepareTest : public HubFixture {
protected:
    // Registers the components and the states that these tests enter besides the hub's; a test
    // that moves the machine to another screen needs that screen's state added here.
    CampaignPrepareTest() {
        RegisterComponents(Components());
        States.Add<UiSingleSelectState>();
        States.Add<UiSingleBattlePrepareState>();
        States.Add<UiSinglePlaycardSelectState>();
        States.Add<UiSingleCarSelectState>();
        States.Add<UiUtilityItemSelectState>();
        States.Add<UiSquadCarSelectState>();
        States.Add<UiGangState>();
        States.Add<UiPlaycardManagementState>();
    }

    /// The mission's preparation, as its briefing's start leads there after the dialogue.
    void Prepare(const std::string& missionId) {
        Player.Run(UnlockCampaignMissionCommand(missionId));
        // std::exchange returns the old flag while setting it, so the first call enters the hub
        // and a second call in the same test does not. That second call counts on the test having
        // gone back to the hub first.
        if (!std::exchange(inCity_, true)) EnterHub();
        // Filled on each call, because Card and the screens' lists read their entries from this
        // cache.
        Core().ItemsCache->FillData();
        Popups().Init();
        Machine().MoveToUiSingleSelectState(Player.Data->FindCampaignMission(missionId));
        Settle();
        // An ASSERT macro returns from the function it stands in, which must be void. It ends this
        // helper only; the calling test goes on with its next line.
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleSelectState>());
        auto& campaign = Core().UiService.UiHelper<SingleCampaignHelper>();
        campaign.NeeedToStartMission(missionId, missionId);
        campaign.MissionDialogueFinished();
        Settle();
        // The streamed text is evaluated only when the assertion fails, so TakeErrors is not
        // called on a good run.
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>()) << testing::PrintToString(TakeErrors());
    }

    // The canvas is looked up anew at each call and must exist by then, which holds once Prepare
    // has reached the preparation.
    UiStartSingleBattleCanvas& Start() { return *Canvases().FindCanvas<UiStartSingleBattleCanvas>(); }
    UiBattlePrepareCanvas& Squad() { return *Canvases().FindCanvas<UiBattlePrepareCanvas>(); }
    // A reference into the object that the parameter holds, not a copy: changes made in place show
    // through it. After another Prepare it has to be fetched again, since a new visit starts with
    // another selection.
    SquadData& CampaignSquad() { return *Machine().Parameters.SquadData.Value(); }
    Shared<PlaycardData> Card(const std::string& templateId) {
        // Gives the cache's shared object, so a test can compare it with a place of the squad by
        // identity. The id must be among the cached cards.
        return Core().ItemsCache->PlaycardCardsData.At(templateId);
    }

    /// Chooses a fighter for a place through its screen, as the player does: the place, the card, the panel's button.
    void ChooseFighter(std::size_t place, const std::string& templateId) {
        // Places count from 0 here, while the machine's SlotIndex counts from 1: place 1 is stored
        // as 2.
        Squad().PlaycardChangePressed(&Squad().Slot(place).Card());
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSinglePlaycardSelectState>());
        Ui.Click(CardIn(templateId));
        Settle();
        Ui.Click("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton");
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>()) << "back to the squad";
    }

    /// Chooses the squad's car on its screen.
    void ChooseCar(const std::string& carId) {
        // Like ChooseFighter, this has to be called while the preparation is shown, and it leaves
        // the machine there again.
        Squad().Car().OpenCarSelection();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleCarSelectState>());
        auto& select = *Canvases().FindCanvas<UiItemSelectCanvas>();
        for (auto* card : select.ItemListElements()) {
            // The order of the tests matters: the car data and then its template may be null, so
            // both are checked before the id is read.
            if (card->GetNode().IsActive() && card->GetCarData() && card->GetCarData()->CarTemplate &&
                card->GetCarData()->CarTemplate->Id == carId) {
                select.ItemSelected(card);
            }
        }
        // Selecting a card only marks it; this press is what puts the car onto the squad and leads
        // back.
        select.SelectItemPressed();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>()) << "back to the squad";
    }

    // The template ids in the list's order, taken only from cards that are active and hold data,
    // so that a hidden card does not count as an offer.
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        auto& list = *Canvases().FindCanvas<UiGangListCanvas>();
        for (const auto& card : list.PlaycardElements()) {
            if (card && card->GetNode().IsActive() && card->GetData()) ids.push_back(card->GetTemplateId());
        }
        return ids;
    }

    // Throws instead of returning null, so a card that is not offered ends the test with its id in
    // the message.
    engine::Node& CardIn(const std::string& templateId) {
        auto& list = *Canvases().FindCanvas<UiGangListCanvas>();
        for (const auto& card : list.PlaycardElements()) {
            if (card && card->GetNode().IsActive() && card->GetTemplateId() == templateId) return card->GetNode();
        }
        throw InvalidOperationException("No card shows " + templateId + ".");
    }

    /// In both languages at every size, where no label may be cut.
    void Shoot(const std::string& name) {
        // Two languages by four sizes give eight pictures for each name, such as
        // "campaign-prepare-en-US-1280x720". The last language and size stay set afterwards, which
        // is why the tests call this as their final step.
        for (const char* language : {"en-US", "ru-RU"}) {
            Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
            for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
            // Texts that were written from the squad's data are written again, so that they too
            // are in the language just set.
            Squad().SquadWasUpdated();
            // The first pair gives the list its element type and the braces after it follow. The
            // last size is higher than it is wide.
            for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}}) {
                Ui.Resize(width, height);
                // The layout gets a few steps to follow the new size before cut labels and areas
                // are measured.
                Ui.Step(5);
                EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width;
                // The call to battle, or what the squad lacks in its place, stands clear of the gangs' bonuses.
                const engine::Rect bonuses = engine::Box::Of(Ui.Find("UiBattlePrepareCanvas/Bonuses")).ScreenArea();
                for (const char* corner :
                     {"UiStartSingleBattleCanvas/BattleButton", "UiStartSingleBattleCanvas/MissingLabel"}) {
                    // The button and the label take turns in the same corner, so a node that is
                    // not found is passed over instead of failing the test.
                    if (engine::Node* node = Ui.TryFind(corner)) {
                        EXPECT_FALSE(engine::Box::Of(*node).ScreenArea().Overlaps(bonuses))
                            << corner << " " << language << " " << width << "x" << height;
                    }
                }
                Ui.Screenshot(fmt::format("{}-{}-{}x{}", name, language, width, height));
            }
        }
    }

    // Set by the first Prepare. GoogleTest builds a new fixture for each test, so every test
    // begins outside the hub.
    bool inCity_ = false;

    // Reads the game world and not the machine's SquadData, which makes it the measure for whether
    // a campaign choice leaked into the player's own squad.
    std::vector<std::string> OwnSquad() {
        return UiPlaycardsHelper::GetSquadPlaycardsTemplatesIds(*Core().StrategyGameService.GameWorld);
    }
};

// After the first look at an untouched mission the cases go straight to the canvas through
// SetData, without the selection screens. That allows combinations to be tried which those screens
// do not offer, such as one fighter in two places.
TEST_F(CampaignPrepareTest, TheCallToBattleShowsOnlyForFourOwnFightersOnceEachAndAnOwnCar) {
    Prepare("Mission01_1");
    EXPECT_FALSE(Start().IsButtonShown()) << "the mission brings no fighter and no car of its own";
    const auto texts = Player.Data->LocalizationStrings();
    const std::string fightersMissing = texts.CampaignSquadNeedsFighters();
    const std::string carMissing = texts.CampaignSquadNeedsCar();
    // With both lacking, the fighters' line comes first and the car's follows after a line break.
    EXPECT_EQ(Start().MissingText(), fightersMissing + "\n" + carMissing) << "the button's place says what is missing";
    const auto* mission = Machine().Parameters.CampaignMission.Value();
    struct Case {
        const char* Name;
        std::vector<std::string> Fighters;
        std::string Car;
        bool Shown;
        std::string Missing;
    };
    // The first row is the complete squad. The rows after it, except the last, each change one
    // thing in it, so a failure points to a single rule: four places, none empty, no fighter
    // twice, everything owned.
    const std::vector<Case> cases = {
        {"four and a car", {"Bishop", "Ivan", "Ludmila", "VovevAvuvi"}, "Van", true, ""},
        {"no car", {"Bishop", "Ivan", "Ludmila", "VovevAvuvi"}, "", false, carMissing},
        {"a car not owned", {"Bishop", "Ivan", "Ludmila", "VovevAvuvi"}, "Swat", false, carMissing},
        {"an empty place", {"Bishop", "Ivan", "", "VovevAvuvi"}, "Van", false, fightersMissing},
        {"one fighter twice", {"Bishop", "Ivan", "Ivan", "VovevAvuvi"}, "Van", false, fightersMissing},
        {"a fighter not owned", {"Bishop", "Ivan", "Ludmila", "Dozozura"}, "Van", false, fightersMissing},
        {"three places", {"Bishop", "Ivan", "Ludmila"}, "Van", false, fightersMissing},
        {"a car alone", {"", "", "", ""}, "Van", false, fightersMissing},
    };
    // The names bind to the fields of Case by position, so the order of the fields has to stay in
    // step with this line.
    for (const auto& [name, fighters, car, shown, missing] : cases) {
        Start().SetData(mission, fighters, car);
        EXPECT_EQ(Start().IsButtonShown(), shown) << name;
        EXPECT_EQ(Start().MissingText(), missing) << name;
    }
    // The last case left the squad incomplete, so a complete one is set again before the chosen
    // ids are read.
    Start().SetData(mission, {"Bishop", "Ivan", "Ludmila", "VovevAvuvi"}, "Van");
    auto& items = Player.Helpers().Items;
    EXPECT_EQ(Start().CarSet(), UiPlaycardsHelper::FindItemId(items, "Van"));
    // The canvas keeps the ids of the player's items, not template ids, and ElementsAre also holds
    // them to the order of the places.
    EXPECT_THAT(Start().PlayCardsSet(), testing::ElementsAre(UiPlaycardsHelper::FindItemId(items, "Bishop"),
                                                             UiPlaycardsHelper::FindItemId(items, "Ivan"),
                                                             UiPlaycardsHelper::FindItemId(items, "Ludmila"),
                                                             UiPlaycardsHelper::FindItemId(items, "VovevAvuvi")));
    // A complete squad is not enough: without a mission the button stays hidden.
    Start().SetData(nullptr, {"Bishop", "Ivan", "Ludmila", "VovevAvuvi"}, "Van");
    EXPECT_FALSE(Start().IsButtonShown()) << "no mission";
    Start().SetData(mission, {"", "", "", ""}, "");
    Shoot("campaign-prepare-incomplete");
}

// The car's bonuses, once looked at, leave the plus of a later squad without a car working.
TEST_F(CampaignPrepareTest, TheCarsPlusTakesAPressOnAVisitAfterTheCarsBonusesWereShown) {
    Prepare("Mission01_1");
    ChooseCar("Van");
    // Switches the car's element from its icon to its bonuses, the state that must not carry over
    // into the next visit.
    Ui.Click("UiBattlePrepareCanvas/Car/Mode");
    Settle();
    ASSERT_TRUE(Ui.TryFind("UiBattlePrepareCanvas/Car/Description")) << "the bonuses are shown";
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());

    Prepare("Mission01_1");
    ASSERT_EQ(CampaignSquad().CarTemplate, nullptr) << "a new visit starts without a car";
    // The press goes to a point on the screen, so it works only if nothing else lies over the plus
    // and takes it.
    Ui.ClickAt(Ui.CenterOf(Ui.Find("UiBattlePrepareCanvas/Car/Empty/Plus")));
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiSingleCarSelectState>()) << "the plus leads to the cars";
}

TEST_F(CampaignPrepareTest, FightersAndTheCarChosenForTheCampaignLeaveThePlayersOwnSquadAsItWas) {
    Prepare("Mission01_1");
    // Taken before the first choice and compared at the end, after four places and the car were
    // set for the campaign.
    const auto ownSquad = OwnSquad();
    ChooseFighter(0, "VovevAvuvi");
    ChooseFighter(1, "Ludmila");
    // A fighter that holds another place is not offered; the one of the place being changed is.
    Squad().PlaycardChangePressed(&Squad().Slot(1).Card());
    Settle();
    // Place 1 was pressed, and the parameter counts from 1.
    EXPECT_EQ(Machine().Parameters.SlotIndex.Value(), 2);
    EXPECT_THAT(Listed(), Not(Contains("VovevAvuvi")));
    EXPECT_THAT(Listed(), Contains("Ludmila"));
    // Ivan takes Ludmila's place, which frees her to be offered for place 2 below. Were she still
    // in place 1, her card would be missing there and CardIn would throw.
    Ui.Click(CardIn("Ivan"));
    Settle();
    Ui.Click("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton");
    Settle();
    ChooseFighter(2, "Ludmila");
    ChooseFighter(3, "Bishop");
    // All four places are filled by now, so only the car can be holding the button back.
    EXPECT_FALSE(Start().IsButtonShown()) << "no car yet";
    ChooseCar("Van");

    const auto& squad = CampaignSquad();
    std::vector<std::string> chosen;
    // An open place becomes an empty text, so that a mismatch shows which place is wrong.
    for (const auto& member : squad.Squad) chosen.push_back(member ? member->PlaycardTemplate->Id : "");
    EXPECT_THAT(chosen, testing::ElementsAre("VovevAvuvi", "Ivan", "Ludmila", "Bishop"));
    ASSERT_NE(squad.CarTemplate, nullptr);
    EXPECT_EQ(squad.CarTemplate->Id, "Van");
    EXPECT_EQ(Squad().Slot(1).Name(), Card("Ivan")->CurrentSkinTemplate()->Item->DisplayName.Value());
    EXPECT_EQ(Squad().Car().CurrentMode(), UiBattlePrepareCarElement::Mode::CarIcon);
    EXPECT_TRUE(Start().IsButtonShown()) << "the squad can go";
    EXPECT_EQ(OwnSquad(), ownSquad) << "no command changed the player's own squad";
    Shoot("campaign-prepare");
}

TEST_F(CampaignPrepareTest, ThePlacesFighterStaysOfferedAfterAScreenOpenedFromTheListShowedAnother) {
    Prepare("Mission01_1");
    ChooseFighter(0, "Ivan");
    ChooseFighter(1, "Ludmila");
    Squad().PlaycardChangePressed(&Squad().Slot(1).Card());
    Settle();
    // Opening the list remembers the fighter who holds the place; this is what keeps her offered
    // although she is already in the squad.
    EXPECT_EQ(Machine().GetState<UiSinglePlaycardSelectState>().GetLastSelectedTemplateId(), "Ludmila");
    // Bishop's management, opened from the list, shows Bishop; back in the list, Ludmila's place still offers her.
    Ui.Click(CardIn("Bishop"));
    Settle();
    Ui.Click("UiGangPlaycardInfoCanvas/Band/Actions/UpgradeButton");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSinglePlaycardSelectState>());
    // Ludmila holds the place being changed and stays on offer, while Ivan holds place 0 and is
    // left out.
    EXPECT_THAT(Listed(), Contains("Ludmila"));
    EXPECT_THAT(Listed(), Not(Contains("Ivan")));
    // Once the squad is shown again the place is forgotten.
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
    EXPECT_EQ(Machine().GetState<UiSinglePlaycardSelectState>().GetLastSelectedTemplateId(), "");
}

TEST_F(CampaignPrepareTest, AMissionsOwnFightersStayAndTheRestArePicked) {
    // A mission before, whose fourth place was filled: the next mission's squad does not keep it.
    Prepare("Mission01_1");
    // Fills the very place that the next mission leaves open, so that a fighter carried over would
    // show there.
    ChooseFighter(3, "VovevAvuvi");
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
    Prepare("TutorialMission3");
    const auto& squad = CampaignSquad();
    ASSERT_TRUE(squad.Squad[0] && squad.Squad[1] && squad.Squad[2]);
    EXPECT_FALSE(squad.Squad[3]) << "the fourth place is open";
    EXPECT_EQ(Squad().Slot(3).Name(), Player.Data->LocalizationStrings().BattlePrepareEmptyPlaycard());
    // A fighter that the mission brings is not changed: the place says so instead.
    const std::int32_t slot = Machine().Parameters.SlotIndex.Value();
    Squad().PlaycardChangePressed(&Squad().Slot(0).Card());
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
    EXPECT_EQ(Machine().Parameters.SlotIndex.Value(), slot);
    Ui.Screenshot("campaign-prepare-required-fighter");
    // The open place is chosen as any other; the mission's own fighters are not offered for it.
    Squad().PlaycardChangePressed(&Squad().Slot(3).Card());
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSinglePlaycardSelectState>());
    EXPECT_THAT(Listed(), Not(Contains("Ivan")));
    EXPECT_THAT(Listed(), Contains("VovevAvuvi"));
}

// The car goes onto the squad being prepared, which is announced again, so that its text names the car at once.
TEST_F(CampaignPrepareTest, TheCarChosenForOneBattleIsAnnouncedWithTheSquadThatTakesIt) {
    Prepare("Mission01_1");
    // The steps of ChooseCar are written out here because the subscription has to be made between
    // selecting the car and confirming it.
    Squad().Car().OpenCarSelection();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleCarSelectState>());
    auto& select = *Canvases().FindCanvas<UiItemSelectCanvas>();
    for (auto* card : select.ItemListElements()) {
        if (card->GetNode().IsActive() && card->GetCarData() && card->GetCarData()->CarTemplate &&
            card->GetCarData()->CarTemplate->Id == "Van") {
            select.ItemSelected(card);
        }
    }
    ASSERT_NE(select.SelectedItem().Car, nullptr);
    auto& parameter = Machine().Parameters.SquadData;
    // Holds the shared object itself, so the later comparison tells the same squad from an equal
    // new one.
    const auto squad = parameter.Value();
    int told = 0;
    // Subscribed after the selection, so only the confirming press is counted. The callback refers
    // to told, which is declared earlier and so outlives the subscription.
    const auto watch = parameter.SubscribeToChanges([&](const Shared<SquadData>&) { ++told; });
    select.SelectItemPressed();
    // Read before Settle: the announcement has to come within the press itself.
    EXPECT_EQ(told, 1) << "the same squad, announced once more";
    EXPECT_EQ(parameter.Value(), squad);
    EXPECT_THAT(OrEmpty(parameter.LinkString), testing::HasSubstr("CarTemplate is Van"));
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
}

TEST_F(CampaignPrepareTest, SquadEventsChangeOnlyTheirPlaceAndTheCarChangesFromAnyScreen) {
    Prepare("Mission01_1");
    auto& squad = CampaignSquad();
    const std::int32_t ivan = UiPlaycardsHelper::FindItemId(Player.Helpers().Items, "Ivan");
    struct Case {
        std::int32_t ItemId;
        // The place as the event gives it, counted from 1.
        std::int32_t Place;
        // The index in the squad expected to be filled, counted from 0, or -1 for none. Ordinal 3
        // fills index 2; ordinals 0, 5 and -3 fill nothing.
        int Filled;
    };
    // Places outside 1-4, then a good one.
    for (const auto& [itemId, place, filled] : {Case{ivan, 0, -1}, {ivan, 5, -1}, {ivan, -3, -1}, {ivan, 3, 2}}) {
        MessageBroker::Strategy.Publish(
            PlaycardAddedToSquadEvent{.PlaycardItemId = itemId, .SquadOrdinalNumber = place});
        for (std::size_t i = 0; i < SquadData::Size; ++i) {
            // The bad places are published while the squad is still empty, and the good one comes
            // last. Were it earlier, Ivan would still be in place when the others expect no
            // fighter at all.
            EXPECT_EQ(squad.Squad[i] != nullptr, static_cast<int>(i) == filled) << itemId << " " << place << " " << i;
        }
    }
    // Compares pointers: the place holds the cache's own object.
    EXPECT_EQ(squad.Squad[2], Card("Ivan"));
    EXPECT_EQ(Squad().Slot(2).Card().CurrentPlayCardData(), Card("Ivan"));

    // The car is chosen on another screen: the event still reaches the campaign squad.
    Squad().PlaycardSelectPressed(&Squad().Slot(2).Card());
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    // No Settle follows, because the squad has to change during Publish. The reference taken at
    // the start still serves, since the event changes the same object.
    MessageBroker::Strategy.Publish(CarAddedToSquadEvent{.CarTemplateId = Text("Van")});
    ASSERT_NE(squad.CarTemplate, nullptr);
    EXPECT_EQ(squad.CarTemplate->Id, "Van");
    // An id that matches no car clears the car instead of leaving the Van in place.
    MessageBroker::Strategy.Publish(CarAddedToSquadEvent{.CarTemplateId = Text("NoSuchCar")});
    EXPECT_EQ(squad.CarTemplate, nullptr);
}

TEST_F(CampaignPrepareTest, TheCarScreensSetTheirModeAndTheItemScreenListsWhatIsBoughtAtOnce) {
    Prepare("Mission01_1");
    // The lambda is called on the spot, so that the screen is open before its canvas is bound. The
    // car and item states below share this canvas, and the reference is used for all of them.
    auto& select = [this]() -> UiItemSelectCanvas& {
        Squad().Car().OpenCarSelection();
        Settle();
        return *Canvases().FindCanvas<UiItemSelectCanvas>();
    }();
    EXPECT_TRUE(select.IsForSingleMode());
    EXPECT_EQ(select.LoadType(), ItemType::Car);
    Machine().MoveBack();
    Settle();
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>()) << "the briefing is passed by on the way back";
    // The multiplayer squad screen leads there; the hub stands in for it.
    auto& routes = Machine().GetState<UiMainState>().PossibleRoutesSet;
    routes.insert(routes.end(), {"UiSquadCarSelectState", "UiUtilityItemSelectState"});
    Machine().MoveToUiSquadCarSelectState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSquadCarSelectState>());
    // The campaign left the shared canvas in single mode, so the squad's car state must set the
    // mode itself on entering.
    EXPECT_FALSE(select.IsForSingleMode()) << "right after the campaign's car screen";
    EXPECT_EQ(select.LoadType(), ItemType::Car);

    Machine().MoveBack();
    Settle();
    Machine().MoveToUiUtilityItemSelectState(Card("Ivan"), ItemType::UtilityItem);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiUtilityItemSelectState>());
    EXPECT_EQ(select.LoadType(), ItemType::UtilityItem);
    // Reads the list at each call. Cards without item data are skipped, since their template could
    // not be read.
    const auto listed = [&] {
        std::vector<std::string> ids;
        for (auto* card : select.ItemListElements()) {
            if (card->GetNode().IsActive() && card->GetItemData()) ids.push_back(card->GetItemData()->ItemTemplate->Id);
        }
        return ids;
    };
    // Must hold before front() is called, which is undefined on an empty vector.
    ASSERT_FALSE(listed().empty());
    const std::string first = listed().front();
    // The count before the gift, to compare with the one shown later.
    const auto before = Core().ItemsCache->ItemCardsData.At(first)->ItemQuantity;
    // The order matters: the player gets the item, the cache is filled with the new count, and
    // only then does the event tell the screen to load its list. Published earlier, it would find
    // the old count.
    Player.Give({{first, 1}});
    Core().ItemsCache->FillData();
    MessageBroker::Strategy.Publish(UtilityItemAddedEvent{.ItemTemplateId = Text(first)});
    Settle();
    // With 2 before, the selected entry must now show 3. The -1 stands for nothing selected and
    // cannot match.
    EXPECT_EQ(select.SelectedItem().Item ? select.SelectedItem().Item->ItemQuantity : -1, before + 1)
        << "the list was loaded anew";

    // A change of language rewrites the cards' names and the panel.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    select.OnLanguageChanged();
    // DisplayName gives the name in the current language, so the Russian one is copied before
    // English is set again.
    const std::string russian = Core().GameData().FindItemTemplate(first)->DisplayName.Value();
    // The canvas is not told of this change, so it still shows the Russian texts that are looked
    // for below.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    // If both names were the same, finding the name on the screen would not prove that anything
    // was rewritten.
    EXPECT_NE(russian, Core().GameData().FindItemTemplate(first)->DisplayName.Value());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(russian));
    EXPECT_GE(std::ranges::count(Ui.VisibleTexts(), russian), 2) << "on its card and in the panel";
}

// A list's entry lays a ground of its rarity, white for a car, under its count: the count's gold must stand out of
// what is drawn behind it.
TEST_F(CampaignPrepareTest, TheCountOfACarInTheListStandsOutOfTheGroundBehindIt) {
    Prepare("Mission01_1");
    Squad().Car().OpenCarSelection();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleCarSelectState>());
    auto& select = *Canvases().FindCanvas<UiItemSelectCanvas>();
    ItemListElement* van = nullptr;
    for (auto* card : select.ItemListElements()) {
        // Owned cars are told by their count; the list may also show cars that the player does not
        // have.
        if (card->GetNode().IsActive() && card->GetCarData() && card->GetCarData()->CarQuantity > 0) van = card;
    }
    ASSERT_NE(van, nullptr) << "a new gang owns its van";
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}}) {
        Ui.Resize(width, height);
        Ui.Step(3);
        engine::Node& count = *van->GetNode().FindChild("Count");
        const auto& label = *count.FindChild("Text")->GetComponent<engine::Label>();
        ASSERT_EQ(label.Text, "1x");
        const auto frame = Ui.Capture();
        // Beside the text, which keeps to the right: the ground at the box's left, half way up.
        const engine::Rect area = engine::Box::Of(count).ScreenArea();
        // For a box from 100,200 to 160,220 this reads the pixel at 103,210: just inside the left
        // edge, away from the digits.
        const std::string ground = PixelAt(*frame, {area.Min.X + 3, (area.Min.Y + area.Max.Y) / 2});
        // value() throws if the pixel's text is no colour, which ends the test instead of
        // comparing a made-up one.
        const engine::Color behind = engine::Color::FromHex(ground).value();
        // The text's side is the colour set on the label, not a captured pixel, so the smoothed
        // edges of the digits do not affect the result.
        EXPECT_GE(Contrast(label.Color, behind), 3.0f) << width << "x" << height << ": the ground is " << ground;
    }
    Ui.Resize(1280, 720);
    Settle();
}

}  // namespace
}  // namespace scorvex::test
