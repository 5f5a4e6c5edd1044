// The training screen: the slots, what a pick in the list offers, the upgrade offer and the playcard list's lines.

#include <set>

#include <gmock/gmock.h>

#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/training/training_canvas.h"
#include "client/screens/training/training_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_views.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/gang_lines.h"
#include "client/ui/widgets/exchange.h"
#include "engine/ui/box.h"
#include "shared/commands/strategy/rules/items.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/strategy_records.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each accessor looks its object up at the moment of the call, so a test can change the world
// first and open the screen afterwards without holding a reference from before. The usual order is
// to give cards and cash, start a training if one is wanted, then call OpenTraining() and read the
// slots or the popup.
class TrainingScreenTest : public TrainingFixture {
protected:
    UiTrainingState& State() const { return Machine().GetState<UiTrainingState>(); }
    // The canvas is found by name and then cast by reference, so a canvas of another type throws
    // std::bad_cast here instead of giving a null that fails later.
    UiTrainingCanvas& Slots() const {
        return dynamic_cast<UiTrainingCanvas&>(Dereference(Canvases().FindCanvas("UiTrainingCanvas")));
    }
    const UiTrainingSlot& Slot(int index) const { return *Slots().Slots().at(static_cast<std::size_t>(index)); }
    LocalizationStringsGetter Texts() const { return Player.Data->LocalizationStrings(); }
    // This is a reference to the popup's current data, so a caller that closes the popup before it
    // reads the page has to copy it first.
    const UiPopupData& Popup() const { return Popups().Popup().CurrentPopupData(); }

    /// Gives the player a fighter who is free to train, and its playcard data.
    Shared<PlaycardData> Recruit(const std::string& playcardTemplateId) {
        // The gift goes into the world, and the view records are reloaded before the lookup, so
        // the pointer handed back belongs to the reloaded cache.
        Player.Give({{playcardTemplateId, 1}});
        RefillCards();
        return Core().ItemsCache->PlaycardCardsData.At(playcardTemplateId);
    }
    /// The look of each slot: "free", "locked", "timer 0:15:00" or "complete".
    std::vector<std::string> Looks() const {
        std::vector<std::string> looks;
        for (const auto& slot : Slots().Slots()) {
            // The order of the checks carries the meaning: a slot with neither its locked nor its
            // free block active holds a training, and only then do IsComplete() and the timer's
            // text say anything about it.
            if (slot->LockedSlotBlock().IsActiveSelf()) {
                looks.emplace_back("locked");
            } else if (slot->FreeSlotBlock().IsActiveSelf()) {
                looks.emplace_back("free");
            } else {
                looks.push_back(slot->IsComplete() ? "complete" : "timer " + slot->TimerText().Text);
            }
        }
        return looks;
    }
};

TEST_F(TrainingScreenTest, ANewAccountSeesItsOwnFightersOneFreeSlotAndThreeToBuy) {
    OpenTraining();
    Ui.Screenshot("training-new-account");
    EXPECT_THAT(Looks(), ElementsAre("free", "locked", "locked", "locked"));
    // CardOf() throws for a fighter that the list does not show, so a call that returns is the
    // proof that the card is listed.
    for (const char* id : {"Ivan", "Ludmila", "Bishop", "VovevAvuvi"}) EXPECT_NO_THROW(CardOf(id)) << id;
    EXPECT_THROW(CardOf("Thug"), InvalidOperationException) << "fighters not yet owned are not listed";
    EXPECT_FALSE(StateParameters().PlaycardData.Value()) << "nothing is picked on entry";
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    // The screen holds the background, the list, the slots and the top panel; the list's filters belong to the gang
    // screen.
    const auto& training = Machine().GetState<UiTrainingState>();
    EXPECT_TRUE(training.ContainsCanvas(Dereference(Canvases().FindCanvas<UiTrainingCanvas>())));
    // The casts bring two canvas types to one pointer type, which the initializer list needs in
    // order to deduce its element.
    for (const UiCanvas* filter : {static_cast<const UiCanvas*>(Canvases().FindCanvas<UiWeaponTypeFilterCanvas>()),
                                   static_cast<const UiCanvas*>(Canvases().FindCanvas<UiTribeFilterCanvas>())}) {
        // A filter canvas that does not exist yet is null and passes as well; only one that exists
        // and belongs to the training screen fails.
        EXPECT_FALSE(filter && training.ContainsCanvas(*filter));
    }
}

