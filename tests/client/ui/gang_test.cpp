// The gang screen: the list with its filters, the picked fighter's panel, and where its buttons lead.

#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/playcard/equipment_slot.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/playcard/full_screen_canvas.h"
#include "client/screens/playcard/info_screens.h"
#include "client/screens/playcard/level_up_canvas.h"
#include "client/screens/playcard/management_canvas.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/training/training_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "engine/ui/box.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

// Fixture for the gang screen. Its helpers look a canvas up by name at the moment of the call and
// hold nothing themselves, so a test may call them before or after a change of screen. The cast is
// to a reference, so a canvas of another type under that name throws std::bad_cast instead of
// giving a null to test for. The fixtures further down derive from this one and use the same
// helpers.
class GangScreenTest : public TrainingFixture {
protected:
    UiGangState& State() const { return Machine().GetState<UiGangState>(); }
    UiGangListCanvas& List() const {
        return dynamic_cast<UiGangListCanvas&>(Dereference(Canvases().FindCanvas("UiGangListCanvas")));
    }
    UiGangPlaycardInfoCanvas& Info() const {
        return dynamic_cast<UiGangPlaycardInfoCanvas&>(Dereference(Canvases().FindCanvas("UiGangPlaycardInfoCanvas")));
    }
    LocalizationStringsGetter Texts() const { return Player.Data->LocalizationStrings(); }
    // False covers two cases: the path leads to no node, or the node is there but inactive. A
    // misspelt path therefore looks the same as a hidden node. Where the difference matters, the
    // tests ask Ui.TryFind for nullptr, or reach the child node and read IsActive from it.
    bool Shown(std::string_view path) const {
        const engine::Node* node = Ui.TryFind(path);
        return node && node->IsActive();
    }
    /// The template ids of the cards that the list shows, in its order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        // An entry is skipped if it is null, if its node is inactive or if it holds no data, and
        // data is checked before GetTemplateId is called. The result is thus what the player would
        // see listed, and an empty vector means that no card is on show.
        for (const auto& card : List().PlaycardElements()) {
            if (card && card->GetNode().IsActive() && card->GetData()) ids.push_back(card->GetTemplateId());
        }
        return ids;
    }
    /// The first chapter is number 0.
    std::int32_t ChapterNumberOf(const CampaignChapter* chapter) const {
        // Counting starts at -1 because the loop adds one for the chapter itself before it steps
        // to the previous one. The first chapter, with no previous one, gives 0; the third gives
        // -1, 0, 1, 2, so 2. A null chapter never enters the loop and yields -1, which no real
        // chapter has.
        std::int32_t number = -1;
        for (; chapter; chapter = chapter->PrevChapter.Get()) ++number;
        return number;
    }
};

// Walks the main path of the screen: the pick made on opening, a click on another card, the
// panel's texts against the playcard's own values, the two tabs, and the upgrade button that leads
// to the management.
TEST_F(GangScreenTest, APickedFighterIsDescribedAndItsUpgradeOpensItsManagement) {
    OpenGang();
    ASSERT_TRUE(Machine().IsCurrentState<UiGangState>());
    // The shared parameter PlaycardData is the link between list and panel: the list's pick goes
    // into it and the panel shows what it holds. Several tests below set it directly instead of
    // clicking a card.
    EXPECT_EQ(Info().ShownPlaycard(), Machine().Parameters.PlaycardData.Value()) << "the list's own pick";
    EXPECT_TRUE(State().IsSubscribed());

    Ui.Click(CardOf("Bishop"));
    Settle();
    // The expected values come from the very record in the ItemsCache, and the next check compares
    // addresses. A panel holding a copy with equal contents would fail it.
    const auto& bishop = *Core().ItemsCache->PlaycardCardsData.At("Bishop");
    EXPECT_EQ(Info().ShownPlaycard().get(), &bishop);
    const auto& card = Dereference(CardOf("Bishop").GetComponent<PlaycardCardElement>());
    // Needed before the comparison that follows: if both the card's entity and the playcard's were
    // null, they would be equal and the check would prove nothing.
    ASSERT_NE(bishop.Entity.Get(), nullptr);
    EXPECT_EQ(card.GetEntity(), bishop.Entity.Get()) << "the card names the playcard it shows";
    EXPECT_EQ(TextAt("Details/NameLabel"), bishop.CurrentSkinTemplate()->Item->DisplayName.Value());
    EXPECT_EQ(TextAt("Details/LevelLabel"), Texts().LevelPlayerParameterInfo() + " 1");
    EXPECT_EQ(TextAt("HitPoints/Value"), std::to_string(bishop.HitPoints()));
    EXPECT_EQ(TextAt("Attack/Value"), std::to_string(bishop.WeaponDamage()));
    EXPECT_EQ(TextAt("AttackDistance/Value"), bishop.WeaponAttackZone());
    EXPECT_TRUE(Shown("Actions/UpgradeButton"));
    EXPECT_FALSE(Shown("Actions/SelectButton")) << "the gang screen fills no squad";
    EXPECT_FALSE(Shown("Actions/LockedLabel"));

    // The ability tab, and back; the open tab's caption is black.
    Ui.Click("Tabs/AbilityToggle");
    // The two containers exclude each other: opening the ability tab must hide the parameters, and
    // going back must show them again. Both halves are checked, as a tab that merely adds its
    // container would leave the two on top of each other.
    EXPECT_EQ(Info().CurrentMode(), UiGangPlaycardInfoCanvas::Mode::Ability);
    EXPECT_TRUE(Shown("Details/AbilityContainer"));
    EXPECT_FALSE(Shown("Details/ParametersContainer"));
    Ui.Click("Tabs/ParametersToggle");
    EXPECT_TRUE(Shown("Details/ParametersContainer"));
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    Ui.Screenshot("gang-picked");

    // The upgrade button opens the management.
    Ui.Click("Actions/UpgradeButton");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
}

// A fighter in another gang's outfit counts for his own gang too however few items he has, as the battle grants it:
// the badge of the gang that lists him shows no lock.
TEST_F(GangScreenTest, TheSecondGangOfAFighterWithoutItemsShowsNoLock) {
    Player.Give({{"Nettle", 1}, {"NettleHazmatSkin", 1}});
    // Both the fighter and the outfit are given first, since Equip works on items that the player
    // owns. The cards are refilled after that and the screen is opened last, so that the card and
    // the panel are built from the fighter already dressed.
    Player.Equip("Nettle", "NettleHazmatSkin", ItemSlot::Skin);
    RefillCards();
    OpenGang();
    Ui.Click(CardOf("Nettle"));
    Settle();
    const auto& nettle = *Core().ItemsCache->PlaycardCardsData.At("Nettle");
    ASSERT_EQ(Info().ShownPlaycard().get(), &nettle);
    // The outfit put on above does not count among EquippedItems. This holds the test to the case
    // in its name: a second gang, and not one item worn.
    ASSERT_TRUE(nettle.PlaycardComponent->EquippedItems.empty());
    const engine::Node& badge = Ui.Find("Portrait/SecondTribeInfoButton");
    // The Lock node is looked up under the badge and must exist but be inactive. Asking Shown
    // would also accept a badge that has no such node.
    EXPECT_FALSE(Dereference(badge.FindChild("Lock")).IsActive());
}

// Before a battle against players, the squad in the world is the one being filled: a fighter outside it may take the
// place, and one already in it is not offered again.
TEST_F(GangScreenTest, BeforeABattleAFighterOutsideTheSquadIsOfferedForThePlace) {
    Player.Give({{"Thug", 1}});
    RefillCards();
    const auto& cards = Core().ItemsCache->PlaycardCardsData;
    const auto& ivan = cards.At("Ivan");
    ASSERT_NE(Player.Playcard("Ivan").SquadOrdinalNumber, 0) << "a new account's squad";
    // A SquadOrdinalNumber of 0 means that the fighter has no place in the squad, and another
    // number is the place he holds. The two asserts make sure that Ivan is inside and Thug outside
    // before the panel is asked about either.
    ASSERT_EQ(Player.Playcard("Thug").SquadOrdinalNumber, 0);
    // SlotIndex names the place being filled and is set before the move, so that the state finds
    // it on entry. Here it is Ivan's own place, which is why he is the first one shown and is not
    // offered for it.
    Machine().Parameters.SlotIndex.Set(Player.Playcard("Ivan").SquadOrdinalNumber);
    Machine().MoveToUiSquadPlaycardSelectState(WeaponType::None, ivan, GangScreenMode::SquadSelect);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSquadPlaycardSelectState>());
    EXPECT_EQ(Info().ShownPlaycard(), ivan) << "the place's own fighter first";
    EXPECT_FALSE(Shown("Actions/SelectButton")) << "Ivan holds the place already";
    EXPECT_TRUE(Shown("Actions/UpgradeButton"));

    Machine().Parameters.PlaycardData.Set(cards.At("Thug"));  // as the list's pick of it
    Settle();
    EXPECT_EQ(Info().ShownPlaycard(), cards.At("Thug"));
    EXPECT_TRUE(Shown("Actions/SelectButton"));
    // The tutorial points down at the select button from above: the upgrade stands below it, clear of the arrow.
    const auto area = [&](std::string_view path) { return engine::Box::Of(Ui.Find(path)).ScreenArea(); };
    // Y grows upwards, so the upgrade button lies wholly below the select button when its top edge
    // is not above the other's bottom edge. With the upgrade from 100 to 160 and the select from
    // 170 to 230, 160 <= 170 passes; edges that touch pass as well.
    EXPECT_LE(area("Actions/UpgradeButton").Max.Y, area("Actions/SelectButton").Min.Y) << "screen areas count up";
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    Ui.Screenshot("squad-select-outsider");
}

