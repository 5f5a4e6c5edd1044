// The briefing of a campaign mission.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/missions/mission_briefing_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/missions/reward_item_element.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/language_helper.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

// Walks a campaign mission from its briefing to the squad screen inside a running test client. The
// constructor registers the states, `FirstAvailable` picks a mission that the new account may
// play, and `Open` moves the state machine to its briefing, which `Briefing` then reads. The
// mission is a record of the game data, so the tests compare it by address. A test enters the hub
// before it calls `Open`, and opens the briefing before it calls `Briefing`. Squad and mission
// travel between states in the machine's parameters, where the last tests look for them.
class MissionBriefingTest : public HubFixture {
protected:
    MissionBriefingTest() {
        RegisterComponents(Components());
        States.Add<UiSingleSelectState>();
        States.Add<UiSingleBattlePrepareState>();
        States.Add<UiSingleDialogueState>();
    }

    // Takes the first available mission whose first win pays something, as the reward checks need
    // rows to compare. When there is none it throws, which ends the test, where a fatal assertion
    // could not be used in a function that returns a value.
    const CampaignMission& FirstAvailable() {
        for (const CampaignMission* mission : Player.Helpers().Campaigns.GetAvailableMissions()) {
            if (!mission->FirstReward.empty()) return *mission;
        }
        throw std::runtime_error("no mission with a first reward is available");
    }

    // The fatal assertion leaves only this helper: a test that calls it goes on after a failure
    // here.
    void Open(const CampaignMission& mission) {
        Machine().MoveToUiSingleSelectState(&mission);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiSingleSelectState>());
    }

    // The steps after each resize let the layout follow the new size before labels are measured.
    // Language and size are both part of the picture's name, so no shot replaces another.
    void Shots(const std::string& language) {
        EnterHub(language);
        Open(FirstAvailable());
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            Ui.Step(5);
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width;
            Ui.Screenshot(fmt::format("briefing-{}-{}x{}", language, width, height));
        }
    }

    // Dereferences what the search finds, so the canvas must have been made by then.
    UiSingleSelectCanvas& Briefing() { return *Canvases().FindCanvas<UiSingleSelectCanvas>(); }
};

TEST_F(MissionBriefingTest, ShowsTheMissionAndTheGoodsOfItsFirstWin) {
    EnterHub();
    const auto& mission = FirstAvailable();
    Open(mission);
    EXPECT_EQ(Briefing().Mission(), &mission);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(mission.Title.Value()));
    std::vector<std::string> expected;
    for (const ItemDrop& drop : mission.FirstReward) {
        // Works out the captions without asking the canvas. Kinds that end in a bare `break` add
        // no caption, a car, a playcard and a skin have a fixed text, and the rest tell their
        // quantity. A reward of a weapon, a playcard and some money would thus expect two
        // captions: the playcard's text and the money's quantity.
        switch (drop.Item->Type) {
            case ItemType::Weapon:
            case ItemType::Case:
            case ItemType::Goods:
            case ItemType::Talent:
            case ItemType::UpgradeToken:
            case ItemType::BuffToken:
            case ItemType::Gang:
            case ItemType::WeaponModification: break;
            case ItemType::Car: expected.push_back(Player.Data->LocalizationStrings().AchievementElementCar()); break;
            case ItemType::Playcard:
                expected.push_back(Player.Data->LocalizationStrings().AchievementElementPlaycard());
                break;
            case ItemType::PlaycardSkin:
                expected.push_back(Player.Data->LocalizationStrings().AchievementElementSkin());
                break;
            default: expected.push_back(SingleRewardItemElement::QuantityCaption(drop));
        }
    }
    // A reward made only of kinds without a caption would compare two empty lists and prove
    // nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_THAT(Briefing().RewardCaptions(), testing::UnorderedElementsAreArray(expected));
    EXPECT_FALSE(Briefing().IsLongDescription());
    EXPECT_TRUE(Ui.CutLabels().empty()) << testing::PrintToString(Ui.CutLabels());
}