TEST_F(TrainingScreenTest, AFighterOfTheSquadIsToldWhyItCannotTrainAndThePickIsForgotten) {
    OpenTraining();
    Ui.Click(CardOf("Ivan"));
    Ui.Step(10);
    Ui.Screenshot("training-squad-notice");
    EXPECT_EQ(Popup().PopupDescriptionData.Text, Texts().TrainingSquadCardDescription());
    EXPECT_TRUE(Popup().HasMode(UiPopupMode::WithoutOkButton));
    Popups().Popup().TryClose();
    Settle();
    // The pick is stored outside the popup, so it is read only after the popup has closed and the
    // screen has settled; a pick left over would count as chosen at the next press on a slot.
    EXPECT_FALSE(StateParameters().PlaycardData.Value());
}

TEST_F(TrainingScreenTest, AFreeFighterIsOfferedAPaidTrainingOfTheCardsItLacks) {
    const auto thug = Recruit("Thug");
    // With enough cash the price stays in money. Without it the offer changes both its text and
    // its price, which the test of the exchange covers.
    Player.Give({{"Money", 1000}});
    OpenTraining();
    ScrollLines(1);  // to the Rust Dogs, below the new account's Harbour Rats
    Ui.Click(CardOf("Thug"));
    Ui.Step(10);
    Ui.Screenshot("training-offer");
    const auto& page = Popup();
    EXPECT_EQ(page.TabText, Texts().TrainingPaymentTab());
    EXPECT_EQ(page.PopupDescriptionData.Text, Texts().TrainingPayDescription());
    // The first row counts cards: those the fighter has on the left, those the next level takes on
    // the right.
    const auto& experience = page.PopupParameterData[0];
    EXPECT_EQ(experience.LeftValue, std::to_string(thug->CardQuantity()));
    EXPECT_EQ(experience.RightValue, std::to_string(thug->CardsCountForLevelUp()));
    const auto& training = Player.Helpers().PlaycardTrainingHelper;
    // The expected price follows the chain from cards to time to cost: the cards still missing
    // give the duration, and the duration gives the cost.
    const auto cost =
        training.GetTrainingCost(training.GetTrainingDuration(thug->CardsCountForLevelUp() - thug->CardQuantity()));
    EXPECT_EQ(*page.Price, cost) << "the player has the cash, so nothing is exchanged";
    std::int32_t shownRows = 0;
    // The popup may own more rows than a page fills, so the active ones are counted rather than
    // the components found.
    for (const auto* row : Popups().Popup().GetNode().GetComponentsInChildren<UiPopupParameter>()) {
        shownRows += row->GetNode().IsActive() ? 1 : 0;
    }
    EXPECT_EQ(shownRows, 2) << "cards and time, and no empty row";
}

TEST_F(TrainingScreenTest, TheUpgradeOfferSaysWhetherTheSpareCardsCoverItAndAFighterInTrainingGetsANotice) {
    const auto thug = Recruit("Thug");
    Player.Give({{"Money", 1000}});
    // The training runs before the first offer, so that Thug is occupied when its upgrade is asked
    // for, while Ludmila stays free for the second half of the test.
    Player.Run(StartTrainingCommand(Player.ItemId("Thug"), false));
    // Opens the upgrade offer for a card, takes its page and closes it again, so that each call
    // starts with no popup left from the one before.
    const auto offer = [&](const PlaycardData& card) {
        Popups().ShowPlaycardUpdatePopup(card);
        Settle();
        // A copy, because the popup is closed before the page is returned and read.
        const UiPopupData page = Popup();
        Popups().Popup().TryToClose();
        Settle();
        return page;
    };
    const UiPopupData notice = offer(*thug);
    EXPECT_EQ(notice.Title, Texts().PlaycardOccupationTraining());
    EXPECT_EQ(notice.PopupDescriptionData.Text, Texts().TrainingOccupationBlockDescription());
    EXPECT_TRUE(notice.HasMode(UiPopupMode::WithoutOkButton));
    EXPECT_FALSE(notice.Price);

    const auto& card = *Core().ItemsCache->PlaycardCardsData.At("Ludmila");
    const std::int32_t level = card.Level();
    const std::int32_t needed = Player.Data->GetPlaycardLevelTemplate(level).PlaycardsForUpgrade;
    // With nothing needed, no count of cards could fall short, and the paid half of the loop below
    // would not be tested.
    ASSERT_GT(needed, 0);
    // One card is the fighter itself; the others are spare.
    for (const std::int32_t cards : {1, needed, needed + 1}) {
        SCOPED_TRACE(cards);
        // Only the difference to what the player already owns is given, so each pass ends with
        // exactly the wanted total. RefillCards() is not called in the loop and `card` stays the
        // same record, so the offer has to see the new count by itself.
        Player.Give({{"Ludmila", cards - Player.World().Strategy().Items.GetQuantity("Ludmila")}});
        const UiPopupData page = offer(card);
        const bool isPaid = cards - 1 < needed;
        EXPECT_EQ(page.PopupTitleItemData.Title, Texts().PlaycardUpgradePopUpTitle());
        EXPECT_EQ(page.PopupDescriptionData.Text,
                  isPaid ? Texts().PlaycardUpgradePopUpNotEnoughtHint() : Texts().PlaycardUpgradePopUpHint());
        // The icon goes with the hint about missing cards, and must be absent once the spare ones
        // suffice.
        EXPECT_EQ(page.PopupDescriptionData.SpriteData.IsDefined, isPaid) << "the alert icon";
        EXPECT_EQ(page.PopupParameterData[0].LeftValue, std::to_string(level));
        EXPECT_EQ(page.PopupParameterData[0].RightValue, std::to_string(level + 1));
        // This holds on both sides of the limit, so a missing price cannot be used to tell a
        // covered upgrade from a paid one.
        EXPECT_TRUE(page.Price) << "the buy button is shown";
    }
}