TEST_F(GangScreenTest, AFighterInTrainingIsNotOfferedForThePlaceAndThePanelSaysWhy) {
    Player.Give({{"Thug", 1}, {"Money", 1000}});
    // The training is started through the command, as in play, and before the cards are refilled.
    // Thug thus reaches the panel as a fighter who is owned and outside the squad, and his
    // training is the one thing that keeps him from being offered; the test before this one shows
    // him offered without it.
    Player.Run(StartTrainingCommand(Player.ItemId("Thug"), false));
    RefillCards();
    const auto& cards = Core().ItemsCache->PlaycardCardsData;
    Machine().Parameters.SlotIndex.Set(Player.Playcard("Ivan").SquadOrdinalNumber);
    Machine().MoveToUiSquadPlaycardSelectState(WeaponType::None, cards.At("Ivan"), GangScreenMode::SquadSelect);
    Settle();
    // Checked on Ivan first, so that the label seen later is known to come from Thug's training
    // and not to stand on the panel for everyone.
    EXPECT_FALSE(Shown("Actions/BusyLabel")) << "Ivan is not busy";
    Machine().Parameters.PlaycardData.Set(cards.At("Thug"));
    Settle();
    EXPECT_FALSE(Shown("Actions/SelectButton"));
    ASSERT_TRUE(Shown("Actions/BusyLabel"));
    // A substring is enough here: the label must contain the reason but may carry further text
    // around it.
    EXPECT_THAT(TextAt("Actions/BusyLabel"), testing::HasSubstr(Texts().TrainingOccupationDescription()));
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    // The callback draws the panel anew for a shot. Setting Thug while Thug is shown could leave
    // the panel as it is, because the same card again changes nothing, so the value goes by way of
    // Ivan and back to Thug.
    ShootWideAndTall("squad-select-in-training", [&] {
        Machine().Parameters.PlaycardData.SetForced(cards.At("Ivan"));
        Machine().Parameters.PlaycardData.SetForced(cards.At("Thug"));
    });
}

// The items cache rebinds a playcard's own record when an outfit is put on; the panel shows it as the card does.
TEST_F(GangScreenTest, AnOutfitPutOnWhileTheFighterIsShownRenamesThePanelAsItsCard) {
    Player.Give({{"IvanCaptainSkin", 1}});
    RefillCards();
    const auto& cards = Core().ItemsCache->PlaycardCardsData;
    // A copy of the shared pointer, not a reference into the cache. It keeps the record alive and
    // remembers which object it was, so that the later comparison can tell a record that was
    // rebound from one that was replaced.
    const auto ivan = cards.At("Ivan");
    Machine().Parameters.SlotIndex.Set(Player.Playcard("Ivan").SquadOrdinalNumber);
    Machine().MoveToUiSquadPlaycardSelectState(WeaponType::None, ivan, GangScreenMode::SquadSelect);
    Settle();
    const std::string before = TextAt("Details/NameLabel");
    // Ties the label to the current outfit before anything changes, so that the name kept in
    // "before" is known to be that of the old outfit.
    ASSERT_EQ(before, ivan->CurrentSkinTemplate()->Item->DisplayName.Value());

    Ui.Click("Actions/UpgradeButton");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    Player.Equip("Ivan", "IvanCaptainSkin", ItemSlot::Skin);
    // Equip changes the player's data, but the client learns of it from the events on the broker.
    // Without this loop the ItemsCache would not be told and the record would keep the old outfit.
    for (const auto& event : Player.Events) MessageBroker::Strategy.Publish(event);  // as the game's world tells
    Settle();
    Machine().MoveBack();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSquadPlaycardSelectState>());
    ASSERT_EQ(cards.At("Ivan"), ivan) << "the same record, rebound";
    const std::string outfit = ivan->CurrentSkinTemplate()->Item->DisplayName.Value();
    // If both outfits had the same name, the label check below would pass even with a panel that
    // was never redrawn.
    ASSERT_NE(outfit, before);
    // This is the hard case for the panel: the playcard is the same object as before, so comparing
    // pointers alone would say that nothing changed, yet its name has to be the new one.
    EXPECT_EQ(Info().ShownPlaycard(), ivan);
    EXPECT_EQ(TextAt("Details/NameLabel"), outfit);
    ShootWideAndTall("squad-select-outfit-on");
}

TEST_F(GangScreenTest, SortingByLevelWhileScrolledDownPicksAnOwnedFighterThatTheListShows) {
    // The window is fixed at a small size so that the list is longer than its view. Only then does
    // scrolling down put the top rows, where the owned fighters end up, out of sight.
    Ui.Resize(1280, 720);
    OpenGang();
    ScrollLines(4);  // among the gangs not yet met
    Ui.Click("Sorting/LevelToggle");
    Settle();
    const auto& picked = Info().ShownPlaycard();
    ASSERT_TRUE(picked);
    // An Entity is what tells an owned fighter from one known by his template alone. Sorted by
    // level the owned ones lead, so the pick must be one of them even though the list was scrolled
    // to fighters who are not owned.
    EXPECT_NE(picked->Entity.Get(), nullptr) << picked->PlaycardTemplate->Id << ": owned fighters lead by level";
    const engine::Rect card = engine::Box::Of(CardOf(picked->PlaycardTemplate->Id)).ScreenArea();
    const engine::Rect list = engine::Box::Of(Ui.Find("UiGangListCanvas/Panel/Reel")).ScreenArea();
    // The card's centre is tested, not its whole area: a card cut a little by the edge of the reel
    // still counts as visible, while one scrolled out of it does not.
    EXPECT_TRUE(list.Contains(card.Center())) << "the picked card is on the visible rows";
    ShootWideAndTall("gang-by-level");
}

TEST_F(GangScreenTest, AFighterNotYetOwnedSaysInWhichChapterAndMissionItIsWon) {
    OpenGang();
    // The expected mission is searched for in the game data rather than written down here, so the
    // test follows the data when the campaign changes. The loops run to their end, and the check
    // for a null mission keeps the first one whose first reward holds the fighter.
    const CampaignMission* mission = nullptr;
    for (const CampaignMission& candidate : Player.Data->GetCampaignMissions()) {
        for (const ItemDrop& drop : candidate.FirstReward) {
            if (!mission && drop.Item && drop.Item->Id == "Dozozura") mission = &candidate;
        }
    }
    ASSERT_NE(mission, nullptr);
    Machine().Parameters.PlaycardData.Set(Core().ItemsCache->PlaycardCardsData.At("Dozozura"));
    Settle();
    EXPECT_FALSE(Shown("Actions/UpgradeButton"));
    EXPECT_FALSE(Shown("Actions/SelectButton"));
    ASSERT_TRUE(Shown("Actions/LockedLabel"));
    // The text has two lines: the notice, then the chapter label, its number and the mission's
    // title. The number is the one counted from 0, so a mission of the first chapter reads 0 on
    // the panel as well.
    EXPECT_EQ(TextAt("Actions/LockedLabel"),
              Format("{0}\n{1} {2} {3}", Texts().GangPlaycardLockedInfo(), Texts().ChapterLabel(),
                     ChapterNumberOf(mission->Chapter.Get()), mission->TitleForCityMap.Value()));
    EXPECT_EQ(Info().ChapterByPlaycard().At("Ludmila"), 0) << "the first chapter counts from 0";
    Ui.Screenshot("gang-not-owned");

    // The same card again changes nothing; no card hides the panel.
    const auto shown = Info().ShownPlaycard();
    // SetData is called with the parameter unchanged and must leave the shown playcard alone.
    // After that the parameter is set to null and the panel is checked with no Settle in between:
    // it has to hide within the call that sets the value.
    Info().SetData();
    EXPECT_EQ(Info().ShownPlaycard(), shown);
    Machine().Parameters.PlaycardData.Set(nullptr);
    EXPECT_FALSE(Shown("UiGangPlaycardInfoCanvas/Band/Actions"));
}

// Two ways to the same texts: the description built straight from a gang's data, then the popup
// behind the badge. In the first, "+5%/+10%/+15%" is cut at the slashes, each value gets its own
// size tag, and one colour tag encloses the three of them.
TEST_F(GangScreenTest, TheGangPopupListsItsBonusesByNameAndValues) {
    OpenGang();
    // The bell ringers' one bonus, "TribeBonusDamage$+5%/+10%/+15%", by its name and its three values.
    EXPECT_EQ(Info().GetTribeDescription(Player.Data->GetPlaycardSkinSet("Bellringers")),
              "Damage <color=#00FF00><size=36>+5%</size>/ <size=36>+10%</size>/ <size=36>+15%</size></color>");

    Ui.Click(CardOf("Bishop"));
    Settle();
    Ui.Click("Portrait/TribeInfoButton");
    Settle();
    const UiPopupData& popup = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(popup.PopupTitleItemData.Title, Texts().TribeInfoPopUpTitle());
    EXPECT_EQ(popup.PopupTitleItemData.FirstRow,
              Core().ItemsCache->PlaycardCardsData.At("Bishop")->CurrentSkinSetTemplate()->DisplayName.Value());
    Ui.Screenshot("gang-tribe-popup");
}

