/*
 * Drives the battle preparation screen with squads built by hand and checks what it then shows:
 * names, total level, car, tribe bonuses and refusals. Most tests call Start, then Open, then
 * Squad, in that order, because Open fills the items cache that Squad picks fighters from and
 * brings up the canvas that Prepare looks up. A squad reaches the screen through the shared
 * SquadData parameter, and SquadWasUpdated tells the canvas to read it. The expected texts come
 * mostly from the same game data as the screen's, so they follow the language in use.
 */
#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/tribe_bonuses.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/widgets/cards/card_element.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;

class BattlePrepareTest : public BattleScreensFixture {
protected:
    // The result of the lookup is dereferenced unchecked, so call this after Open, which asserts
    // that the canvas exists.
    UiBattlePrepareCanvas& Prepare() { return *Canvases().FindCanvas<UiBattlePrepareCanvas>(); }

    /// The new account's fighters in the given places, with its car unless told otherwise.
    void Squad(std::vector<int> places, bool withCar = true) {
        std::vector<Shared<PlaycardData>> owned;
        // Entries with no data or no component are passed over, and the rest keep the cache's
        // order. The tests that expect a bonus rely on the first four being of one gang.
        for (const auto& [id, data] : Core().ItemsCache->PlaycardCardsData) {
            if (data && data->PlaycardComponent) owned.push_back(data);
        }
        // A failed assertion here returns from this helper alone. The calling test goes on with
        // whatever squad was set before.
        ASSERT_GE(owned.size(), 4u);
        auto squad = std::make_shared<SquadData>();
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // The fighter follows the slot, not the position in the list: {0, 2} puts owned[0] in
            // slot 0 and owned[2] in slot 2, and leaves slots 1 and 3 unset. A place above 3 is
            // ignored.
            if (std::ranges::find(places, static_cast<int>(slot)) != places.end()) squad->Squad[slot] = owned[slot];
        }
        if (withCar) squad->CarTemplate = Player.Data->FindCarTemplate("Van");
        // The parameter has to be set before the canvas is told, since the call below passes no
        // squad of its own.
        StateParameters().SquadData.Set(squad);
        Prepare().SquadWasUpdated();
        Settle();
    }
    scorvex::StateParameters& StateParameters() { return Machine().Parameters; }
    void Open() {
        // The cache is filled from the player's present state, so anything given or equipped for a
        // test has to come before Open.
        Core().ItemsCache->FillData();
        Machine().MoveTo(Machine().GetState("UiTestBattlePrepareState"));
        Settle();
        // The errors logged on the way are printed with the failure, as they usually tell why the
        // canvas did not appear.
        ASSERT_TRUE(Canvases().FindCanvas<UiBattlePrepareCanvas>()) << testing::PrintToString(TakeErrors());
        Popups().Init();
    }
};

TEST_F(BattlePrepareTest, AFullSquadShowsItsLevelCarAndTribeBonus) {
    Start();
    Open();
    Squad({0, 1, 2, 3});
    auto& prepare = Prepare();
    std::int32_t level = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& data = prepare.Slot(i).Card().CurrentPlayCardData();
        ASSERT_TRUE(data);
        level += data->Level();
        // The slot is titled with the name of the skin that the fighter wears, not with a name of
        // the fighter's own.
        EXPECT_EQ(prepare.Slot(i).Name(), data->CurrentSkinTemplate()->Item->DisplayName.Value());
    }
    EXPECT_EQ(prepare.SquadLevel(), std::to_string(level));
    EXPECT_EQ(prepare.Car().CurrentMode(), UiBattlePrepareCarElement::Mode::CarIcon);
    // Four of one gang: each of its bonuses at the value for four.
    const auto& lines = prepare.TribeBonuses().Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().CurrentTribePower, UiBattlePrepareTribeBonuses::TribePower::PowerOfFour);
    // The harbour rats' health bonus, "+5%/+10%/+15%", at four of them.
    EXPECT_EQ(prepare.TribeBonuses().ShownTexts().front(), "Dockers who are hard to sink.\n(4/4) Health : +15%");
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        // The squad is announced again after the switch, so that the pictures are taken with texts
        // built in the new language.
        prepare.SquadWasUpdated();
        ShootEverySize(std::string("battle-prepare-") + language);
    }

    // The mode button turns the picture into the car's bonuses and back.
    prepare.Car().TryToChangeMode();
    EXPECT_EQ(prepare.Car().CurrentMode(), UiBattlePrepareCarElement::Mode::CarDescription);
    std::string bonuses;
    // Each description ends with a line break, the last one too, so the expected text is not
    // trimmed.
    for (const auto& bonus : Player.Data->GetCarTemplate("Van").Bonuses) bonuses += bonus.Description.Value() + "\n";
    EXPECT_EQ(prepare.Car().Description(), bonuses);
    Ui.Screenshot("battle-prepare-car-bonuses");
    prepare.Car().TryToChangeMode();
    EXPECT_EQ(prepare.Car().CurrentMode(), UiBattlePrepareCarElement::Mode::CarIcon);
}