TEST_F(TrainingScreenTest, ShortOfCashThePriceIsTheGoldOfTheLotsThatMakeItUp) {
    Recruit("Thug");
    const std::int32_t cash = Player.Quantity("Money");
    // The whole balance is taken, whatever a new account starts with, so that the cost has to be
    // bought in full.
    Player.Apply([cash](ExecutionContext& context) { strategy::Items::SubtractCost({{"Money", cash}}, context); });
    OpenTraining();
    ScrollLines(1);  // to the Rust Dogs, below the new account's Harbour Rats
    Ui.Click(CardOf("Thug"));
    Ui.Step(10);
    Ui.Screenshot("training-offer-exchange");
    const auto& page = Popup();
    EXPECT_EQ(page.PopupDescriptionData.Text, Texts().TrainingGoldDescription());
    ASSERT_TRUE(page.Price);
    // Cash must leave the price altogether; a price that still named it would ask for money the
    // player does not have.
    EXPECT_FALSE(page.Price->Contains("Money"));
    const auto needed = Player.Helpers().PlaycardTrainingHelper.GetTrainingCost(TimeSpan::FromMinutes(15));
    // The same exchange is worked out here from the world as it stands, with no cash left, to have
    // the lots that the shown price is compared with.
    const auto plan = UiExtensions::ExchangeIfNecessary(
        Player.Helpers().PlaycardTrainingHelper.GetTrainingCost(
            Player.Helpers().PlaycardTrainingHelper.GetTrainingDuration(
                Core().ItemsCache->PlaycardCardsData.At("Thug")->CardsCountForLevelUp())),
        Player.World(), *Player.Data);
    // A single kind of lot is required before the first is read, since the price below is compared
    // with that lot alone.
    ASSERT_THAT(plan.Purchases, testing::SizeIs(1));
    const auto& lot = *plan.Purchases[0].Lot;
    // The lots have to be rounded up. If 150 were needed and a lot held 100, one lot would fall
    // short and two would pass with 200.
    EXPECT_GE(plan.Purchases[0].Count * lot.Quantity, needed.GetValueOrDefault("Money"))
        << "enough lots to pay, never a count of 0";
    EXPECT_EQ(page.Price->GetValueOrDefault(lot.Cost->Item->Id), plan.Purchases[0].Count * lot.Cost->Quantity)
        << "the price is what the lots cost";
}