TEST_F(GangScreenTest, OnlyAConfirmedFilterChangesTheListOnTheGangScreenAndOnTraining) {
    OpenGang();
    // Listed returns its ids by value, so this stays the full list to compare with, whatever the
    // filter does to the screen afterwards.
    const auto all = Listed();
    ASSERT_FALSE(all.empty());
    auto& weapons =
        dynamic_cast<UiWeaponTypeFilterCanvas&>(Dereference(Canvases().FindCanvas("UiWeaponTypeFilterCanvas")));
    // Closing without OK leaves the list as it was.
    Ui.Click("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    Settle();
    Ui.Click("SelectAllButton");
    Ui.Click("CloseButton");
    Settle();
    // The popup keeps the chips as they were left, although the list does not follow them yet.
    // Select-all turned them off, closing applied nothing, and so the next OK, without a further
    // click on a chip, hands on an empty filter.
    EXPECT_EQ(Listed(), all);
    // OK hands the whole filter on: none is left.
    Ui.Click("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    Settle();
    Ui.Click("OkButton");
    Settle();
    EXPECT_EQ(weapons.Filter(), WeaponFilter::None);
    EXPECT_THAT(Listed(), IsEmpty());
    // The expected text is taken from the game data by its key, so the check follows the wording
    // there. The training half below then asks for the opposite, that the Empty node does not
    // exist at all once cards are listed.
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(Player.Data->GetLocalizationString("GangListNoFighterFits").Text.Value()))
        << "an empty list says why";
    Ui.Screenshot("gang-filtered-out");

    // The training screen's buttons open the same popups, and they act there too.
    Machine().MoveBack();
    Settle();
    // The training has to be opened from outside the gang screen, which has no route to it; a move
    // made from there would be refused and leave the gang screen up. That is why the test goes
    // back first.
    OpenTraining();
    Ui.Click("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    Settle();
    EXPECT_TRUE(Shown("UiWeaponTypeFilterCanvas/Filter/Window"));
    Ui.Click("SelectAllButton");
    Ui.Click("OkButton");
    Settle();
    // The filter is still None when the popup opens here, so one click on select-all turns the
    // chips on again and OK hands on All. This also shows that the two screens share one filter
    // canvas: it is the same object that was fetched at the start.
    EXPECT_EQ(weapons.Filter(), WeaponFilter::All);
    EXPECT_FALSE(Listed().empty());
    EXPECT_EQ(Ui.TryFind("UiGangListCanvas/Panel/Empty"), nullptr);
    Machine().MoveBack();
    Settle();
    // The popup was closed by OK before this, and going back must not leave its window open over
    // the screen that follows.
    EXPECT_FALSE(Shown("UiWeaponTypeFilterCanvas/Filter/Window")) << "the popup goes with its screen";
}

// A chip that is on lays a light ground under its name and glyph: both must stand out of it, as they do on the dark
// ground of a chip that is off.
TEST_F(GangScreenTest, AWeaponChipsGlyphStandsOutOfItsGroundWhetherOnOrOff) {
    OpenGang();
    Ui.Click("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    Settle();
    // Two passes measure the same five chips in both states: select-all at the end of a pass turns
    // them over for the next. The message tells which state failed, since it reads "on" or "off"
    // from the toggle itself.
    for (int pass = 0; pass < 2; ++pass) {
        // Captured once a pass, after the chips have changed, and shared by the five measurements.
        // A frame kept from the pass before would show the old grounds beside the new glyph
        // colours.
        const auto frame = Ui.Capture();
        for (const char* chip : {"ShotgunToggle", "MachineGunToggle", "SniperToggle", "PistolToggle", "MeleeToggle"}) {
            engine::Node& node = Ui.Find(chip);
            const bool on = node.GetComponent<engine::Toggle>()->IsOn();
            const engine::Color glyph = node.FindChild("Icon")->GetComponent<engine::Image>()->Color;
            // The ground beside the glyph, which keeps to the left: the chip's right end, half way up.
            const engine::Rect area = engine::Box::Of(node).ScreenArea();
            // The glyph's colour comes from its image component, the ground's from the drawn
            // frame. For a chip from x 100 to 260 and y 40 to 80 the pixel read is (236, 60): 24
            // in from the right end, clear of the glyph on the left, and inside the chip's edge.
            const std::string ground = PixelAt(*frame, {area.Max.X - 24, area.Center().Y});
            EXPECT_GE(Contrast(glyph, engine::Color::FromHex(ground).value()), 3.0f)
                << chip << (on ? " on" : " off") << ": the ground is " << ground;
        }
        if (pass == 0) Ui.Screenshot("gang-weapon-filter-chips");
        Ui.Click("SelectAllButton");
        Settle();
    }
}

TEST_F(GangScreenTest, ReadsInBothLanguagesAtEverySize) {
    OpenGang();
    Ui.Click(CardOf("Ludmila"));
    Settle();
    // A change of language leaves the shown card as it was drawn; the next pick draws it in the new language.
    const std::string english = TextAt("Details/LevelLabel");
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    // The canvases are told of the new language by hand, since setting it with the helper is a
    // separate step here. The check below fixes what they do about it: the card already drawn
    // keeps its English text.
    for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    Settle();
    EXPECT_EQ(TextAt("Details/LevelLabel"), english);
    // Clicking Ludmila while she is shown would change nothing, so another card is picked in
    // between. That makes the second click a real change, which draws the panel in the language
    // now set.
    const auto pickAgain = [&] {
        Ui.Click(CardOf("Ivan"));
        Settle();
        Ui.Click(CardOf("Ludmila"));
    };
    // The expected label is built inside the callback, where Texts() is asked after the language
    // has been changed. A string prepared before this call would be in one language and fail in
    // the other.
    ShootInEveryLanguageAndSize("gang", pickAgain, [&](std::string_view) {
        EXPECT_EQ(TextAt("Details/LevelLabel"), Texts().LevelPlayerParameterInfo() + " 1");
    });
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// Adds the management screen of one playcard to the gang screen's helpers. Tests here follow one
// order: change what the player owns, refill the cards, then open the management, because the
// screen is given the record that the ItemsCache holds at that moment.
class PlaycardScreenTest : public GangScreenTest {
protected:
    UiPlaycardParametersInfoCanvas& Parameters() const {
        return dynamic_cast<UiPlaycardParametersInfoCanvas&>(
            Dereference(Canvases().FindCanvas("UiPlaycardParametersInfoCanvas")));
    }
    // Goes through the gang screen, which has a declared route to the management. The playcard is
    // looked up after the gang screen is open, and it need not be owned: a fighter known by his
    // template alone can be shown too.
    void OpenManagement(const std::string& playcardTemplateId) {
        OpenGang();
        Machine().MoveToUiPlaycardManagementState(Core().ItemsCache->PlaycardCardsData.At(playcardTemplateId));
        Settle();
    }
};

TEST_F(PlaycardScreenTest, ShowsTheCardsTowardsTheNextLevelAndTheUpgradePrice) {
    Player.Give({{"Ivan", 2}});
    RefillCards();
    OpenManagement("Ivan");
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // The label reads as cards held, a slash, and cards needed for the next level. Both numbers
    // come from the playcard, so the test holds whatever the level table asks.
    EXPECT_EQ(TextAt("Level/Count/Text"), Format("{0}/{1}", ivan.CardQuantity(), ivan.CardsCountForLevelUp()));
    EXPECT_EQ(TextAt("Stats/HitPoints/Value"), std::to_string(ivan.HitPoints())) << "no equipment, no bonus";
    EXPECT_EQ(TextAt("Stats/Speed/Value"), std::to_string(ivan.Speed()));
    EXPECT_EQ(TextAt("Stats/AttackDistance/Value"), ivan.WeaponAttackZone());
    EXPECT_EQ(TextAt("PlaycardLevelUpButton/Caption"), Texts().InventoryPlaycardUpgradeButton());
    // The size is asserted before the loop, since with no slots at all the loop would pass without
    // checking anything.
    ASSERT_EQ(Parameters().Slots().size(), 5u);
    for (const auto& slot : Parameters().Slots()) EXPECT_TRUE(slot->IsEmpty());
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    Ui.Screenshot("playcard-management");

    // The upgrade offers the price that the command then charges.
    Ui.Click("PlaycardLevelUpButton");
    Settle();
    const UiPopupData& popup = Popups().Popup().CurrentPopupData();
    // Only the presence of a price is checked here. That it equals what the command takes is the
    // subject of the next test.
    ASSERT_TRUE(popup.Price);
    Ui.Screenshot("playcard-upgrade-offer");
}

TEST_F(PlaycardScreenTest, TheUpgradeOfferShowsWhatTheUpgradeCharges) {
    // With cards missing the upgrade is paid in gold; with enough cards it costs the ordinary price. The button shows
    // the same price as the offer.
    struct Case {
        // How many of Ivan's cards are added before the pass, and whether the upgrade is then
        // expected to cost gold. The same flag is passed on to the command, so offer and charge
        // are asked for in the same way.
        std::int32_t cardsGiven;
        bool isPaid;
    };
    Player.Give({{"Money", 100000}, {"RealMoney", 10000}});
    auto& items = Player.Helpers().Items;
    // Both cases run on one account and in this order. The first pays gold for the missing cards
    // and raises Ivan a level; the second adds 20 cards to what is left, enough for the ordinary
    // price of the level he has then reached.
    for (const auto& [cardsGiven, isPaid] : {Case{2, true}, Case{20, false}}) {
        SCOPED_TRACE(isPaid ? "paid" : "ordinary");
        Player.Give({{"Ivan", cardsGiven}});
        RefillCards();
        OpenManagement("Ivan");
        Ui.Click("PlaycardLevelUpButton");
        Settle();
        ASSERT_TRUE(Popups().Popup().CurrentPopupData().Price);
        // A copy, because the popup is closed a few lines on while the price is still needed for
        // the comparison with the charge.
        const ItemsWithQuantity shown = *Popups().Popup().CurrentPopupData().Price;
        EXPECT_EQ(shown.Contains("RealMoney"), isPaid);
        EXPECT_EQ(Parameters().LevelUpButton().Price(), shown) << "the button shows the price that the offer charges";
        Popups().Popup().TryToClose();
        Settle();

        ItemsWithQuantity before;
        // Quantities are noted for the items that the offer names, and the difference after the
        // command is what was taken. With 10000 of an item before and 9960 after, taken is 40, and
        // this has to equal the offered amount for each item in the price.
        for (const auto& [id, count] : shown) before[id] = items.GetQuantity(id);
        // The command wants the id of the player's own item, not the template's id "Ivan", so the
        // first item of that template is looked up for it.
        const std::int32_t ivan = items.GetItem(items.List("Ivan").First()).Id;
        UpgradePlaycardCommand upgrade;
        upgrade.PlaycardItemId = ivan;
        upgrade.IsPaid = isPaid;
        Player.Run(upgrade);
        ItemsWithQuantity taken;
        for (const auto& [id, count] : shown) taken[id] = before[id] - items.GetQuantity(id);
        EXPECT_EQ(taken, shown);
        // Leaves the management so that the next pass opens it anew with the refilled cards,
        // rather than reading the screen as drawn before the upgrade.
        Machine().MoveBack();
        Settle();
    }
}

TEST_F(PlaycardScreenTest, AFighterInTrainingIsToldSoWithANoticeToAcknowledgeAndOfferedNoUpgrade) {
    Player.Give({{"Thug", 1}, {"Money", 1000}});
    Player.Run(StartTrainingCommand(Player.ItemId("Thug"), false));
    RefillCards();
    OpenManagement("Thug");
    Ui.Click("PlaycardLevelUpButton");
    Settle();
    ASSERT_TRUE(Popups().Popup().IsShown());
    // The notice and the upgrade offer come from the same button. What tells them apart is the
    // content: the title and text of the training, OK as the one button left, and no price, so
    // that acknowledging it cannot buy anything.
    const UiPopupData notice = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(notice.Title, Texts().PlaycardOccupationTraining());
    EXPECT_EQ(notice.PopupDescriptionData.Text, Texts().TrainingOccupationBlockDescription());
    EXPECT_TRUE(notice.HasMode(UiPopupMode::WithoutCancelButton));
    EXPECT_FALSE(notice.HasMode(UiPopupMode::WithoutOkButton)) << "its one button acknowledges it";
    EXPECT_FALSE(notice.Price);
}

TEST_F(PlaycardScreenTest, ASlotWithNoPieceThatWouldFitItIsEmptyWithNoPicture) {
    // Game data may leave a slot of a fighter without a piece; the other slots and the screen stay as they are.
    RefillCards();
    OpenManagement("Ivan");
    auto& slot = *Parameters().Slots()[4];
    const PlaycardEquipment& piece = Dereference(Player.Data->FindPlaycardEquipment("MarksmanWatch"));
    // The slot is filled first and both pictures are checked to be on. Otherwise their absence
    // after SetEmpty would say nothing, as they might never have been shown.
    slot.SetData(piece);
    ASSERT_TRUE(slot.GetNode().FindChild("Icon")->IsActiveSelf());
    ASSERT_TRUE(slot.GetNode().FindChild("Rarity")->IsActiveSelf());
    // The first argument is the piece that would fit the slot, here none, and the second is the
    // slot's number. A null piece must be accepted, and the number kept, so that the slot still
    // knows its place among the five.
    EXPECT_NO_THROW(slot.SetEmpty(nullptr, 4));
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot.SlotId(), 4);
    EXPECT_EQ(slot.Equipment(), nullptr);
    EXPECT_FALSE(slot.GetNode().FindChild("Icon")->IsActiveSelf()) << "the piece shown before is gone";
    EXPECT_FALSE(slot.GetNode().FindChild("Rarity")->IsActiveSelf());
    // An empty slot may well show a picture: that of the piece that would fit it. So IsEmpty and a
    // visible icon do not exclude each other, and the icon goes away only where there is no such
    // piece.
    EXPECT_TRUE(Parameters().Slots()[0]->GetNode().FindChild("Icon")->IsActiveSelf()) << "the cap that would fit";
}

TEST_F(PlaycardScreenTest, AnEmptySlotWithNothingToFitInItSaysSoAndStaysOnTheScreen) {
    RefillCards();
    OpenManagement("Ivan");
    auto& slot = *Parameters().Slots()[0];
    // The test depends on the player owning nothing that fits. With a cap in stock the click would
    // have something to offer and no notice would be due.
    ASSERT_TRUE(slot.IsEmpty()) << "a new gang owns no equipment";
    Ui.Click(slot.GetNode());
    Settle();
    ASSERT_TRUE(Popups().Popup().IsShown());
    const UiPopupData notice = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(notice.Title, Texts().PlaycardEquipmentNoItems());
    EXPECT_EQ(notice.PopupDescriptionData.Text, Texts().PlaycardEquipmentNoItemsDescription());
    EXPECT_EQ(notice.UiPopupMode, UiPopupMode::Default) << "the popup's own OK and Cancel";
    Ui.Screenshot("playcard-nothing-fits");
    Popups().Popup().TryToClose();
    Settle();
    // The notice stands in place of a move: after it is closed the management must still be the
    // current state, not a selection screen with nothing in it.
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>()) << "nothing to choose from, so no other screen";
}

TEST_F(PlaycardScreenTest, ALevelUpCountsTheHealthUpToTheNewLevelsAndGoesBack) {
    Player.Give({{"Ivan", 4}, {"Money", 1000}});
    RefillCards();
    OpenManagement("Ivan");
    auto& items = Player.Helpers().Items;
    UpgradePlaycardCommand upgrade;
    upgrade.PlaycardItemId = items.GetItem(items.List("Ivan").First()).Id;
    Player.Run(upgrade);
    // The second refill is needed after the upgrade. The level-up screen takes the level and the
    // hit points from the cached playcard, which would otherwise still be the one of level 1.
    RefillCards();
    Machine().MoveToUiPlaycardLevelUpState(Core().ItemsCache->PlaycardCardsData.At("Ivan"));
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardLevelUpState>());
    auto& screen = dynamic_cast<UiPlaycardLevelUp&>(Dereference(Canvases().FindCanvas("UiPlaycardLevelUp")));
    const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // Level 2 has one digit, which goes into the left place while the right one stays empty. The
    // levels with two digits are covered by the plain test below.
    EXPECT_EQ(TextAt("Stage/Plate/Digits/Left"), "2");
    EXPECT_EQ(TextAt("Stage/Plate/Digits/Right"), "");
    // The target is known from the start, while the shown value runs up to it. So the first is
    // compared at once with the new hit points, and the second must still be below them.
    EXPECT_EQ(screen.CurrentLevelHitPoints(), ivan.HitPoints());
    EXPECT_LT(screen.ShownHitPoints(), static_cast<float>(ivan.HitPoints())) << "it starts from the last level's";
    Ui.Screenshot("playcard-level-up");
    // Lets the count run out before the label is read. Read earlier, it would show some value on
    // the way and not the final one.
    Pass(9);
    EXPECT_EQ(TextAt("Stats/Health/Value"), std::to_string(ivan.HitPoints())) << "the count ends on the new value";
    Pass(5);
    Ui.Screenshot("playcard-level-up-end");
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());

    Ui.Click("UiPlaycardLevelUp/Continue");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
}

