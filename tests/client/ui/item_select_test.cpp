// The choice of equipment for a slot: what it lists, what its offers cost, and how it goes back.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/items/item_info_element.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/playcard/equipment_slot.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

// Opens the item selection screen from a playcard's slot and checks that its offers show what the
// commands then take from the stock. OpenCapSlot gives the stock, refills the cards, moves to the
// management screen and taps the slot, and most tests start from there. The screen reads the
// chosen playcard from Machine().Parameters and its records from the items cache, so both must be
// in place before the tap. After an input or a change of list, Settle has to run before nodes are
// read. Later tests bind records straight to the panel or to a list entry, among them ones that
// the game data does not know.
class ItemSelectTest : public TrainingFixture {
protected:
    // Found anew at each call, so no test holds on to a canvas across a change of screen. The cast
    // is to a reference and throws std::bad_cast if the canvas has another type.
    UiItemSelectCanvas& Select() const {
        return dynamic_cast<UiItemSelectCanvas&>(Dereference(Canvases().FindCanvas("UiItemSelectCanvas")));
    }
    UiPlaycardParametersInfoCanvas& Parameters() const {
        return dynamic_cast<UiPlaycardParametersInfoCanvas&>(
            Dereference(Canvases().FindCanvas("UiPlaycardParametersInfoCanvas")));
    }
    // Commands take the id of an item in stock, not of its template. At least one item of the
    // template must be held, because the first of the list is taken.
    std::int32_t IdOf(std::string_view templateId) const {
        auto& items = Player.Helpers().Items;
        return items.GetItem(items.List(templateId).First()).Id;
    }
    /// Ivan's management screen with a cap in stock, and a tap on the cap's slot.
    void OpenCapSlot() {
        // The stock comes first and RefillCards after it, so that the cards shown later are made
        // with the cap and the money in place.
        Player.Give({{"MarksmanCap", 2}, {"RealMoney", 500}, {"Money", 5000}});
        RefillCards();
        OpenGang();
        Machine().MoveToUiPlaycardManagementState(Core().ItemsCache->PlaycardCardsData.At("Ivan"));
        Settle();
        Ui.Click(Parameters().Slots()[0]->GetNode());
        Settle();
    }
    /// What a command takes of each currency of a price.
    template <class Command>
    ItemsWithQuantity Charged(const ItemsWithQuantity& price, Command command) {
        // Measures the stock on both sides of the command: 500 held before and 480 after gives 20
        // taken. The result has the same keys as the price, so the two maps can be compared whole.
        // A currency outside the price is not looked at, and a gain would come out negative.
        auto& items = Player.Helpers().Items;
        ItemsWithQuantity before;
        // All amounts are read before the command runs, since it changes the very stock being
        // measured.
        for (const auto& [id, count] : price) before[id] = items.GetQuantity(id);
        Player.Run(command);
        ItemsWithQuantity taken;
        for (const auto& [id, count] : price) taken[id] = before[id] - items.GetQuantity(id);
        return taken;
    }
};

TEST_F(ItemSelectTest, ATapOnASlotWithStockListsWhatFitsItAndOffersTheFittingAtWhatItCosts) {
    OpenCapSlot();
    ASSERT_TRUE(Machine().IsCurrentState<UiItemEquipmentSelectState>());
    EXPECT_EQ(Select().LoadType(), ItemType::PlaycardEquipment);
    ASSERT_TRUE(Select().SelectedItem().Item);
    EXPECT_EQ(Select().SelectedItem().Item->ItemTemplate->Id, "MarksmanCap");
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
    Ui.Screenshot("item-select-equipment");

    // The first page is the normal fitting and the second the instant one, matching false and true
    // as the last argument of the fitting command.
    const auto pages = Select().EquipmentPages();
    ASSERT_EQ(pages.size(), 2u);
    // Both prices are optional and the second is dereferenced below, so the test stops here if
    // either is absent.
    ASSERT_TRUE(pages[0].Price && pages[1].Price);
    EXPECT_NE(pages[0].TabText, pages[1].TabText);
    // The instant fitting charges what its page shows; so does the normal one, on another playcard.
    EXPECT_EQ(Charged(*pages[1].Price, StartPlaycardEquippingCommand(IdOf("Ivan"), IdOf("MarksmanCap"), true)),
              *pages[1].Price);
    Settle();
    Ui.Click("Actions/SelectButton");
    Settle();
    Ui.Screenshot("item-select-fitting-offer");
}