TEST_F(TrainingScreenTest, ARunningTrainingCountsDownAndThenWaitsToBeCollected) {
    const auto thug = Recruit("Thug");
    Player.Give({{"Money", 1000}});
    Player.Run(StartTrainingCommand(Player.ItemId("Thug"), false));
    // The training was started after the records were loaded, so they are reloaded before the
    // screen shows them.
    RefillCards();
    OpenTraining();
    const auto process = Player.Helpers().Processes.List(ProcessType::PlaycardTraining).begin();
    const auto& component = (*process).RequireComponent<ProcessComponent>();
    // The length comes from the process itself, so the steps below fit whatever duration the
    // game's data gives this fighter.
    const auto total = TimeSpan::FromTicks(component.EndTime - component.StartTime);
    Pass(1);
    // The timer is expected through the same formatter that the game uses, so the test fixes the
    // time left and not the way it is written.
    EXPECT_THAT(Looks(), ElementsAre("timer " + UiTimeHelper::ParseTimeToRefresh(total - TimeSpan::FromSeconds(1)),
                                     "locked", "locked", "locked"));
    Ui.Screenshot("training-running");
    EXPECT_EQ(TextAt("Slot1/PlaycardBlock/Occupation"), Texts().PlaycardOccupationTraining());

    // Up to its last second it counts down, and then it is complete.
    Skip(total - TimeSpan::FromSeconds(3));
    // The skip leaves three seconds less the one already passed, which is two, and this pass
    // leaves one. For a training of 15:00 that is 14:59, then 0:02, then 0:01.
    Pass(1);
    EXPECT_THAT(Looks(), ElementsAre("timer " + UiTimeHelper::ParseTimeToRefresh(TimeSpan::FromSeconds(1)), "locked",
                                     "locked", "locked"));
    // Two more seconds go one past the end, so the slot is checked after the change and not on its
    // very edge.
    Pass(2);
    EXPECT_THAT(Looks(), ElementsAre("complete", "locked", "locked", "locked"));
    Ui.Screenshot("training-complete");
    // The collect plate sits beside the portrait and inside its slot.
    const auto area = [&](std::string_view path) { return engine::Box::Of(Ui.Find(path)).ScreenArea(); };
    // The areas are compared in screen coordinates, since the plate, the portrait and the slot are
    // different nodes whose own coordinates need not share an origin.
    const engine::Rect plate = area("Slot1/PlaycardBlock/Complete");
    EXPECT_LE(plate.Max.X, area("Slot1").Max.X);
    EXPECT_GE(plate.Min.X, area("Slot1/PlaycardBlock/Portrait").Max.X);

    // Offline, the tap reaches the command, which is refused; the training stays.
    Ui.Click("Slot1");
    Ui.Step(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("CompleteTrainingCommand failed")));
    // A refused command must not free the slot, or the player would lose sight of a training that
    // still waits.
    EXPECT_THAT(Looks(), ElementsAre("complete", "locked", "locked", "locked"));

    // The slot's portrait is loaded afresh each second and kept in no group of the picture cache.
    const std::string portrait = OrEmpty(thug->CurrentSkinTemplate()->IconSet->Small->Path);
    // Every group is emptied first, because an earlier load of the same picture could have left it
    // in one. After that, only the slot's refresh in the next second could put it back.
    for (const auto group : {CacheType::AllTime, CacheType::UiStateBranch, CacheType::Battle, CacheType::City}) {
        UiResourcesHelper::ClearCache(group);
    }
    Pass(1);
    EXPECT_FALSE(UiResourcesHelper::IsCached(portrait)) << portrait;
}

TEST_F(TrainingScreenTest, AFreeSlotPressedBeforeAPickSaysToPickAFighterFromTheList) {
    OpenTraining();
    Popups().Init();
    Ui.Click("Slot1");
    Ui.Step(10);
    Ui.Screenshot("training-free-slot-hint");
    // The blob is dereferenced next, so the test stops here if none was opened.
    ASSERT_TRUE(PopUpBlob::IsOpened());
    EXPECT_EQ(Dereference(Popups().PopUpBlob.Get()).Text(), Texts().TrainingFreeSlotHint());
    EXPECT_FALSE(Popups().Popup().IsShown()) << "nothing is offered until a fighter is picked";
    Popups().ClosePopUp();
    // After a change of language the old hint is closed and the slot pressed again, so each shot
    // shows a hint opened in the language that it is taken in.
    ShootWideAndTall("training-free-slot-hint", [&] {
        Popups().ClosePopUp();
        Ui.Click("Slot1");
    });
}

TEST_F(TrainingScreenTest, ALockedSlotOffersItselfForItsPriceInGold) {
    OpenTraining();
    // The paths count slots from one, so this is the second entry of Looks() and the first locked
    // slot of a new account.
    Ui.Click("Slot2");
    Ui.Step(10);
    Ui.Screenshot("training-unlock");
    EXPECT_EQ(Popup().Title, Texts().TrainingUnlockTitle());
    // The price is dereferenced below, so the test has to stop here when the popup has none.
    ASSERT_TRUE(Popup().Price);
    EXPECT_EQ(*Popup().Price, Player.Helpers().PlaycardTrainingHelper.GetSlotUnlockCost());
}