TEST_F(MissionBriefingTest, AChangeOfLanguageRewritesTheMissionAndItsRewards) {
    EnterHub();
    const auto& mission = FirstAvailable();
    Open(mission);
    // Copied while English is current, because the same call gives the Russian title after the
    // switch.
    const std::string english = mission.Title.Value();
    const auto captions = Briefing().RewardCaptions();
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("ru-RU", false);
    Briefing().OnLanguageChanged();
    Settle();
    const std::string russian = mission.Title.Value();
    // English returns before the checks, but the canvas is not told of it, so its labels must
    // still be the Russian ones.
    languages.SetCurrentLanguage("en-US", false);
    EXPECT_NE(russian, english);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(russian));
    EXPECT_EQ(Briefing().RewardCaptions().size(), captions.size()) << "each row once";
    EXPECT_NE(Briefing().RewardCaptions(), captions) << "the fighter's caption is in Russian";
}

TEST_F(MissionBriefingTest, ShotsInEnglishInEverySize) { Shots("en"); }

TEST_F(MissionBriefingTest, ShotsInRussianInEverySize) { Shots("ru"); }

TEST_F(MissionBriefingTest, AMissionThatIsNotAvailableLeavesTheBriefingAsItWas) {
    EnterHub();
    const auto& mission = FirstAvailable();
    Open(mission);
    // The lookup has to fail before the canvas replaces its mission, or the next check would find
    // another one.
    EXPECT_THROW(Briefing().SetData("Nowhere", "Nowhere"), NullReferenceException);
    EXPECT_EQ(Briefing().Mission(), &mission);
}

TEST_F(MissionBriefingTest, StartingAMissionWithoutADialogueGoesOnToItsSquad) {
    EnterHub();
    const auto& mission = FirstAvailable();
    // With an opening dialogue the start button would not lead straight to the squad.
    ASSERT_EQ(mission.StartDialogue.Get(), nullptr) << "a new account's first mission opens with no dialogue";
    Open(mission);
    Ui.Click("UiSingleSelectCanvas/Panel/Start");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
    EXPECT_EQ(Machine().Parameters.CampaignMission.Value(), &mission);
    ASSERT_TRUE(Machine().Parameters.SquadData.Value());
    // Back from the squad passes the briefing by.
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

TEST_F(MissionBriefingTest, AMissionsDialogueLeadsOnceToItsSquadWhichTheNextMovesKeep) {
    EnterHub();
    const auto& mission = FirstAvailable();
    // Heard before the dialogue's own canvas hears it: the squad that the move to the squad's screen carries.
    Shared<SquadData> carried;
    engine::Owner listener;
    // The handler writes to `carried` by reference. `listener`, which owns the subscription, is
    // declared after it and so is destroyed first.
    MessageBroker::Ui.Receive<UiStateIsChangedEvent>().Subscribe(listener, [&](const UiStateIsChangedEvent& changed) {
        if (changed.newState && changed.newState->IsExactly<UiSingleBattlePrepareState>())
            carried = Machine().Parameters.SquadData.Value();
    });
    // Adds the dialogue to the routes of the main state, where the move below begins.
    Machine().GetState<UiMainState>().PossibleRoutesSet.push_back(NameOfClass<UiSingleDialogueState>());
    Core().UiService.UiHelper<SingleCampaignHelper>().NeeedToStartMission("Chapter01", mission.Id);
    Machine().MoveToUiSingleDialogueState(&Player.Data->GetCharacterDialogue("Chapter01Start"));
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleDialogueState>());
    // Taps stop as soon as the state changes, so none lands on the squad's screen. The limit of 20
    // turns a dialogue without an end into a failed assertion in place of an endless loop.
    for (int tap = 0; tap < 20 && Machine().IsCurrentState<UiSingleDialogueState>(); ++tap) Ui.Click("NextButton");
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleBattlePrepareState>());
    ASSERT_TRUE(carried);
    EXPECT_EQ(Machine().Parameters.SquadData.Value(), carried) << "the squad is built once, as the dialogue ends";
    Settle();
    // Looked at again after more frames, as a late handler could still put another squad in the
    // parameters.
    EXPECT_EQ(Machine().Parameters.SquadData.Value(), carried);
}

}  // namespace
}  // namespace scorvex::test