TEST_F(ItemSelectTest, TheFittingOfferShowsWhatTheNormalFittingCharges) {
    OpenCapSlot();
    // The pages are read before the command runs, so the price compared is the one a player would
    // have seen when accepting.
    const auto pages = Select().EquipmentPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Charged(*pages[0].Price, StartPlaycardEquippingCommand(IdOf("Ivan"), IdOf("MarksmanCap"), false)),
              *pages[0].Price);
    // With a fitting running, the offer is only the notice that blocks a second one: the process helper learns of
    // it from the command's events, which the game publishes a frame after the command.
    for (const auto& event : Player.Events) MessageBroker::Strategy.Publish(event);
    Settle();
    const auto blocked = Select().EquipmentPages();
    ASSERT_EQ(blocked.size(), 1u);
    // The notice carries no price, which tells it from an offer that could be accepted.
    EXPECT_FALSE(blocked[0].Price);
}

TEST_F(ItemSelectTest, AcceptingTheFittingOfferFailsWhenThereIsNoPlaycardToFit) {
    OpenCapSlot();
    ASSERT_TRUE(Machine().IsCurrentState<UiItemEquipmentSelectState>());
    const std::int32_t caps = Player.Helpers().Items.GetQuantity("MarksmanCap");
    const auto playcard = Machine().Parameters.PlaycardData.Value();
    // The press starts a task that waits for the answer to the popup. That leaves room to change
    // the state between opening the offer and accepting it.
    const auto pressed = Select().PlaycardEquipmentPressed();
    Settle();
    // The playcard is taken away only once the offer is open, so the accepted fitting is what
    // meets the null, not the making of the pages.
    Machine().Parameters.PlaycardData.SetSilently(nullptr);
    Ui.Click("UiPopupCanvas/BuyButton");  // on the first tab, the normal fitting
    Settle();
    // The failure stays in the task and comes out of Result, so the task must be finished before
    // Result is asked.
    ASSERT_TRUE(pressed.IsDone());
    EXPECT_THROW(pressed.Result(), NullReferenceException) << "no playcard is no fitting to start";
    EXPECT_EQ(Player.Helpers().Items.GetQuantity("MarksmanCap"), caps) << "and nothing is taken";
    // The playcard is put back, so the screen is not left with a null one after the test.
    Machine().Parameters.PlaycardData.SetSilently(playcard);
}

TEST_F(ItemSelectTest, TheInstantFittingOfferShowsWhatTheInstantFittingCharges) {
    OpenCapSlot();
    const auto pages = Select().EquipmentPages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_TRUE(pages[1].Price);
    // Without this, two equal prices would let the check below pass even if the pages were
    // swapped.
    EXPECT_NE(*pages[1].Price, *pages[0].Price) << "the instant fitting has a price of its own";
    EXPECT_EQ(Charged(*pages[1].Price, StartPlaycardEquippingCommand(IdOf("Ivan"), IdOf("MarksmanCap"), true)),
              *pages[1].Price);
}