TEST_F(TrainingScreenTest, EveryLineTakesAPressAndAfterATallWindowTheWheelStillMovesOneLine) {
    for (const char* id : {"Thug", "Lotus", "President"}) Recruit(id);  // four lines: one gang each
    // The cash keeps the offer at the last line in its paid wording; short of it, the text would
    // be that of the gold offer.
    Player.Give({{"Money", 1000}});
    Ui.Resize(1280, 720);
    OpenTraining();
    // A card is wholly visible when cutting it to the list's window changes nothing; one that is
    // clipped at an edge comes back smaller and differs.
    const auto wholly = [&](const std::string& id) {
        const engine::Rect card = engine::Box::Of(CardOf(id)).ScreenArea();
        return engine::Box::Of(Ui.Find("UiGangListCanvas/Panel/Reel")).ScreenArea().Intersection(card) == card;
    };
    ScrollLines(1);
    ASSERT_TRUE(wholly("Thug"));
    // A window tall enough for every line shows them all from the top, in cells that the load did not make; their
    // cards are picked as the first ones are.
    Ui.Resize(900, 1400);
    Settle();
    ASSERT_TRUE(wholly("President"));
    Ui.Click(CardOf("President"));
    Ui.Step(10);
    ASSERT_TRUE(Popups().Popup().IsShown()) << "the press on the last line is taken";
    EXPECT_EQ(Popup().PopupDescriptionData.Text, Texts().TrainingPayDescription()) << "the training is offered";
    // The offer is closed before the window changes again, so that the wheel turns over the list
    // and not under an open popup.
    Popups().Popup().TryClose();
    Settle();
    // Back at the short window, the list goes on from the top that it showed.
    Ui.Resize(1280, 720);
    Settle();
    ScrollLines(1);
    EXPECT_TRUE(wholly("Thug")) << "one turn of the wheel is one line";
}

// The lines of the list

class GangLinesTest : public TrainingFixture {
protected:
    std::vector<Shared<PlaycardData>> Candidates() const {
        std::vector<Shared<PlaycardData>> cards;
        // The cards come in the order of the cache, so any order seen in the lines is the work of
        // GangLines. They share the cached records, and a level changed in the world shows through
        // them.
        for (const auto& [id, data] : Core().ItemsCache->PlaycardCardsData) cards.push_back(data);
        return cards;
    }
    static std::vector<std::string> Ids(const PlaycardDataReelScroll& line) {
        std::vector<std::string> ids;
        for (const auto& card : line.DataList) ids.push_back(card->PlaycardTemplate->Id);
        return ids;
    }
};

TEST_F(GangLinesTest, GangLinesHoldFiveOfOneGangEachAndLevelLinesFiveOfAll) {
    const auto cards = Candidates();
    const auto byGang = GangLines::Build(cards, {.Sorting = SortingMode::Gang}, *Player.Data);
    std::set<std::string> titles;
    for (const auto& line : byGang.Lines) {
        EXPECT_LE(line.DataList.size(), 5u);
        EXPECT_FALSE(line.Title.empty()) << "every fighter's default skin names its gang";
        // The titles are gathered in a set, so two lines of one gang would count once here but
        // twice in the lines.
        titles.insert(line.Title);
        for (const auto& card : line.DataList) EXPECT_EQ(card->GangName(), line.Title) << card->PlaycardTemplate->Id;
    }
    EXPECT_EQ(titles.size(), Player.Data->GetPlaycardSkinSets().size()) << "a line for each gang of four";
    // Equal counts mean that no gang is split. A gang of six would fill one line of five and one
    // of one, giving two lines for a single title.
    EXPECT_EQ(byGang.Lines.size(), titles.size());
    const auto listed = [](const GangListLines& lines) {
        std::size_t count = 0;
        for (const auto& line : lines.Lines) count += line.DataList.size();
        return count;
    };
    const auto byLevel = GangLines::Build(cards, {.Sorting = SortingMode::Level}, *Player.Data);
    EXPECT_EQ(listed(byGang), listed(byLevel)) << "every card that passes the filters is listed once";
    // Adding 4 before the division rounds up: 10 cards make 14 / 5 = 2 lines, and 11 make 15 / 5 =
    // 3.
    EXPECT_EQ(byLevel.Lines.size(), (listed(byLevel) + 4) / 5) << "the sorted list by five, owned or not";
    EXPECT_EQ(Ids(byLevel.Lines[0]).size(), 5u);
}