// Needs no fixture, as LevelDigits and CountUpFor are static and depend on their arguments alone.
TEST(PlaycardLevelUp, ShowsTheLevelInOneOrTwoDigitsAndCountsUpInClampedSteps) {
    using Digits = UiPlaycardLevelUp::Digits;
    EXPECT_EQ(UiPlaycardLevelUp::LevelDigits(7), (Digits{.Left = 7}));
    EXPECT_EQ(UiPlaycardLevelUp::LevelDigits(12), (Digits{.Left = 1, .Right = 2, .LeftX = 0.15f, .RightX = -0.15f}));
    // The first two rows fit gain / 66: 33 / 66 is 0.5 and 660 / 66 is 10. For 3300 that would be
    // 50, but 30 is expected, so the step is held at an upper limit. The interval shrinks with the
    // gain throughout: 0.2 / 660 is about 0.0003.
    for (const auto& [gain, step] : {std::pair(33, 0.5f), std::pair(660, 10.0f), std::pair(3300, 30.0f)}) {
        EXPECT_FLOAT_EQ(UiPlaycardLevelUp::CountUpFor(gain).Step, step) << gain;
        EXPECT_FLOAT_EQ(UiPlaycardLevelUp::CountUpFor(gain).Interval, 0.2f / static_cast<float>(gain)) << gain;
    }
    // Only the step is checked for a gain of 0, because the interval's formula divides by the gain
    // and gives no finite number to expect.
    EXPECT_FLOAT_EQ(UiPlaycardLevelUp::CountUpFor(0).Step, 0) << "no gain adds nothing";
}