TEST_F(BattlePrepareTest, AFighterInAnotherGangsOutfitCountsForBothGangsAsInTheBattle) {
    Start();
    // Ivan, of the harbour rats, in the outfit of the iron line, with none of his five items fitted.
    Player.Give({{"IvanCaptainSkin", 1}});
    Player.Equip("Ivan", "IvanCaptainSkin", ItemSlot::Skin);
    Open();
    auto squad = std::make_shared<SquadData>();
    const std::vector<std::string> fighters = {"Ivan", "VovevAvuvi", "Ludmila", "Bishop"};
    for (std::size_t slot = 0; slot < fighters.size(); ++slot) {
        squad->Squad[slot] = Core().ItemsCache->PlaycardCardsData.At(fighters[slot]);
    }
    // Guards the premise: if the outfit had not reached the cache, the fighter would count for one
    // gang and the checks below would prove nothing.
    ASSERT_EQ(squad->Squad[0]->CurrentSkinTemplate()->Id, "IvanCaptainSkin");
    StateParameters().SquadData.Set(squad);
    Prepare().SquadWasUpdated();
    Settle();

    // He keeps his own gang's count of four, as the battle grants it, and is one of the iron line, which is no bonus.
    const auto& bonuses = Prepare().TribeBonuses();
    // Two gangs are counted, four of the harbour rats and one of the iron line. A count of one
    // makes no line, which leaves a single line.
    ASSERT_EQ(bonuses.Lines().size(), 1u);
    EXPECT_EQ(bonuses.Lines().front().CurrentTribePower, UiBattlePrepareTribeBonuses::TribePower::PowerOfFour);
    EXPECT_EQ(bonuses.ShownTexts().front(), "Dockers who are hard to sink.\n(4/4) Health : +15%");
}