TEST_F(GangLinesTest, ByLevelEachTitleReadsTheLevelsOfTheLinesFirstAndLastCard) {
    const auto texts = Player.Data->LocalizationStrings();
    const auto level = [&](std::int32_t n) { return texts.GangLevelLabel() + " " + std::to_string(n); };
    const auto levels = [&](std::int32_t a, std::int32_t b) {
        return texts.GangLevelsLabel() + " " + std::to_string(a) + " - " + std::to_string(b);
    };
    // The candidates are gathered and the lines built anew on each call, so a level changed
    // between two calls counts in the second.
    const auto titles = [&](std::int32_t factor) {
        std::vector<std::string> shown;
        for (const auto& line :
             GangLines::Build(Candidates(), {.Sorting = SortingMode::Level, .SortFactor = factor}, *Player.Data)
                 .Lines) {
            shown.push_back(line.Title);
        }
        return shown;
    };
    // The four owned fighters lead at level 1, and the first locked one, at level 0, ends their line.
    const auto atFirst = titles(1);
    const auto count = Candidates().size();
    // Eleven cards make three lines, the fewest that have one between the first and the last; with
    // less, the loop below would check nothing.
    ASSERT_GE(count, 11u);
    ASSERT_EQ(atFirst.size(), (count + 4) / 5);
    EXPECT_EQ(atFirst.front(), levels(1, 0));
    // The bound leaves out the last line, which may hold a single card and then has a title of
    // another form.
    for (std::size_t i = 1; i + 1 < atFirst.size(); ++i) EXPECT_EQ(atFirst[i], levels(0, 0)) << i;
    // With 11 cards the last line holds one and reads as a single level; with 12 it holds two and
    // reads as a range, though both are at level 0.
    EXPECT_EQ(atFirst.back(), count % 5 == 1 ? level(0) : levels(0, 0)) << "one card alone names its one level";

    auto& items = Player.Helpers().Items;
    // One owned fighter is raised so that the two directions differ: the first line holds levels
    // 3, 1, 1, 1, 0 one way and 1, 1, 1, 3, 0 the other.
    items.GetPlaycard(items.List("Ivan").First()).Level = 3;
    EXPECT_EQ(titles(1).front(), levels(3, 0)) << "from the highest level to the lowest";
    EXPECT_EQ(titles(-1).front(), levels(1, 0)) << "flipped, the owned from the lowest, and the locked still last";

    // "Level" is for a line of one card; more cards of one level read as a range.
    std::vector<Shared<PlaycardData>> owned;
    for (const auto& card : Candidates()) {
        if (card->Level() == 1) owned.push_back(card);
    }
    // Ivan is at level 3 by now, so three of the four owned fighters are left at level 1.
    ASSERT_EQ(owned.size(), 3u);
    // Five cards are asked for from the start where only three exist, so the title has to end at
    // the last one there is.
    EXPECT_EQ(GangLines::GetLineTitle(owned, 0, 5, SortingMode::Level, texts), levels(1, 1));
    EXPECT_EQ(GangLines::GetLineTitle(owned, 2, 1, SortingMode::Level, texts), level(1));
    // Index 3 is one past the last of three cards, and the answer is an empty title instead of a
    // read outside the list.
    EXPECT_EQ(GangLines::GetLineTitle(owned, 3, 1, SortingMode::Level, texts), "") << "past the end";
}

TEST_F(GangLinesTest, InGangModeACardWithoutAGangOnlyJoinsOthersWithoutOne) {
    const auto cards = Candidates();
    std::vector<Shared<PlaycardData>> mixed;
    for (const auto& card : cards) mixed.push_back(card);
    // The expected size is counted from the data, so the test also holds when every fighter has a
    // gang: the line must then be empty and not filled up with others.
    const auto gangless = std::ranges::count_if(mixed, [](const auto& card) { return card->GangName().empty(); });
    const auto line = GangLines::GetNextCards(mixed, 0, 5, "", SortingMode::Gang);
    EXPECT_EQ(static_cast<std::int64_t>(line.size()), std::min<std::int64_t>(gangless, 5));
    for (const auto& card : line) EXPECT_EQ(card->GangName(), "");
    // The same empty gang name is passed, but by level it must not narrow the choice.
    EXPECT_EQ(GangLines::GetNextCards(mixed, 0, 5, "", SortingMode::Level).size(), 5u)
        << "the lines by level take every card";
}