TEST_F(ItemSelectTest, EachStartedFittingGoesBackOnceFromTheScreenCurrentByThen) {
    OpenCapSlot();
    // The one state object serves the whole test, including the later rounds that leave this state
    // and enter it again.
    auto& state = Machine().GetState<UiItemEquipmentSelectState>();
    state.WaitAndMoveBack().Forget();
    Ui.Step(2);
    // The two frames alone do not end the wait; Pass(1) below does.
    EXPECT_TRUE(Machine().IsCurrentState<UiItemEquipmentSelectState>()) << "not before the wait is over";
    Pass(1);
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiPlaycardManagementState>()) << "one move back, to the management";

    // Two fittings go back twice; and a player who has gone back meanwhile goes back once more.
    for (const bool leftFirst : {false, true}) {
        // Each round starts two steps above the gang screen: gang, management, selection. Two
        // moves back therefore end on the gang screen, whether both come from waits or one from
        // the player and one from a wait.
        Machine().MoveToUiItemEquipmentSelectState(Core().ItemsCache->PlaycardCardsData.At("Ivan"),
                                                   ItemType::PlaycardEquipment, 0);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiItemEquipmentSelectState>());
        state.WaitAndMoveBack().Forget();
        if (leftFirst) {
            Machine().MoveBack();
        } else {
            // The second wait must not replace the first: if only one of them moved back, the
            // round would end on the management screen.
            state.WaitAndMoveBack().Forget();
        }
        Settle();
        Pass(1);
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiGangState>()) << leftFirst;
        // The round ended on the gang screen, so the management screen is opened again to give the
        // next round the same depth.
        Machine().MoveToUiPlaycardManagementState(Core().ItemsCache->PlaycardCardsData.At("Ivan"));
        Settle();
    }
}

TEST_F(ItemSelectTest, TheBuyOfferShowsWhatThePurchaseChargesForOneAndForTen) {
    OpenCapSlot();
    // Switches the screen from equipment to utilities without a new tap. The list is drawn anew
    // only through the NeedUpdateUi call that follows.
    Select().SetLoadType(ItemType::UtilityItem);
    Select().NeedUpdateUi();
    Settle();
    ASSERT_TRUE(Select().SelectedItem().Item) << "the first sold utility is picked";
    // A copy, so the comparison after the scroll is with what was picked at this moment.
    const auto shown = Select().SelectedItem();
    Ui.Screenshot("item-select-utility");
    // The panel gives the count held, none here, and offers the purchase, whose price its offer shows.
    EXPECT_EQ(TextAt("UiItemSelectCanvas/Info/Picture/Quantity"), "0x");
    EXPECT_NE(Ui.TryFind("UiItemSelectCanvas/Info/Actions/BuyButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("UiItemSelectCanvas/Info/Actions/SelectButton"), nullptr);

    // The list scrolls and its elements show other records; the panel's record stays the picked one.
    Select().Scroll().UpdateSelection(Select().Scroll().Count() - 1, true);
    Settle();
    EXPECT_EQ(Select().SelectedItem(), shown);

    // The lot id comes along with the pages, so the purchases below buy the very lot whose prices
    // are shown.
    const auto [pages, lotId] = Select().PurchasePages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].TabText, "X 1");
    EXPECT_EQ(pages[1].TabText, "X 10");
    // Given after the pages are made, and meant to cover both purchases, which really run one
    // after the other.
    Player.Give({{"Money", 100000}, {"RealMoney", 10000}});
    // Charged reads the stock afresh each time, so what the first purchase took does not count
    // towards the second.
    EXPECT_EQ(Charged(*pages[0].Price, PurchaseItemCommand(lotId, 1)), *pages[0].Price);
    EXPECT_EQ(Charged(*pages[1].Price, PurchaseItemCommand(lotId, 10)), *pages[1].Price);

    // The offer's tabs end short of its close button in the corner.
    auto answer = Popups().ShowPopup(pages[0], pages[1]);
    Settle();
    const auto area = [&](std::string_view path) { return engine::Box::Of(Ui.Find(path)).ScreenArea(); };
    // One wide and one tall window, with the popup left open across both, so the same tabs are
    // laid out twice.
    for (const auto& [width, height] : {std::pair{1280, 720}, {900, 1400}}) {
        Ui.Resize(width, height);
        Settle();
        EXPECT_FALSE(area("UiPopupCanvas/Window/BackButton").Overlaps(area("UiPopupCanvas/Window/TabBar/Tab2")))
            << width;
        Ui.Screenshot(fmt::format("item-select-buy-tabs-{}x{}", width, height));
    }
    // Closes the popup that was opened for measuring; nothing is bought through it.
    Popups().Popup().TryToClose();
    Settle();
}