TEST_F(PlaycardScreenTest, TheSpeedUpOfAFittingOffersWhatTheBoostCharges) {
    // A gang that may wear equipment, with a cap being fitted onto Ivan.
    Player.Give({{"MarksmanCap", 1}, {"RealMoney", 500}, {"Money", 5000}});
    auto& items = Player.Helpers().Items;
    // Commands take the ids of the player's items, while the test knows template ids. This returns
    // the first item of a template, so the player must own one.
    const auto idOf = [&](std::string_view templateId) { return items.GetItem(items.List(templateId).First()).Id; };
    Player.Run(StartPlaycardEquippingCommand(idOf("Ivan"), idOf("MarksmanCap"), false));
    Pass(60);
    RefillCards();
    OpenManagement("Ivan");
    const auto& slot = *Parameters().Slots()[0];
    ASSERT_TRUE(slot.Process());
    // The id is kept now because the boost at the end names the process by it, long after the
    // popups in between have been opened and closed.
    const std::int32_t processId = slot.Process()->Id;

    Ui.Click(slot.GetNode());
    Settle();
    const UiPopupData& popup = Popups().Popup().CurrentPopupData();
    ASSERT_TRUE(popup.PriceGetter);
    // Unlike the upgrade offer, which holds a fixed price, this popup holds a function that works
    // the price out when called. The result is kept here and compared at the end with what the
    // boost takes.
    const ItemsWithQuantity shown = (*popup.PriceGetter)();
    ASSERT_FALSE(shown.empty());
    Ui.Screenshot("playcard-fitting-speed-up");

    // The piece's rarity reads in the player's language.
    Popups().Popup().TryToClose();
    Settle();
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    Ui.Click(slot.GetNode());
    Settle();
    const auto* common = Player.Data->FindLocalizationString("Common");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(Popups().Popup().CurrentPopupData().PopupTitleItemData.SecondRow, common->Text.Value());
    // Guards the check above it: if the translation were the same word as the key, a popup that
    // ignored the language would pass too.
    EXPECT_NE(common->Text.Value(), "Common");
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);

    const auto before = items.GetQuantity("RealMoney");
    Player.Run(BoostProcessCommand(processId, false));
    // The gold taken by the boost must equal the gold in the price kept earlier. An offer without
    // gold would count as 0, and then the boost would have to take none.
    EXPECT_EQ(shown.GetValueOrDefault("RealMoney"), before - items.GetQuantity("RealMoney"))
        << "the price shown is the price charged";
}

TEST_F(PlaycardScreenTest, AFighterShownFromItsTemplateHasFiveEmptySlotsWithNoPicture) {
    OpenGang();
    const auto notOwned = Core().ItemsCache->PlaycardCardsData.At("Dozozura");
    // Dozozura is not owned, so his record is built from the template and has no item of the
    // player behind it. The assert keeps the test on that case should a new account ever come to
    // own him.
    ASSERT_EQ(notOwned->PlaycardManagementState, PlaycardManagementState::Template);
    Machine().MoveToUiPlaycardManagementState(notOwned);
    Settle();
    ASSERT_EQ(Parameters().Slots().size(), 5u);
    // Compare the owned fighter's empty slots, which may show the piece that would fit. Here the
    // slots must hold no piece at all, not even a default one from the template.
    for (const auto& slot : Parameters().Slots()) {
        EXPECT_TRUE(slot->IsEmpty());
        EXPECT_EQ(slot->Equipment(), nullptr) << "no default piece is shown";
    }
}

// A move without a declared route is dropped and the current state stays. The second half matters
// as much: the refusal must leave nothing pending that would block the next move, so a declared
// one is made right after it.
TEST_F(GangScreenTest, ARefusedMoveLeavesTheWayOpenForADeclaredOne) {
    OpenGang();
    const auto picked = Machine().Parameters.PlaycardData.Value();
    Machine().MoveToUiTrainingState(GangScreenMode::Training, nullptr);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiGangState>()) << "the gang screen does not lead to training";
    Machine().MoveToUiPlaycardManagementState(Core().ItemsCache->PlaycardCardsData.At("Ivan"));
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    (void)picked;
}

TEST_F(PlaycardScreenTest, TheTribesEffectShimmersOverTheBigPictureWhileTheScreenIsOpen) {
    Player.Give({{"Ivan", 1}});
    RefillCards();
    OpenManagement("Ivan");
    ASSERT_NE(Core().ItemsCache->PlaycardCardsData.At("Ivan")->CurrentSkinSetTemplate(), nullptr);
    Settle();
    // The reference is kept past the move back below, where the same component is read again. The
    // screen is hidden on leaving, not destroyed, and its effect must then be switched off.
    const auto& effect =
        *Ui.Find("UiPlaycardParametersInfoCanvas/Picture/Frame/SkinEffect").GetComponent<engine::Image>();
    EXPECT_TRUE(effect.IsEnabled());
    EXPECT_NE(effect.Texture, nullptr);
    // Nothing else on this screen moves: over one sweep of the band the picture changes only where it shimmers.
    const auto first = Ui.Capture();
    bool shimmered = false;
    // Up to six frames are compared with the first, eight steps apart, so the search covers 48
    // steps and ends at the first difference. One shot would not do: the band could be at a point
    // of its sweep where nothing changes.
    for (int shot = 0; shot < 6 && !shimmered; ++shot) {
        Ui.Step(8);
        shimmered = Ui.Capture()->Pixels != first->Pixels;
    }
    EXPECT_TRUE(shimmered) << "the shimmer lies in the view of the camera that draws it";
    Ui.Screenshot("playcard-parameters-shimmer");

    Machine().MoveBack();
    Settle();
    EXPECT_FALSE(effect.IsEnabled()) << "leaving the screen switches the effect off";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// WithBonus is static and works on the finished text, so the bonus is appended and the value
// itself stays as given. For a bonus of 6 the text gains "(+6)" in tags; for 0 and for -2 it comes
// back unchanged.
TEST_F(PlaycardScreenTest, BonusesShowInBoldGreenOnlyWhenThereAreAny) {
    EXPECT_EQ(UiPlaycardParametersInfoCanvas::WithBonus("120", 6), "120<color=green><b>  (+6)</b></color>");
    EXPECT_EQ(UiPlaycardParametersInfoCanvas::WithBonus("120", 0), "120");
    EXPECT_EQ(UiPlaycardParametersInfoCanvas::WithBonus("120", -2), "120");
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// Covers the screens reached from the management: full-screen pictures, level-up, experience,
// outfits, level and weapon details. Several are drawn over the management, so the paths here
// mostly begin with the canvas name to tell equal node names apart.
class PlaycardViewsTest : public PlaycardScreenTest {
protected:
    template <class T>
    T& CanvasOf() const {
        // Finds the canvas by the name of its class, so the type asked for also decides which
        // canvas is looked up. T appears in no argument and must be written out at the call.
        return dynamic_cast<T&>(Dereference(Canvases().FindCanvas(NameOfClass<T>())));
    }
    /// Raises the player's playcard by that many levels, paying whatever it asks.
    void Upgrade(const std::string& playcardTemplateId, int levels) {
        auto& items = Player.Helpers().Items;
        // Each round hands over cards and money before it upgrades, as each level asks its own
        // price and the round before has spent some. The cards are refilled once, after the last
        // round, so playcards must be read from the cache after this call.
        for (int level = 0; level < levels; ++level) {
            Player.Give({{playcardTemplateId, 1000}, {"Money", 1000000}});
            UpgradePlaycardCommand upgrade;
            upgrade.PlaycardItemId = items.GetItem(items.List(playcardTemplateId).First()).Id;
            Player.Run(upgrade);
        }
        RefillCards();
    }
    /// Gives the player that many of Ivan's cards and opens his level-up over his management screen.
    const auto& OpenIvansLevelUp(int cards) {
        // The cards are added to what the player has, and the cache is refilled before either
        // screen opens. The management is entered first, so that it lies behind the level-up and
        // going back ends there.
        Player.Give({{"Ivan", cards}});
        RefillCards();
        OpenManagement("Ivan");
        const auto& ivan = Core().ItemsCache->PlaycardCardsData.At("Ivan");
        Machine().MoveToUiPlaycardLevelUpState(ivan);
        Settle();
        return ivan;
    }
};

TEST_F(PlaycardViewsTest, TheFullScreenViewShowsEachPictureOfTheLevelsReachedOnceAndStepsBetweenThem) {
    // Each table row: levels gained, then what the list shows, which is each picture of the levels reached once.
    for (const int gained : {2, 7}) {  // to levels 3 and 10, the last
        SCOPED_TRACE(gained);
        // The gains add up on one account: from level 1, two levels lead to 3, and seven more to
        // 10. The second pass thus also sees whatever the first has left on the screens.
        Upgrade("Ivan", gained);
        OpenManagement("Ivan");
        const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
        // Neighbouring levels may share a picture, and a set keeps each id once. If levels 1 and 2
        // had the same picture and level 3 another, it would hold two entries, and the view must
        // then list two and not three.
        std::set<std::string> pictures;
        for (int level = 1; level <= ivan.Level(); ++level) {
            pictures.insert(UiIconHelper::GetBigIconId(*ivan.CurrentSkinTemplate()->IconSet, level));
        }
        Ui.Click("UiPlaycardParametersInfoCanvas/Picture/FullScreenPlaycardButton");
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardSrollState>());
        auto& view = CanvasOf<UiPlaycardFullScreenCanvas>();
        const auto count = static_cast<std::int32_t>(pictures.size());
        ASSERT_EQ(view.Shown().size(), pictures.size());
        // The list opens on its last entry, index count - 1, so there is nothing to the right of
        // it. A way to the left exists only with more than one picture, and after one step left
        // the right button must appear.
        EXPECT_EQ(view.List().SelectedIndex(), count - 1) << "it opens on the newest";
        EXPECT_EQ(Shown("UiPlaycardFullScreenCanvas/Stage/LeftButton"), count > 1);
        EXPECT_FALSE(Shown("UiPlaycardFullScreenCanvas/Stage/RightButton"));
        EXPECT_THAT(Ui.CutLabels(), IsEmpty());
        Ui.Screenshot(Format("playcard-full-screen-{0}", ivan.Level()));
        if (count > 1) {
            Ui.Click("UiPlaycardFullScreenCanvas/Stage/LeftButton");
            Settle();
            EXPECT_EQ(view.CurrentSelected(), count - 2);
            EXPECT_TRUE(Shown("UiPlaycardFullScreenCanvas/Stage/RightButton"));
        }
        Machine().MoveBack();
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    }

    // Another playcard, at level 1: its one picture, and no buttons.
    auto& view = CanvasOf<UiPlaycardFullScreenCanvas>();
    const auto& bishop = Core().ItemsCache->PlaycardCardsData.At("Bishop");
    Machine().MoveToUiPlaycardSrollState(bishop);
    Settle();
    ASSERT_EQ(view.Shown().size(), 1u);
    // One entry in the list is not enough: it must hold a real picture and not the transparent one
    // that stands in for a missing image.
    EXPECT_NE(view.Shown()[0].SpriteToSet.Get(), UiResourcesHelper::TransparentSprite().Get());
    EXPECT_FALSE(Shown("UiPlaycardFullScreenCanvas/Stage/LeftButton"));
    EXPECT_FALSE(Shown("UiPlaycardFullScreenCanvas/Stage/RightButton"));
}

TEST_F(PlaycardViewsTest, TheLevelUpAndFullScreenViewsFailWhenEnteredWithoutAPlaycard) {
    OpenManagement("Ivan");
    const auto& ivan = Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // Sets the parameter to null silently, so that the screen now open is not told and does not
    // react, then enters the canvas directly. The playcard is put back afterwards, since the moves
    // that follow still work with it; EXPECT_THROW does not end the test, so that line is reached
    // even when the check fails.
    const auto enteredBare = [&](auto& canvas, UiState& state) {
        Machine().Parameters.PlaycardData.SetSilently(nullptr);
        EXPECT_THROW(canvas.EnterToState(state), NullReferenceException) << "no playcard is no screen to show";
        Machine().Parameters.PlaycardData.SetSilently(ivan);
    };
    Machine().MoveToUiPlaycardLevelUpState(ivan);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardLevelUpState>());
    enteredBare(CanvasOf<UiPlaycardLevelUp>(), Machine().GetState<UiPlaycardLevelUpState>());
    Machine().MoveBack();
    Settle();
    Machine().MoveToUiPlaycardSrollState(ivan);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardSrollState>());
    enteredBare(CanvasOf<UiPlaycardFullScreenCanvas>(), Machine().GetState<UiPlaycardSrollState>());
}