TEST_F(GangLinesTest, FiltersAndTheScreenModeDecideWhoIsListed) {
    const auto cards = Candidates();
    // The lines are joined into one list, since these checks ask who is listed and not how the
    // cards are split.
    const auto listed = [&](GangListQuery query) {
        std::vector<Shared<PlaycardData>> shown;
        for (const auto& line : GangLines::Build(cards, query, *Player.Data).Lines) {
            shown.insert(shown.end(), line.DataList.begin(), line.DataList.end());
        }
        return shown;
    };
    EXPECT_THAT(listed({.Weapons = WeaponFilter::None}), IsEmpty());
    EXPECT_EQ(listed({.ScreenMode = GangScreenMode::Training}).size(), 4u) << "only owned fighters train";
    for (const auto& card : listed({})) {
        EXPECT_TRUE(GangLines::CheckWeaponFilter(card->PlaycardTemplate->WeaponSpecialization, WeaponFilter::All));
    }
    // Even the full filter turns these two kinds away, so a fighter with either would not be
    // listed.
    EXPECT_FALSE(GangLines::CheckWeaponFilter(WeaponType::Unarmed, WeaponFilter::All));
    EXPECT_FALSE(GangLines::CheckWeaponFilter(WeaponType::None, WeaponFilter::All));
    // The exclusive or clears the pistol's bit only because the full set contains it; applied to a
    // set without it, it would switch it on.
    EXPECT_FALSE(GangLines::CheckWeaponFilter(WeaponType::Pistol, WeaponFilter::All ^ WeaponFilter::Pistol));

    TribeFilter noTribe;
    // The filter is keyed by the address of each set in the game's data, so the loop has to bind
    // references; the address of a copy would match no fighter.
    for (const PlaycardSkinSet& set : Player.Data->GetPlaycardSkinSets()) noTribe.Set(&set, false);
    EXPECT_THAT(listed({.Tribes = &noTribe}), IsEmpty()) << "every fighter belongs to a gang";
    // The copy starts with every tribe switched off, so turning one on leaves exactly that one.
    TribeFilter oneTribe = noTribe;
    const auto& rats = Player.Data->GetPlaycardSkinSet("HarbourRats");
    oneTribe.Set(&rats, true);
    const auto ratsOnly = listed({.Tribes = &oneTribe});
    EXPECT_EQ(ratsOnly.size(), 4u);
    for (const auto& card : ratsOnly) EXPECT_EQ(card->CurrentSkinSetTemplate(), &rats) << card->PlaycardTemplate->Id;
    // Both conditions apply together: a card needs a tribe that is on and an owner.
    EXPECT_EQ(listed({.Tribes = &oneTribe, .ScreenMode = GangScreenMode::Training}).size(), 4u)
        << "the new account's four are Harbour Rats";

    const auto squad = std::make_shared<SquadData>();
    // Ivan is put in the squad, whose members the selection leaves out unless one is named as the
    // exception.
    squad->SetSquad(nullptr, {Core().ItemsCache->PlaycardCardsData.At("Ivan")});
    const auto selection = GangLines::Build(cards,
                                            {.ScreenMode = GangScreenMode::SquadSelect,
                                             .HasSquadParameter = true,
                                             .Squad = squad,
                                             .ExceptionTemplateId = "Ivan"},
                                            *Player.Data);
    EXPECT_TRUE(std::ranges::any_of(selection.Lines[static_cast<std::size_t>(selection.LineToSelect)].DataList,
                                    [](const auto& card) { return card->PlaycardTemplate->Id == "Ivan"; }))
        << "the exception stays listed, and its line is the one to show";
    // The same query without the exception shows that the name alone kept Ivan in the list above.
    const auto withoutException = GangLines::Build(
        cards, {.ScreenMode = GangScreenMode::SquadSelect, .HasSquadParameter = true, .Squad = squad}, *Player.Data);
    for (const auto& line : withoutException.Lines) EXPECT_THAT(Ids(line), testing::Not(testing::Contains("Ivan")));
}