TEST_F(BattlePrepareTest, EmptyPlacesInviteAFighterAndAreRefusedInMultiplayer) {
    Start();
    Open();
    Squad({0, 2});
    auto& prepare = Prepare();
    const std::string add = Player.Data->LocalizationStrings().BattlePrepareEmptyPlaycard();
    EXPECT_EQ(prepare.Slot(1).Name(), add);
    EXPECT_EQ(prepare.Slot(3).Name(), add);
    // An empty slot still reports its three marks, all of them unfilled, rather than an empty
    // list.
    EXPECT_THAT(prepare.Slot(1).Filled(), ElementsAre(false, false, false));
    // The total adds up slots 0 and 2; the empty places add nothing to it.
    EXPECT_EQ(prepare.SquadLevel(), std::to_string(prepare.Slot(0).Card().CurrentPlayCardData()->Level() +
                                                   prepare.Slot(2).Card().CurrentPlayCardData()->Level()));
    EXPECT_TRUE(prepare.TribeBonuses().Lines().front().CurrentTribePower ==
                UiBattlePrepareTribeBonuses::TribePower::PowerOfTwo);
    Ui.Screenshot("battle-prepare-two");
    // Slot 1 is empty and no campaign mission has been entered, so the press is answered with an
    // exception instead of a choice of fighter.
    EXPECT_THROW(prepare.PlaycardChangePressed(&prepare.Slot(1).Card()), InvalidOperationException);
    // Null entries are refused as well: the panel wants a list of fighters without gaps.
    EXPECT_THROW(prepare.UpdatePlaycardEquipped({nullptr, nullptr}), Exception);

    // One fighter counts for no tribe: the panel says how a bonus comes.
    Squad({0});
    EXPECT_TRUE(prepare.TribeBonuses().IsEmptyShown());
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(Player.Data->GetLocalizationString("BattlePrepareNoTribeBonus").Text.Value()));

    // No car: the slot draws an empty car place under its title, and the chosen car's picture replaces it.
    EXPECT_FALSE(prepare.Car().ShowsEmptyLook());
    // The same two fighters without and then with a car, so that the car slot is seen to change in
    // both directions.
    Squad({0, 2}, false);
    EXPECT_EQ(prepare.Car().CurrentMode(), UiBattlePrepareCarElement::Mode::Empty);
    EXPECT_EQ(prepare.Car().Title(), Player.Data->LocalizationStrings().BattlePrepareEmptyCarTitle());
    EXPECT_TRUE(prepare.Car().ShowsEmptyLook());
    Ui.Screenshot("battle-prepare-no-car");
    Squad({0, 2});
    EXPECT_EQ(prepare.Car().CurrentMode(), UiBattlePrepareCarElement::Mode::CarIcon);
    EXPECT_FALSE(prepare.Car().ShowsEmptyLook());
}

TEST_F(BattlePrepareTest, ATribeWithoutItsSmallIconKeepsItsBonusLinesWithABlankBadge) {
    Start();
    Open();
    Squad({0, 1, 2, 3});
    auto& bonuses = Prepare().TribeBonuses();
    std::vector<Shared<PlaycardData>> squad;
    // The fighters are copied out of the slots so that the panel can be called directly, without
    // going through the whole canvas.
    for (std::size_t i = 0; i < 4; ++i) squad.push_back(Prepare().Slot(i).Card().CurrentPlayCardData());
    const PlaycardSkinSet* gang = squad.front()->CurrentSkinSetTemplate();
    ASSERT_TRUE(gang);
    // The set belongs to the loaded game data, so the change is seen by everything that reads it
    // and has to be undone below.
    auto& changed = const_cast<PlaycardSkinSet&>(*gang);
    const auto icons = changed.IconSet;
    changed.IconSet = {};
    // The failure is caught as text, so that the icons are put back even when the update throws.
    // The expectations wait until after that.
    const std::string failure = FailureOf([&] { bonuses.UpdatePlaycardEquipped(squad); });
    const bool shown = !bonuses.ShownTexts().empty();
    changed.IconSet = icons;
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(shown);
}

TEST_F(BattlePrepareTest, ATribesBonusListKeepsItsWellFormedEntriesInOrder) {
    Start();
    Open();
    PlaycardSkinSet tribe;
    tribe.Id = "Test";
    // Split at the semicolons this gives A, an empty entry, B, C and D. The empty entry and B,
    // which has no "$" part, are dropped, so three remain. The number of values is free: C has one
    // and D has four.
    tribe.EffectInfos = "A$1/2/3;;B;C$+1;D$5%/10%/15%/20%";
    const auto parameters = GetSkinSetEffectParameters(tribe, Prepare().Log());
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].first, "A");
    EXPECT_THAT(parameters[0].second, ElementsAre("1", "2", "3"));
    EXPECT_EQ(parameters[1].first, "C");
    EXPECT_EQ(parameters[2].first, "D");
    EXPECT_THAT(parameters[2].second, ElementsAre("5%", "10%", "15%", "20%"));
    // The second A is refused although C stands between the two: a name may occur once in the
    // whole list, not merely once in a row.
    tribe.EffectInfos = "A$1/2/3;C$+1;A$4/5/6";
    EXPECT_THROW(GetSkinSetEffectParameters(tribe, Prepare().Log()), ArgumentException);
    EXPECT_EQ(
        UiBattlePrepareTribeBonuses::GetPlaycardCountByPower(UiBattlePrepareTribeBonuses::TribePower::PowerOfThree),
        "(3/4)");
    // One fighter earns no bonus, so there is no count to show, where three give "(3/4)".
    EXPECT_EQ(UiBattlePrepareTribeBonuses::GetPlaycardCountByPower(UiBattlePrepareTribeBonuses::TribePower::PowerOfOne),
              "");
}

}  // namespace
}  // namespace scorvex::test