TEST_F(PlaycardViewsTest, TheLevelUpShowsThePlaycardBehindItWithItsCardsAndCost) {
    const auto& ivan = OpenIvansLevelUp(13);
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardLevelUpState>());
    auto& management = CanvasOf<UiPlaycardManagementCanvas>();
    EXPECT_EQ(management.Playcard(), ivan);
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Name"), ivan->CurrentSkinTemplate()->Item->DisplayName.Value());
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Level/Count/Text"),
              Format("{0}/{1}", ivan->CardQuantity(), ivan->CardsCountForLevelUp()));
    // The class name is found under a key made of "PlaycardClass" and the name of the enum value,
    // so each class that a playcard can have needs a text under such a key.
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Lines/Class"),
              Texts().PlaycardClassLabel() +
                  Player.Data->FindLocalizationString("PlaycardClass" + EnumName(ivan->PlaycardTemplate->Class))
                      ->Text.Value());
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Stats/AttackZone/Value"), ivan->WeaponAttackZone())
        << "on this screen the attack zone has the label named for it";
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Stats/Speed/Value"), std::to_string(ivan->Speed()));
    // The alert on the upgrade button follows the cards alone: it shows as soon as as many are
    // held as the next level needs, equality included.
    EXPECT_EQ(Shown("UiPlaycardManagementCanvas/Middle/Level/Upgrade/PlaycardLevelUpButton/Alert"),
              ivan->CardQuantity() >= ivan->CardsCountForLevelUp());
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Level/Upgrade/Cost"),
              Texts().PlaycardInfoUpgradeCostLabel(std::to_string(ivan->UpgradeCost())));
    EXPECT_FALSE(Shown("UiPlaycardManagementCanvas/Middle/Level/Maxed"));
    Ui.Screenshot("playcard-level-up-over-management");
    // The screen behind, seen by itself.
    CanvasOf<UiPlaycardLevelUp>().Hide();
    Settle();
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    Ui.Screenshot("playcard-management-behind-level-up");

    // The ratio is not cut off at 1: 12 cards of 10 needed give 1.2. Whoever draws the bar from it
    // has to expect values above 1.
    EXPECT_FLOAT_EQ(UiPlaycardManagementCanvas::ProgressOf(12, 10), 1.2f) << "spare cards beyond the need overflow";
    EXPECT_THROW(management.SetPlaycard(nullptr), ArgumentNullException);
}

TEST_F(PlaycardViewsTest, ThePlaycardBehindTheLevelUpTellsItsStoryALineABubbleEmptyLinesAndAnEmptyStoryToo) {
    const auto& ivan = OpenIvansLevelUp(13);
    auto& story = const_cast<LocalizedString&>(ivan->CurrentSkinTemplate()->Item->Description);
    // A guard that puts the story back when the test ends, by whatever way. A shared_ptr runs its
    // deleter even when it holds a null pointer, which a unique_ptr would not do. The old text is
    // copied into the deleter here, before the loop overwrites it in the game data.
    const std::shared_ptr<void> putBack(nullptr, [&story, kept = story](void*) { story = kept; });
    auto& management = CanvasOf<UiPlaycardManagementCanvas>();
    // The story is cut at its line breaks and nothing is dropped. "Born in the docks.\n\nRaised by
    // the bells." gives three lines, the middle one empty, and an empty story gives one empty
    // line, not none.
    for (const auto& [text, lines] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Born in the docks.\n\nRaised by the bells.", {"Born in the docks.", "", "Raised by the bells."}},
             {"", {""}}}) {
        story.Set("en-US", text);
        management.SetPlaycard(ivan);
        Settle();
        // Looks first whether the story is there at all, reports it and goes on with the next
        // text. Asking the missing node for its component would otherwise end the run before the
        // other case is tried.
        if (!Shown("UiPlaycardManagementCanvas/Middle/Story")) {
            ADD_FAILURE() << "'" << text << "' is not told";
            continue;
        }
        EXPECT_EQ(Ui.Find("UiPlaycardManagementCanvas/Middle/Story").GetComponent<UiCharacterMessage>()->Lines(), lines)
            << "'" << text << "'";
    }
    CanvasOf<UiPlaycardLevelUp>().Hide();
    Settle();
    Ui.Screenshot("playcard-management-without-a-story");
}

TEST_F(PlaycardViewsTest, ThePlaycardBehindTheLevelUpShowsTheClassIconOfItsWeaponAndAnUnarmedOneThatOfAll) {
    const auto& ivan = OpenIvansLevelUp(13);
    auto& management = CanvasOf<UiPlaycardManagementCanvas>();
    const auto& icon = *Ui.Find("UiPlaycardManagementCanvas/Left/Holder/Class/Icon").GetComponent<engine::Image>();
    // The weapon type belongs to the fighter's template in the game data, which is const to the
    // client. The test changes it in place to reach each type with one fighter, so the value kept
    // here has to be put back at the end.
    auto& specialization = const_cast<WeaponType&>(ivan->PlaycardTemplate->WeaponSpecialization);
    const WeaponType kept = specialization;
    // The icon is worked out when the playcard is set, so SetPlaycard must follow each change of
    // the type. The last call, with the kept type, restores both the data and the picture.
    const auto shownFor = [&](WeaponType type) {
        specialization = type;
        management.SetPlaycard(ivan);
        Settle();
        return icon.Picture;
    };
    const struct {
        WeaponType Weapon;
        UiEquipmentType Shown;
    } cases[] = {
        {WeaponType::None, UiEquipmentType::All},        {WeaponType::Unarmed, UiEquipmentType::All},
        {WeaponType::Pistol, UiEquipmentType::Pistol},   {WeaponType::MachineGun, UiEquipmentType::MachineGun},
        {WeaponType::Shotgun, UiEquipmentType::Shotgun}, {WeaponType::SniperRifle, UiEquipmentType::SniperRifle},
        {WeaponType::Melee, UiEquipmentType::Knife},
    };
    for (const auto& [weapon, shown] : cases) {
        EXPECT_EQ(shownFor(weapon), UiResourcesHelper::Load(UiResourcesHelper::GetUiEquipmentTypeIcon(shown)))
            << EnumName(weapon);
    }
    shownFor(kept);
}

TEST_F(PlaycardViewsTest, ThePlaycardBehindTheLevelUpNamesTheGoldThatAnUpgradeShortOfCardsCharges) {
    const auto& ivan = OpenIvansLevelUp(2);
    // With two cards the player is short of what the level needs, which is the condition for the
    // charge in gold. If the level table asked less, the rest of the test would be about the
    // ordinary price.
    ASSERT_LT(ivan->CardQuantity(), ivan->CardsCountForLevelUp());
    const ItemsWithQuantity charged =
        UiPlaycardsHelper::GetUpgradeCharge(*ivan->Entity.Get(), Player.Helpers(), *Player.Data).Price;
    // The cost label names one item, so the charge must consist of that one. The format puts the
    // second argument first: the item's name, then the amount.
    ASSERT_EQ(charged.size(), 1u);
    ASSERT_TRUE(charged.Contains("RealMoney"));
    EXPECT_EQ(TextAt("UiPlaycardManagementCanvas/Middle/Level/Upgrade/Cost"),
              Texts().PlaycardInfoUpgradeCostLabel(Format(
                  "{1} {0}", charged.begin()->second, Player.Data->GetItemTemplate("RealMoney").DisplayName.Value())));
    CanvasOf<UiPlaycardLevelUp>().Hide();
    // The canvas keeps its texts until a playcard is set again, so the callback does this for the
    // shots in another language.
    ShootInEveryLanguageAndSize("playcard-management-paid-upgrade",
                                [&] { CanvasOf<UiPlaycardManagementCanvas>().SetPlaycard(ivan); });
}