TEST_F(GangLinesTest, FlippingTheLevelOrderKeepsLockedFightersLast) {
    const auto cards = Candidates();
    for (const std::int32_t factor : {1, -1}) {
        const auto lines = GangLines::Build(cards, {.Sorting = SortingMode::Level, .SortFactor = factor}, *Player.Data);
        bool seenLocked = false;
        for (const auto& line : lines.Lines) {
            for (const auto& card : line.DataList) {
                // Once set, the flag holds across lines, so any owned card after a locked one
                // fails. Levels 1, 1, 0, 0 pass in this order, while 1, 0, 1 fail at the third.
                if (card->Level() < 1) seenLocked = true;
                EXPECT_FALSE(seenLocked && card->Level() >= 1) << "factor " << factor;
            }
        }
    }
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// The filters of the list

class GangFiltersTest : public TrainingFixture {};

TEST_F(GangFiltersTest, SelectAllAlternatesAndOnlyOkHandsTheWeaponsOn) {
    auto& filter = Canvases().CreateCanvas<UiWeaponTypeFilterCanvas>();
    filter.Show();
    Ui.Step(2);
    std::vector<std::pair<bool, WeaponFilter>> reports;
    // Declared after `reports`, so it is destroyed before the vector that the callback writes to.
    engine::Owner listener;
    listener.Keep(filter.weaponFilterChangedOnClosed.Subscribe([&](const auto& pair) { reports.push_back(pair); }));
    const auto texts = Player.Data->LocalizationStrings();
    EXPECT_EQ(filter.Filter(), WeaponFilter::All);
    // The button names what its next press will do, so it offers to unselect while everything is
    // on.
    EXPECT_EQ(TextAt("SelectAllButton/Text"), texts.TribeFilterUnselectAll());

    Ui.Click("SelectAllButton");
    EXPECT_EQ(filter.Filter(), WeaponFilter::None);
    EXPECT_EQ(TextAt("SelectAllButton/Text"), texts.TribeFilterSelectAll());
    Ui.Click("SelectAllButton");
    EXPECT_EQ(filter.Filter(), WeaponFilter::All);

    // One weapon is switched off from the full set, which gives a state that is neither of the two
    // that the button can produce.
    Ui.Click("ShotgunToggle");
    Ui.Screenshot("gang-weapon-filter");
    Ui.Click("CloseButton");
    filter.Show();
    Ui.Step(2);
    EXPECT_EQ(filter.Filter(), static_cast<WeaponFilter>(30)) << "closing keeps the toggles as they were left";
    Ui.Click("OkButton");
    // Both ways out report the toggles, and the flag tells them apart: false for the close button,
    // true for OK. A listener has to look at it before it takes the weapons over.
    EXPECT_THAT(reports, ElementsAre(std::pair(false, static_cast<WeaponFilter>(30)),
                                     std::pair(true, static_cast<WeaponFilter>(30))));
}

TEST_F(GangFiltersTest, TheTribeFilterListsEveryTribeOnInTheOrderOfTheData) {
    auto& filter = Canvases().CreateCanvas<UiTribeFilterCanvas>();
    filter.Show();
    Ui.Step(2);
    Ui.Screenshot("gang-tribe-filter");
    std::vector<const PlaycardSkinSet*> shown;
    for (const auto* toggle : filter.TribeToggles()) {
        shown.push_back(toggle->SkinSet());
        EXPECT_TRUE(toggle->IsOn());
    }
    std::vector<const PlaycardSkinSet*> expected;
    for (const PlaycardSkinSet& set : Player.Data->GetPlaycardSkinSets()) expected.push_back(&set);
    // The pointers are compared in sequence, so this covers the order and the identity of the
    // sets, and also that none is missing or repeated.
    EXPECT_EQ(shown, expected);

    // The list holds the popup's own map, so a change after OK counts at its next reload.
    auto list = filter.Filter();
    filter.TribeToggles().front()->SetActiveState(false);
    // The map was fetched before the toggle went off and is not fetched again, so only a shared
    // map can show the change.
    EXPECT_FALSE(*list->Find(expected.front()));
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(TrainingScreenTest, ReadsInBothLanguagesAtEverySize) {
    Recruit("Thug");
    Player.Give({{"Money", 1000}});
    Player.Run(StartTrainingCommand(Player.ItemId("Thug"), false));
    RefillCards();
    OpenTraining();
    Pass(1);
    ShootInEveryLanguageAndSize("training", {}, [&](std::string_view language) {
        // The gang's name is read from the data inside the check, so it is the one for the
        // language now set; a line that kept its old title would not match.
        EXPECT_THAT(Ui.VisibleTexts(),
                    testing::Contains(Player.Data->GetPlaycardSkinSet("HarbourRats").DisplayName.Value()))
            << "the lines are retitled in " << language;
    });
    Ui.Resize(1280, 720);
    // The same slot answers a press by its state: free, it gives the hint; complete, it collects;
    // and with a training still running, as here, it offers to speed it up.
    Ui.Click("Slot1");
    Ui.Step(10);
    Ui.Screenshot("training-speed-up-ru-RU");
    EXPECT_EQ(Popup().PopupDescriptionData.Text, Texts().TrainingBoostDescription());
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST(PlaycardExperienceElement, TheBarsShowTheCardsBeforeAndAfterTheGainUnclamped) {
    struct Case {
        bool IsMaxed;
        std::int32_t Spare, Needed, Gained;
        float Progress, ProgressAdd;
    };
    constexpr float Full = PlaycardExperienceElement::MaxWidth;
    // `Spare` already includes the gain. With 3 spare, 4 needed and 1 gained, the bar before is 2
    // / 4 of a width of 240, or 120, and the one after is 3 / 4, or 180. With 6 spare and 2 gained
    // the second bar is 6 / 4, or 360, past the full width. Nothing needed, or a maxed fighter,
    // fills both bars, which also avoids a division by zero.
    for (const Case& test : std::initializer_list<Case>{{false, 3, 4, 1, 120, 180},
                                                        {false, 6, 4, 2, 240, 360},
                                                        {false, 2, 0, 1, Full, Full},
                                                        {true, 9, 4, 3, Full, Full}}) {
        const auto widths = PlaycardExperienceElement::BarWidths(test.IsMaxed, test.Spare, test.Needed, test.Gained);
        EXPECT_FLOAT_EQ(widths.Progress, test.Progress) << test.Spare << "/" << test.Needed;
        EXPECT_FLOAT_EQ(widths.ProgressAdd, test.ProgressAdd) << test.Spare << "/" << test.Needed;
    }
}

}  // namespace
}  // namespace scorvex::test