#include "shared/data/strategy/campaign.h"

namespace scorvex::test {
namespace {

TEST_F(BattlePrepareTest, ACampaignKeepsItsRequiredFighterAndCarAndOpensEmptyPlaces) {
    Start();
    Open();
    Squad({0, 1});
    auto& prepare = Prepare();
    const PlaycardTemplate& required = *prepare.Slot(0).Card().CurrentPlayCardData()->PlaycardTemplate;
    CampaignMission mission;
    // The cast reaches the assignment of the base list. The list is given the template's address,
    // so the mission refers to the fighter already standing in slot 0.
    static_cast<DocumentList&>(mission.RequiredPlaycards) = DocumentList(std::vector<const Document*>{&required});
    // The canvas is handed the mission's address, and the mission is a local, so it has to outlive
    // the presses below.
    prepare.EnterToState(Machine().GetState("UiTestBattlePrepareState"), &mission);
    prepare.SquadWasUpdated();
    Settle();

    // The required fighter stays, with the reason below it.
    prepare.PlaycardChangePressed(&prepare.Slot(0).Card());
    Ui.Step(3);
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(Player.Data->LocalizationStrings().PlaycardAlreadySettedBattlePrepare()));
    Ui.Screenshot("battle-prepare-required");
    // An empty place opens the campaign's choice of fighter for that place (the choice screen is not here).
    prepare.PlaycardChangePressed(&prepare.Slot(3).Card());
    Settle();
    // The parameter counts places from one: the slot at index 3 is written as 4.
    EXPECT_EQ(StateParameters().SlotIndex.Value(), 4);
    // Without a car of its own the campaign lets the car be chosen; with one it says why not.
    mission.RequiredCar = Player.Data->FindCarTemplate("Van");
    prepare.CarPressed(nullptr);
    Ui.Step(3);
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(Player.Data->LocalizationStrings().CarAlreadySettedBattlePrepare()));
    // Opening the choice of fighter logs an error, as that screen is not registered here. Any
    // other error fails the test.
    for (const auto& error : TakeErrors()) EXPECT_THAT(error, testing::HasSubstr("not registered")) << error;
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(BattlePrepareTest, TheSquadReadsInTheLanguageThatThePlayerSwitchesTo) {
    Start();
    Open();
    InLanguage("en-US");
    Squad({0, 1, 2, 3});
    auto& prepare = Prepare();
    // Kept as a copy, because the panel's own texts are replaced by the switch.
    const std::vector<std::string> english = prepare.TribeBonuses().ShownTexts();
    InLanguage("ru-RU");
    Settle();
    // The test does not call SquadWasUpdated after the switch, unlike the one with the
    // screenshots: the change of language has to be enough to renew the texts.
    EXPECT_NE(prepare.TribeBonuses().ShownTexts(), english);
    const auto& data = prepare.Slot(0).Card().CurrentPlayCardData();
    ASSERT_TRUE(data);
    EXPECT_EQ(prepare.Slot(0).Name(), data->CurrentSkinTemplate()->Item->DisplayName.Value());
}

}  // namespace
}  // namespace scorvex::test