TEST_F(PlaycardViewsTest, UpgradeTokensShowTheirLevelUpsFromTheLastToTheFirstAndThenGoBack) {
    Player.Give({{"Thug", 1}, {"Sheriff", 1}});
    RefillCards();
    OpenGang();
    const auto& data = *Player.Data;
    std::vector<const UpgradeTokenTemplate*> tokens;
    // The order matters: the level-ups are shown from the last token to the first, so Sheriff
    // comes first and Ivan last. Three different fighters make the order readable from their ids.
    for (const char* id : {"Ivan_lvl_3", "Thug_lvl_7", "Sheriff_lvl_7"}) {
        tokens.push_back(&Dereference(data.FindUpgradeTokenTemplate(id)));
    }
    // The purchase that brought them is made from the hub; any state with the route will do.
    Machine().GetState<UiGangState>().PossibleRoutesSet.push_back(NameOfClass<UiPlaycardLevelUpListState>());
    Machine().MoveToUiPlaycardLevelUpListState(std::make_shared<std::vector<const UpgradeTokenTemplate*>>(tokens));
    Settle();
    std::vector<std::string> shown;
    // The screen is left by its own button, and the loop ends when the level-up is no longer the
    // current state. The guard allows five rounds for the three expected, so a screen that never
    // leaves fails the check below instead of running for ever.
    for (int guard = 0; guard < 5 && Machine().IsCurrentState<UiPlaycardLevelUpState>(); ++guard) {
        shown.push_back(Machine().GetState<UiPlaycardLevelUpState>().PlaycardData()->PlaycardTemplate->Id);
        if (shown.size() == 1) Ui.Screenshot("playcard-level-up-list");
        Ui.Click("UiPlaycardLevelUp/Continue");
        Settle();
    }
    EXPECT_THAT(shown, testing::ElementsAre("Sheriff", "Thug", "Ivan"));
    EXPECT_TRUE(Machine().IsCurrentState<UiGangState>()) << "back where the purchase was made";
    // The list of level-ups still to show must be used up, or the next entry into the state would
    // show them again. The management, which lies behind a level-up, must not stay on the screen
    // either.
    EXPECT_TRUE(Machine().Parameters.PlaycardUpgradeEvents.Value()->empty());
    EXPECT_FALSE(CanvasOf<UiPlaycardManagementCanvas>().IsShown());

    const std::vector<float> scales = {UiPlaycardLevelUpListCanvas::ScaleOf(0, 3),
                                       UiPlaycardLevelUpListCanvas::ScaleOf(1, 3),
                                       UiPlaycardLevelUpListCanvas::ScaleOf(2, 3)};
    // The entries of a pile of three grow by 0.05 from 0.85, and the last stays at 0.95, just
    // short of full size. This fits 1 - 0.05 * (count - index): 1 - 0.05 * 3 for the first, 1 -
    // 0.05 * 1 for the last.
    EXPECT_THAT(scales, testing::ElementsAre(testing::FloatEq(0.85f), testing::FloatEq(0.9f), testing::FloatEq(0.95f)));
}

TEST_F(PlaycardViewsTest, TheExperienceScreenListsEachPlaycardAndLeavingItEmptiesWhatWaited) {
    Player.Give({{"Ivan", 3}, {"Bishop", 1}});  // as a prize pays them before its screens
    RefillCards();
    OpenTraining();
    // What was gained is handed over separately from what is owned. The rows need both: the gain
    // from this map, and the new total from the playcards, which is why the cards are given and
    // refilled first.
    auto experience = std::make_shared<ItemsWithQuantity>();
    experience->TryAdd("Ivan", 3);
    experience->TryAdd("Bishop", 1);
    auto& rewards = Core().UiService.UiHelper<RewardHelper>();
    rewards.ShowPlaycardsExp(experience);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardExpState>());
    EXPECT_EQ(CanvasOf<UiPlaycardExperienceReceivedCanvas>().ShownCount(), 2u);
    // Each row names its fighter and counts the cards towards the next level, with those just gained.
    for (const auto& [id, gained] : {std::pair<std::string, int>{"Ivan", 3}, {"Bishop", 1}}) {
        const auto& card = *Core().ItemsCache->PlaycardCardsData.At(id);
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(card.CurrentSkinTemplate()->Item->DisplayName.Value())) << id;
        // For a gain of 3 with 5 cards held and 10 needed the row reads "+3  5/10", with two
        // spaces after the gain. The total already includes the gain.
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(fmt::format("+{}  {}/{}", gained, card.CardQuantity(),
                                                                     card.CardsCountForLevelUp())))
            << id;
    }
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    ShootWideAndTall("playcard-experience");
    Ui.Click("UiSkipCanvas/Next");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiTrainingState>());
    // No map and an empty map mean the same here: nothing is waiting to be shown. If the gains
    // stayed, the next visit would show them a second time.
    const auto& left = rewards.GetPlayCardsExpToShow();
    EXPECT_TRUE(!left || left->empty());
}

TEST_F(PlaycardViewsTest, TheGangButtonsOfTheParametersShowTheirPopupsAndTheSecondIsNotLockedWithoutItems) {
    // A fighter in the outfit of another gang counts for both, however few items he has, as in battle.
    Player.Give({{"Nettle", 1}, {"NettleHazmatSkin", 1}});
    Player.Equip("Nettle", "NettleHazmatSkin", ItemSlot::Skin);
    RefillCards();
    const std::string id = "Nettle";
    // Nettle has a second gang only through the outfit she wears, so this fails early if the
    // outfit was not put on or not taken into the cards.
    ASSERT_NE(Core().ItemsCache->PlaycardCardsData.At(id)->SecondSkinSetTemplate(), nullptr);
    OpenManagement(id);
    const auto& card = *Core().ItemsCache->PlaycardCardsData.At(id);

    Ui.Click("UiPlaycardParametersInfoCanvas/Picture/TribeInfoButton");
    Settle();
    // Copied, since this popup is closed and the second one opened before the test ends; a
    // reference into the popup could by then describe the other gang.
    const UiPopupData first = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(first.PopupTitleItemData.Title, Texts().TribeInfoPopUpTitle());
    EXPECT_EQ(first.PopupTitleItemData.FirstRow, card.CurrentSkinSetTemplate()->DisplayName.Value());
    EXPECT_EQ(first.PopupParametersDescription,
              "Health <color=#00FF00><size=36>+5%</size>/ <size=36>+10%</size>/ <size=36>+15%</size></color>");
    Ui.Screenshot("playcard-tribe-popup");
    Popups().Popup().TryToClose();
    Settle();

    Ui.Click("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton");
    Settle();
    const UiPopupData second = Popups().Popup().CurrentPopupData();
    EXPECT_EQ(second.PopupTitleItemData.FirstRow, card.SecondSkinSetTemplate()->DisplayName.Value());
    ASSERT_TRUE(card.PlaycardComponent->EquippedItems.empty());
    // The description part carries the lock notice. Not defined means that the second gang counts
    // already, in line with the badge, whose Lock must be inactive.
    EXPECT_FALSE(second.PopupDescriptionData.IsDefined) << "no lock notice with none of the five pieces";
    ShootWideAndTall("playcard-second-tribe-popup", [&] {
        Popups().Popup().TryToClose();
        Settle();
        Ui.Click("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton");
        Settle();
    });
    const engine::Node& badge = Ui.Find("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton");
    EXPECT_FALSE(Dereference(badge.FindChild("Lock")).IsActive());
}

TEST_F(PlaycardViewsTest, AFighterOfOneGangShowsNoSecondBadgeNeitherItsPlateNorItsLock) {
    ASSERT_EQ(Core().ItemsCache->PlaycardCardsData.At("Ivan")->SecondSkinSetTemplate(), nullptr);
    OpenManagement("Ivan");
    // The first badge must be found under the same parent. That proves the path, so the missing
    // second badge below means that it was not made, and not that the path is wrong.
    ASSERT_NE(Ui.TryFind("UiPlaycardParametersInfoCanvas/Picture/TribeInfoButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"), nullptr);
}

TEST_F(PlaycardViewsTest, TheOutfitButtonListsThePlaycardsOutfitsAndGoesBack) {
    Player.Give({{"Nettle", 1}, {"NettleHazmatSkin", 1}});
    RefillCards();
    const std::string owner = "Nettle";
    // More than one outfit is required for the button to have a choice to lead to. The outfit is
    // owned here but not put on.
    ASSERT_GT(Core().ItemsCache->PlaycardCardsData.At(owner)->PlaycardSkins().size(), 1u);
    OpenManagement(owner);
    Ui.Click("UiPlaycardParametersInfoCanvas/Picture/SkinButton");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardSkinSelectState>());
    Ui.Screenshot("playcard-outfits");
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
}