TEST_F(ItemSelectTest, AnItemWhoseSmallPictureTheDataLeavesOutIsShownAndOfferedWithABlankOne) {
    OpenCapSlot();
    struct Case {
        const char* Name;
        std::function<void()> Pick;
        std::function<std::vector<UiPopupData>()> Offer;
    };
    // The order matters: the equipment case needs no pick because OpenCapSlot left that list open,
    // and the utility case then switches away from it.
    const Case cases[] = {
        {"a piece of equipment", [] {}, [&] { return Select().EquipmentPages(); }},
        {"a utility for sale", [&] { Select().SetLoadType(ItemType::UtilityItem); },
         [&] { return Select().PurchasePages().first; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        test.Pick();
        Select().NeedUpdateUi();
        Settle();
        ASSERT_TRUE(Select().SelectedItem().Item);
        const ItemTemplate& item = *Select().SelectedItem().Item->ItemTemplate;
        ASSERT_TRUE(item.IconSet && item.IconSet->Small);
        // Game data is handed out as const, so the cast is what lets the test take the picture
        // away from the very record that the screen reads.
        auto& small = const_cast<Embedded<Icon>&>(item.IconSet->Small);
        const Embedded<Icon> kept = small;
        small = {};

        std::vector<UiPopupData> pages;
        // The assignment stands inside the check, so the pages are there for the checks below once
        // nothing has thrown.
        EXPECT_NO_THROW(pages = test.Offer());
        EXPECT_EQ(pages.size(), 2u);
        for (const UiPopupData& page : pages) {
            EXPECT_EQ(page.PopupTitleItemData.SpriteData.Sprite, UiResourcesHelper::TransparentSprite());
        }
        auto& picture = Ui.Find("UiItemSelectCanvas/Info/Picture/Icon").GetComponent<engine::Image>()->Picture;
        // Cleared first, so that the blank picture found afterwards must have been set by this
        // update and cannot be left from an earlier one.
        picture = nullptr;
        Select().NeedUpdateUi();
        Settle();
        EXPECT_EQ(picture, UiResourcesHelper::TransparentSprite());
        // The icon belongs to data that the next case reads too. No ASSERT stands between emptying
        // it and this line, so a failed check cannot return early and skip putting it back.
        small = kept;
    }
}

TEST_F(ItemSelectTest, EveryLineThatATallerWindowOrAScrollBringsTakesAPressAndShowsThePick) {
    // The size is set before the screen opens, because the number of line cells made at load is
    // the baseline for the rest of the test.
    Ui.Resize(1280, 720);
    OpenCapSlot();
    Select().SetLoadType(ItemType::UtilityItem);
    Select().NeedUpdateUi();
    Settle();
    // The count is kept as a number, so that cells added later can be told by their index.
    const std::size_t loaded = Select().Scroll().LineCells().size();
    ASSERT_GT(Select().Scroll().Count(), static_cast<std::int32_t>(loaded)) << "more lines than the load made cells";
    // A window tall enough for more lines makes cells that the load did not.
    Ui.Resize(900, 1400);
    Settle();
    const auto cells = Select().Scroll().LineCells();
    ASSERT_GT(cells.size(), loaded);
    // Presses the first active card of a line. It returns nothing because ASSERT needs a void
    // function; a failed ASSERT leaves only this lambda, not the test.
    const auto pressOnACard = [&](ItemListLineElement& line) {
        ItemListElement* card = nullptr;
        for (ItemListElement* shown : line.GetCards()) {
            if (!card && shown->GetNode().IsActive()) card = shown;
        }
        ASSERT_TRUE(card && card->GetItemData()) << "the new line shows its records";
        Ui.Click(card->GetNode());
        Settle();
        EXPECT_EQ(Select().SelectedItem().Item, card->GetItemData()) << "the press is taken";
        EXPECT_TRUE(card->IsSelected()) << "and the pick is marked";
    };
    ItemListLineElement* made = nullptr;
    // Cells made later stand behind those of the load: with 3 loaded and 5 now, only 3 and 4 are
    // tried. The first active one is taken, as a spare cell may be switched off.
    for (std::size_t k = loaded; k < cells.size() && !made; ++k) {
        if (cells[k]->GetNode().IsActive()) made = cells[k];
    }
    ASSERT_TRUE(made) << "a line made for the taller window shows";
    pressOnACard(*made);
    // Scrolled to the last line, the cells show other records; the pick is marked wherever it shows.
    Select().Scroll().UpdateSelection(Select().Scroll().Count() - 1, true);
    Settle();
    for (ItemListElement* card : Select().ItemListElements()) {
        // A card that is switched off shows nothing to the player, so its mark is not checked.
        if (!card->GetNode().IsActive()) continue;
        // Holds in both directions: a card with the picked record must be marked, and a card with
        // another record must not be.
        EXPECT_EQ(card->IsSelected(), card->GetItemData() == Select().SelectedItem().Item);
    }
    Ui.Resize(1280, 720);
    Settle();
}

TEST_F(ItemSelectTest, ReadsInBothLanguagesAtEverySize) {
    OpenCapSlot();
    // One refill serves both lists, since NeedUpdateUi draws whichever kind is loaded at the time.
    const auto refill = [this] { Select().NeedUpdateUi(); };
    ShootInEveryLanguageAndSize("item-select-equipment", refill);
    Select().SetLoadType(ItemType::UtilityItem);
    ShootInEveryLanguageAndSize("item-select-utility", refill);
}

// An item without a rarity lies on a white ground, which fades down into the card's dark one: a picture drawn for the
// most part in that white would lose its shape on it.
TEST_F(ItemSelectTest, NoUtilityItemIsDrawnForTheMostPartInTheWhiteOfTheGroundOfItemsWithoutRarity) {
    OpenCapSlot();
    Select().SetLoadType(ItemType::UtilityItem);
    Select().NeedUpdateUi();
    Settle();
    // Any active card with a record will do: it only lends its frame, and the utilities are bound
    // to it one after another below.
    ItemListElement* card = nullptr;
    for (ItemListElement* shown : Select().ItemListElements()) {
        if (!card && shown->GetNode().IsActive() && shown->GetItemData()) card = shown;
    }
    ASSERT_NE(card, nullptr);
    engine::Node& picture = *card->GetNode().FindChild("Picture");
    engine::Node& rarity = *card->GetNode().FindChild("Back")->FindChild("Rarity");
    const engine::Rect area = engine::Box::Of(picture).ScreenArea();
    // Switches the two layers, lets two frames pass and takes the screen. The layers stay as the
    // last call left them, so each call names both.
    const auto capture = [&](bool withPicture, bool withRarity) {
        picture.SetActive(withPicture);
        rarity.SetActive(withRarity);
        Ui.Step(2);
        return Ui.Capture();
    };
    // The pixel rows run from the top while y counts from the bottom, hence the flip: in a frame
    // 720 high, y 0 is row 719 and y 719 is row 0. Each pixel takes four bytes. The pointer leads
    // into the frame, which must outlive it.
    const auto at = [](const engine::Picture& frame, int x, int y) {
        return frame.Pixels.data() + static_cast<std::size_t>((frame.Height - 1 - y) * frame.Width + x) * 4;
    };
    // The largest difference in red, green or blue: (250, 250, 250) against (240, 255, 200) gives
    // 50. The bytes are widened to int before subtracting, so a negative difference does not wrap.
    // The fourth byte is left out.
    const auto apart = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    // The white at the top of the ground, where it is lightest (screen areas count up from the bottom).
    const auto ground = capture(false, true);
    const engine::Rect white = engine::Box::Of(rarity).ScreenArea();
    // Taken at mid width and three pixels below the top edge, to stay inside the ground and not on
    // its border.
    const std::uint8_t* paper =
        at(*ground, static_cast<int>((white.Min.X + white.Max.X) / 2), static_cast<int>(white.Max.Y) - 3);
    ASSERT_GE(std::min({paper[0], paper[1], paper[2]}), 200) << "the ground of items without rarity is light";
    // Taken once with both layers off and compared with every utility, so nothing else within the
    // picture's area may change during the loop.
    const auto darkGround = capture(false, false);
    for (const UtilityItemTemplate& utility : Player.Data->GetUtilityItemTemplates()) {
        card->SetData(Shared<ItemData>(ItemData{.ItemTemplate = utility.Item.Get(), .dataTimeOfLastChange = 1}));
        Settle();
        // The picture on the dark ground alone, where every part of it shows.
        const auto drawn = capture(true, false);
        int pixels = 0;
        int inWhite = 0;
        for (int y = static_cast<int>(area.Min.Y); y < static_cast<int>(area.Max.Y); ++y) {
            for (int x = static_cast<int>(area.Min.X); x < static_cast<int>(area.Max.X); ++x) {
                const std::uint8_t* colour = at(*drawn, x, y);
                // A pixel less than 24 from the bare ground counts as ground and not as part of
                // the picture, so empty margins do not thin out the share of white.
                if (apart(colour, at(*darkGround, x, y)) < 24) continue;
                ++pixels;
                inWhite += apart(colour, paper) < 24;
            }
        }
        // A picture that draws nothing would leave both counts at zero; the test stops with the
        // utility's id before the share is judged.
        ASSERT_GT(pixels, 0) << utility.Id << " draws nothing";
        // White must stay strictly under half: 400 of 1000 pixels passes, as 800 is less than
        // 1000, while 500 of 1000 fails. Doubling the count avoids a division.
        EXPECT_LT(inWhite * 2, pixels) << utility.Id << " is drawn in the ground's white in " << inWhite << " of its "
                                       << pixels << " pixels";
    }
}

TEST_F(ItemSelectTest, AKindThatThePanelDoesNotShowLeavesItEmptyAndItsPictureBlank) {
    OpenCapSlot();
    auto& panel = *Ui.Find("UiItemSelectCanvas/Info").GetComponent<ItemSelectScreenInfoElement>();
    const ItemTemplate& money = Player.Data->GetItemTemplate("Money");
    // Money does have a small picture, so the blank one expected below comes from its kind and not
    // from a gap in the data.
    ASSERT_TRUE(money.IconSet && money.IconSet->Small);
    panel.SetData(std::make_shared<ItemData>(ItemData{.ItemTemplate = &money, .ItemQuantity = 3}));
    Settle();
    EXPECT_EQ(Ui.Find("UiItemSelectCanvas/Info/Picture/Icon").GetComponent<engine::Image>()->Picture,
              UiResourcesHelper::TransparentSprite());
    const auto text = [&](const char* path) {
        return Ui.Find(fmt::format("UiItemSelectCanvas/Info/{}", path)).GetComponent<engine::Label>()->Text;
    };
    EXPECT_EQ(text("Name"), "");
    // The quantity is written even for a kind that the panel does not show.
    EXPECT_EQ(text("Picture/Quantity"), "3x");
}

TEST_F(ItemSelectTest, AnItemWhoseOwnTemplateTheDataLacksFailsNamingBoth) {
    OpenCapSlot();
    auto& panel = *Ui.Find("UiItemSelectCanvas/Info").GetComponent<ItemSelectScreenInfoElement>();
    // Pairs each kind with the name of the table that its details come from, which the failure has
    // to mention.
    const std::pair<ItemType, const char*> kinds[] = {
        {ItemType::UtilityItem, "UtilityItemTemplate"},     {ItemType::ArmorItem, "ArmorItemTemplate"},
        {ItemType::AmmoItem, "AmmoItemTemplate"},           {ItemType::PlaycardSkin, "PlaycardSkinTemplate"},
        {ItemType::PlaycardEquipment, "PlaycardEquipment"},
    };
    for (const auto& [type, schema] : kinds) {
        // The template is made here and is not in the game data. Its type decides which table is
        // searched, and its id is what the search fails to find.
        ItemTemplate stray;
        stray.Id = "StrayItem";
        stray.Type = type;
        // The message is caught as text so that both names can be looked for in it: which table
        // was searched, and for what.
        const std::string failure = FailureOf(
            [&] { panel.SetData(std::make_shared<ItemData>(ItemData{.ItemTemplate = &stray, .ItemQuantity = 1})); });
        EXPECT_THAT(failure, testing::AllOf(testing::HasSubstr(schema), testing::HasSubstr("StrayItem")))
            << EnumName(type);
    }
}

TEST_F(ItemSelectTest, AListEntryWhoseSkinEquipmentOrCarPartsTheDataLacksFailsNamingThem) {
    OpenCapSlot();
    // Guards the call to front below, which needs at least one entry.
    ASSERT_FALSE(Select().ItemListElements().empty());
    ItemListElement& entry = *Select().ItemListElements().front();
    // Builds a matcher for a callable: it must throw something derived from std::exception whose
    // message contains the given text.
    const auto fails = [](const std::string& what) {
        return testing::ThrowsMessage<std::exception>(testing::HasSubstr(what));
    };
    const std::pair<ItemType, const char*> kinds[] = {
        {ItemType::PlaycardSkin, "PlaycardSkinTemplate"},
        {ItemType::PlaycardEquipment, "PlaycardEquipment"},
    };
    for (const auto& [type, schema] : kinds) {
        ItemTemplate item;
        item.Id = "Nowhere";
        item.Type = type;
        const auto data = std::make_shared<ItemData>(ItemData{.ItemTemplate = &item, .ItemQuantity = 1});
        EXPECT_THAT([&] { entry.SetData(data); }, fails(fmt::format("Unable find {} with Id 'Nowhere'.", schema)))
            << schema;
    }
    // This car has an id but neither item nor pictures. The failure is expected to be about the
    // item and to name the car.
    CarTemplate car;
    car.Id = "Nowhere";
    const auto carData = std::make_shared<CarData>(CarData{.CarTemplate = &car, .CarQuantity = 1});
    // Without its pictures it still shows; without its item it does not.
    EXPECT_THAT([&] { entry.SetData(carData); }, fails("The car Nowhere has no item."));
    // A car picture that the data leaves out shows blank.
    entry.SetData(std::make_shared<CarData>(CarData{.CarTemplate = &Player.Data->GetCarTemplates().front()}));
    // A reference to the component, so the same name reads the new picture after each later
    // binding.
    const auto& icon = *entry.GetNode().FindChild("Picture")->GetComponent<engine::Image>();
    Settle();
    // Shows first that a car from the data draws a real picture; otherwise the blank one at the
    // end would prove nothing.
    ASSERT_NE(icon.Picture, UiResourcesHelper::TransparentSprite());
    CarTemplate bare;
    bare.Id = "Bare";
    // The bare car borrows an item from the data, so that its missing pictures are the only thing
    // it lacks.
    bare.Item = Player.Data->GetCarTemplates().front().Item.Get();
    entry.SetData(std::make_shared<CarData>(CarData{.CarTemplate = &bare}));
    Settle();
    EXPECT_EQ(icon.Picture, UiResourcesHelper::TransparentSprite());
}

TEST_F(ItemSelectTest, RecordsAreCutIntoLinesOfFive) {
    // Eleven records make lines of 5, 5 and 1: three lines, the last with a single record. No
    // records make no lines, not one empty line.
    EXPECT_EQ(UiItemSelectCanvas::CutIntoLines(std::vector<int>(11)).size(), 3u);
    EXPECT_EQ(UiItemSelectCanvas::CutIntoLines(std::vector<int>(11)).back().size(), 1u);
    EXPECT_TRUE(UiItemSelectCanvas::CutIntoLines(std::vector<int>()).empty());
}

TEST_F(ItemSelectTest, ALineWithAScrollAnimationHoldsItAtItsPlaceAndTakesItUpAgainWhenSwitchedBackOn) {
    // A line whose animation is the animator on its own node, which the dot stands for. It is
    // mounted as an asset of its own, so that the animated case does not depend on the prefabs of
    // the game.
    Engine.Mount({{"assets/itemlinewithscroll.prefab", R"(
Box: {size: [900, 280]}
ItemListLineElement: {items: [Row/Item0], layoutGroup: Row, animation: .}
Animator:
  controller:
    states:
      scroll: {clip: {length: 1, scale: {0: [0.8, 0.8, 1], 1: [1, 1, 1]}}}
/Row:
  Row: {spacing: 33, align: left}
  /Item0: {include: UI/Prefabs/Items/ItemListElement}
)"}});
    auto& node = engine::Instantiate(*engine::Assets::Current().LoadTemplate("itemlinewithscroll"));
    // One frame passes after the node is made, before its components are used.
    Ui.Step(1);
    auto& line = *node.GetComponent<ItemListLineElement>();
    auto& animator = *node.GetComponent<engine::Animator>();
    line.UpdatePosition(0.25f);
    // With speed 0 the clip does not run on by itself, so the line stays at the quarter of the
    // clip it was put to.
    EXPECT_EQ(animator.Speed, 0);
    EXPECT_TRUE(animator.CurrentState().IsName("scroll"));
    EXPECT_FLOAT_EQ(animator.CurrentState().NormalizedTime, 0.25f);

    node.SetActive(false);
    // Moves the animator off to 0.9 while the node is off. Finding 0.25 again after switching on
    // shows that the line remembers its place itself and sets it once more.
    animator.Play("scroll", 0, 0.9f);
    node.SetActive(true);
    EXPECT_FLOAT_EQ(animator.CurrentState().NormalizedTime, 0.25f) << "switched on, the line stands where it was put";
}

TEST_F(ItemSelectTest, ASkinsPictureInThePanelIsKeptWithTheCitysAndDroppedWithThem) {
    OpenCapSlot();
    // Empties two caches first, so that a picture held only by them does not rule out a skin in
    // the search below.
    UiResourcesHelper::ClearCache(CacheType::UiStateBranch);
    UiResourcesHelper::ClearCache(CacheType::Battle);
    // One whose big picture no other screen holds.
    const PlaycardSkinTemplate* skin = nullptr;
    // The skin must share its id with its item, have a small and a big picture, and not have the
    // big one cached yet. The last condition is what makes its presence later the work of the
    // panel.
    for (const PlaycardSkinTemplate& candidate : Player.Data->GetPlaycardSkinTemplates()) {
        if (!skin && candidate.Item && candidate.Item->Id == candidate.Id && candidate.IconSet &&
            candidate.IconSet->Small && candidate.IconSet->GetBig(1) &&
            !UiResourcesHelper::IsCached(UiIconHelper::GetBigIconId(*candidate.IconSet, 1))) {
            skin = &candidate;
        }
    }
    ASSERT_NE(skin, nullptr);
    auto data = std::make_shared<ItemData>();
    data->ItemTemplate = skin->Item.Get();
    data->ItemQuantity = 1;
    auto& panel = *Ui.Find("UiItemSelectCanvas/Info").GetComponent<ItemSelectScreenInfoElement>();
    panel.SetData(data);
    Settle();
    // Built by the same call as in the search, so the key checked here is the one that was found
    // not to be cached.
    const std::string big = UiIconHelper::GetBigIconId(*skin->IconSet, 1);
    ASSERT_TRUE(UiResourcesHelper::IsCached(big));
    // Clearing this one cache must drop the picture, which shows that the panel loaded it under
    // the City type.
    UiResourcesHelper::ClearCache(CacheType::City);
    EXPECT_FALSE(UiResourcesHelper::IsCached(big));
}

}  // namespace
}  // namespace scorvex::test