TEST_F(PlaycardViewsTest, TheLevelInfoSellsTheNextLevelForCardsOrGoldAtThePriceItCharges) {
    auto& items = Player.Helpers().Items;
    const auto& level = Player.Data->GetPlaycardLevelTemplate(1);
    // One short of the cards that the level asks: only gold will do.
    Player.Give({{"Ivan", level.PlaycardsForUpgrade - 1}, {"Money", 100000}, {"RealMoney", 10000}});
    RefillCards();
    OpenManagement("Ivan");
    Ui.Click("UiPlaycardParametersInfoCanvas/Info/Level/Count");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardInfoState>());
    auto& info = CanvasOf<UiPlaycardInfoScreenCanvas>();
    // The button and the canvas are fetched once and used for both tabs and for the second visit,
    // so these references rely on the screen keeping its nodes when it is left and entered again.
    auto& buy = dynamic_cast<UiBuyButtonComponent&>(
        *Ui.Find("UiPlaycardInfoScreenCanvas/Buy/ShopLotBuyButton").GetComponent<UiBuyButtonComponent>());
    EXPECT_FALSE(buy.Interactable()) << "too few cards to pay with them";
    EXPECT_EQ(buy.ButtonStyle(), UiButtonStyleEnum::Green);
    EXPECT_TRUE(Shown("UiPlaycardParametersScreenCanvas/Panel/Cards"));
    // On a new account the count equals the cards just given, so the fighter himself is not
    // counted as one of his cards. One short of the need, the button for cards stays off.
    EXPECT_EQ(TextAt("UiPlaycardParametersScreenCanvas/Panel/Cards/Count"),
              Format("{0}/{1}", level.PlaycardsForUpgrade - 1, level.PlaycardsForUpgrade));
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    ShootInEveryLanguageAndSize("playcard-level-info");

    // The gold tab: the other style, the gold price, and a purchase that takes what it shows.
    Ui.Click("UiPlaycardParametersScreenCanvas/Panel/Tabs/ForGold");
    Settle();
    EXPECT_EQ(buy.ButtonStyle(), UiButtonStyleEnum::Yellow);
    // The same button serves both tabs: on the gold tab it changes its style and can be pressed,
    // because gold makes up for the missing card. The card counter disappears with the tab it
    // belongs to.
    EXPECT_TRUE(buy.Interactable());
    EXPECT_FALSE(Shown("UiPlaycardParametersScreenCanvas/Panel/Cards"));
    const ItemsWithQuantity shown = info.Price();
    ASSERT_TRUE(shown.Contains("RealMoney")) << "the cards that are missing are bought with gold";
    Ui.Screenshot("playcard-level-info-gold");
    ItemsWithQuantity before;
    for (const auto& [id, count] : shown) before[id] = items.GetQuantity(id);
    UpgradePlaycardCommand upgrade;
    upgrade.PlaycardItemId = items.GetItem(items.List("Ivan").First()).Id;
    upgrade.IsPaid = true;
    Player.Run(upgrade);
    ItemsWithQuantity taken;
    for (const auto& [id, count] : shown) taken[id] = before[id] - items.GetQuantity(id);
    EXPECT_EQ(taken, shown);

    // With the cards it lacked, the cards tab takes money and cards.
    Player.Give({{"Ivan", 40}});
    RefillCards();
    // The screen is left and entered again, so that it is built from the refilled playcard, now a
    // level higher and with cards to spare. Its earlier price was for the level already bought.
    Machine().MoveBack();
    Settle();
    Machine().MoveToUiPlaycardInfoState(Core().ItemsCache->PlaycardCardsData.At("Ivan"), false);
    Settle();
    EXPECT_TRUE(buy.Interactable());
    const ItemsWithQuantity ordinary = info.Price();
    ASSERT_TRUE(ordinary.Contains("Money"));
    EXPECT_FALSE(ordinary.Contains("RealMoney"));
    // The map is used a second time. Entries left from the gold purchase would do no harm to the
    // sums but would no longer describe this one, so both maps start empty.
    before.clear();
    for (const auto& [id, count] : ordinary) before[id] = items.GetQuantity(id);
    upgrade.IsPaid = false;
    Player.Run(upgrade);
    taken.clear();
    for (const auto& [id, count] : ordinary) taken[id] = before[id] - items.GetQuantity(id);
    EXPECT_EQ(taken, ordinary);

    // The bar is 475 wide when full: 3 of 6 cards give half of it, 237.5. With nothing needed
    // there is no ratio to take, and the bar counts as full instead of dividing by zero.
    EXPECT_FLOAT_EQ(UiPlaycardParametersScreenCanvas::GetFillAmountForCards(3, 6), 237.5f);
    EXPECT_FLOAT_EQ(UiPlaycardParametersScreenCanvas::GetFillAmountForCards(0, 0), 475.0f);
}

TEST_F(PlaycardViewsTest, TheLevelInfoTakesAMissingTemplateFromThePlaycardAndFailsNamingOneThatTheDataLacks) {
    OpenManagement("Ivan");
    Ui.Click("UiPlaycardParametersInfoCanvas/Info/Level/Count");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardInfoState>());
    auto& info = CanvasOf<UiPlaycardInfoScreenCanvas>();
    const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // A record with an entity and nothing else: its template is not set. The screen has to find
    // the template through the id in the entity's playcard component, and the first call must
    // succeed that way.
    PlaycardData bare(Core());
    bare.Entity = ivan.Entity;
    info.UpdateStateParameter(bare);
    auto& component = *ivan.PlaycardComponent;
    // The component belongs to the player's real playcard and is shared with the bare record
    // through the entity, so changing it here steers the second lookup to an id that the data
    // lacks. It has to be set back afterwards.
    component.TemplateId = "Nobody";
    EXPECT_THAT(
        [&] { info.UpdateStateParameter(bare); },
        testing::ThrowsMessage<std::exception>(testing::HasSubstr("Unable find PlaycardTemplate with Id 'Nobody'.")));
    component.TemplateId = "Ivan";
}

TEST_F(PlaycardViewsTest, TheWeaponInfoShowsTheDamageNowAndTheGainOfTheNextLevel) {
    Upgrade("Ivan", 2);
    OpenManagement("Ivan");
    Ui.Click("UiPlaycardParametersInfoCanvas/Info/Stats/Damage");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiWeaponInfoState>());
    const auto& weapon = *Core().ItemsCache->PlaycardCardsData.At("Ivan")->CurrentWeaponData();
    // A weapon that has never been levelled of its own goes by its playcard's level, as the playcard's damage does.
    const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // The weapon's own level of 0 means never levelled, and its damage then goes by the fighter's
    // level, here 1 + 2 = 3. These asserts fix the conditions under which 51 is the right number.
    ASSERT_EQ(weapon.WeaponComponent->Level, 0);
    ASSERT_EQ(ivan.Level(), 3);
    EXPECT_EQ(ivan.WeaponDamage(), 51);
    EXPECT_EQ(TextAt("UiWeaponParametersScreenCanvas/Panel/Name"), weapon.WeaponTemplate->Item->DisplayName.Value());
    // 51 at level 3, and 56 at level 4.
    EXPECT_EQ(TextAt("UiWeaponParametersScreenCanvas/Panel/Damage/Value"), "51");
    // The gain is the difference to the next level, 56 - 51 = 5, and not the next level's damage
    // itself.
    EXPECT_EQ(TextAt("UiWeaponParametersScreenCanvas/Panel/Damage/Delta"), "+5");
    EXPECT_TRUE(Shown("UiWeaponParametersScreenCanvas/Panel/Tabs/ForBucks/Selected"));
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    ShootInEveryLanguageAndSize("weapon-info");
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
}

TEST_F(PlaycardViewsTest, AGangWithoutASmallIconShowsNoBadgeAndTheFighterInFull) {
    // The data may leave a gang's small icon out. The fighter shown before must not stay behind on the screen.
    Player.Give({{"Nettle", 1}});
    RefillCards();
    OpenManagement("Nettle");
    // Nettle is shown first on purpose. If the screen stopped half way for Ivan, her name and
    // values would still stand there, and the checks below would find them.
    ASSERT_EQ(TextAt("UiPlaycardParametersInfoCanvas/Info/Name"), "Nettle");
    Machine().MoveBack();
    Settle();
    const auto& ivan = *Core().ItemsCache->PlaycardCardsData.At("Ivan");
    const PlaycardSkinSet* gang = ivan.CurrentSkinSetTemplate();
    ASSERT_TRUE(gang && gang->IconSet && gang->IconSet->Small);
    auto& small = const_cast<Embedded<Icon>&>(gang->IconSet->Small);
    const Embedded<Icon> kept = small;
    // Empties the small icon in the shared game data for as long as the screen is being opened.
    // The old value is put back right after that, before the asserts, since a failed assert leaves
    // the test at once and the data would stay changed.
    small = {};
    OpenManagement("Ivan");
    small = kept;
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>());
    EXPECT_EQ(Parameters().Playcard().get(), &ivan);
    const auto& item = *ivan.CurrentSkinTemplate()->Item;
    EXPECT_EQ(TextAt("UiPlaycardParametersInfoCanvas/Info/Name"), item.DisplayName.Value());
    EXPECT_EQ(TextAt("UiPlaycardParametersInfoCanvas/Info/Description"), item.Description.Value());
    EXPECT_EQ(TextAt("UiPlaycardParametersInfoCanvas/Stats/Damage/Value"), std::to_string(ivan.WeaponDamage()));
    // The badge keeps its image node and gets the transparent picture, so no picture of the gang
    // shown before remains on it. The texts checked above prove that the rest of the panel was
    // still filled in.
    EXPECT_EQ(
        Ui.Find("UiPlaycardParametersInfoCanvas/Picture/TribeInfoButton/Icon").GetComponent<engine::Image>()->Picture,
        UiResourcesHelper::TransparentSprite());
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
