/*
 * Drives the bank through a running hub: its tabs and their lots, the cards in the list, the info
 * screens of a lot, a store purchase and a case, the special offers and the reminder of an ending
 * one. Most tests open the bank on a tab, act through clicks, the wheel or the state machine, let
 * the client settle, and then compare the canvases with the shipped game data. Purchases go from
 * the info screen or the offer window through a confirming popup to a command, which is refused
 * because the client is offline. Shipped data that a test changes is put back once the screen has
 * read it. Offers are made active before the bank is opened, since the tab is filled on the way
 * in.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/core/services/store/purchases.h"
#include "client/screens/bank/bank_lots.h"
#include "client/screens/bank/bank_registration.h"
#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/bank/case_info_canvas.h"
#include "client/screens/bank/info_screens.h"
#include "client/screens/bank/price_element.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/offers/special_offer_window.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/local_notification_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Registers the bank's components, the card elements and the bank's states before a test enters
// the hub. The helpers reach the canvases, the lots and the cards in view; those that read the
// bank expect it to have been opened.
class BankTest : public HubFixture {
protected:
    BankTest() {
        RegisterBankComponents(Components());
        Components().Add<UiCardElement, UiItemCardElement>();
        RegisterBankStates(States);
    }

    // Enters the hub in the language given and goes on to the bank at the tab asked for. It can be
    // called again in the same test after moving back. A failed ASSERT returns from this helper
    // alone.
    void OpenBank(BankMode mode, const std::string& language = "en") {
        EnterHub(language);
        Machine().MoveToUiBankState(mode);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiBankState>());
    }
    UiBankScreenCanvas& Bank() { return *Canvases().FindCanvas<UiBankScreenCanvas>(); }
    UiBankItemInfoScreenCanvas& Info() { return *Canvases().FindCanvas<UiBankItemInfoScreenCanvas>(); }
    const GameData& Data() { return Core().GameData(); }
    /// Nothing here starts the store, which says so each time a price is asked; any other error fails.
    void TearDown() override {
        for (const auto& error : TakeErrors()) EXPECT_EQ(error, "storeController is Null");
    }
    std::vector<std::string> Ids(BankMode mode) {
        std::vector<std::string> ids;
        // An entry carries a shop lot, a store purchase, or both. The shop lot's Id is taken
        // first, and the purchase is read when there is no shop lot.
        for (const DataLot& lot : *Bank().Lots().Of(mode)) ids.push_back(lot.Lot ? lot.Lot->Id : lot.Purchase->Id);
        return ids;
    }
    /// The cell in view that shows the lot.
    ItemCardReelCell& CellOf(std::string_view lotId) {
        // The list reuses its cells, and an inactive one may still hold the lot it showed last, so
        // being active is part of the match. A lot that is scrolled out of view is not found and
        // throws.
        for (auto* each : Bank().ItemsScroll().Cells()) {
            auto& cell = dynamic_cast<ItemCardReelCell&>(*each);
            const UiItemCardElement& card = cell.GetCard();
            const ShopLot* lot = card.HeldShopLot();
            const InAppPurchase* purchase = card.HeldInAppPurchase();
            if (cell.GetNode().IsActive() && ((lot && lot->Id == lotId) || (purchase && purchase->Id == lotId))) {
                return cell;
            }
        }
        throw InvalidOperationException(fmt::format("No card of {} is in view.", lotId));
    }
    /// Whether the bar under the tabs stands under the tab, as wide as it and half a gap more on each side.
    testing::AssertionResult SliderUnder(std::string_view tab) {
        engine::Node& bar = Ui.Find("Tabs/Track/Slider");
        engine::Node& under = Ui.Find(std::string("Tabs/") + std::string(tab));
        const engine::Rect barArea = engine::Box::Of(bar).ScreenArea();
        const engine::Rect tabArea = engine::Box::Of(under).ScreenArea();
        // Areas are in screen pixels, while the gap of 20 is in layout units. The bar's own width
        // in both gives the pixels per unit at the present window size.
        const float scale = barArea.Width() / engine::Box::Of(bar).Width();
        // The distance from the tab's edge to the middle of the bar. With centres 60 apart and a
        // tab 80 high it is 20. The absolute value makes it the same whether the screen's Y grows
        // upwards or downwards.
        const float below = std::abs(barArea.Center().Y - tabArea.Center().Y) - tabArea.Height() / 2;
        // At a scale of 1, a tab 200 wide needs a bar of 220, give or take a pixel, with its
        // middle within a pixel of the tab's and no more than 20 away from the tab's edge.
        if (std::abs(barArea.Center().X - tabArea.Center().X) > 1 ||
            std::abs(barArea.Width() - tabArea.Width() - 20 * scale) > 1 || below < 0 || below > 20 * scale) {
            return testing::AssertionFailure()
                   << "the bar spans " << barArea.Min.X << ".." << barArea.Max.X << " " << below << " below " << tab
                   << " at " << tabArea.Min.X << ".." << tabArea.Max.X;
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(BankTest, LooksFinishedOnEveryTabAtEverySizeAndInBothLanguages) {
    StartClient();
    // The offer's picture is put in place before the bank is opened, so the offers' tab need not
    // fetch it.
    KeepOfferPictures({"StarterOffer"});
    for (const auto* language : {"en", "ru"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            // The size is set before the bank opens, so the screen is entered at that size and not
            // adapted to it afterwards. Two languages, three sizes and five tabs make thirty
            // shots.
            Ui.Resize(width, height);
            OpenBank(BankMode::Gold, language);
            using enum BankMode;
            for (const auto& [mode, tab] : {std::pair{Gold, "Gold"},
                                            {Bucks, "Bucks"},
                                            {Vip, "Vip"},
                                            {Drones, "Drones"},
                                            {SpecialOffer, "Offers"}}) {
                Ui.Click(std::string("Tabs/") + tab);
                Settle();
                EXPECT_EQ(Bank().CurrentBankMode(), mode) << tab;
                Ui.Screenshot(fmt::format("bank-{}-{}-{}x{}", tab, language, width, height));
                EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << tab << " " << language << " " << width << "x" << height;
            }
            // Leaves the bank, so that the next round enters it anew with its own language and
            // size.
            Machine().MoveBack();
            Settle();
        }
    }
}

TEST_F(BankTest, TabsListTheirLotsInTheirOrderAndKeepTheListsOnceBuilt) {
    OpenBank(BankMode::Drones);
    EXPECT_EQ(Bank().CurrentBankMode(), BankMode::Drones);
    // The open tab is kept in two places, the canvas and the state machine's parameters, and both
    // have to agree after opening and after a press on a tab.
    EXPECT_EQ(Machine().Parameters.BankMode.Value(), BankMode::Drones);
    // The free charge costs nothing, and so comes first.
    EXPECT_THAT(Ids(BankMode::Drones), ElementsAre("FreeDroneCharge", "DroneCharge1", "DroneCharge5", "DroneCharge12"));
    // Each card says how many it brings, a single one too.
    std::vector<std::string> amounts;
    // Inactive cells are spare ones and are skipped. A hidden amount is noted as an empty text, so
    // that it cannot pass for a number.
    for (auto* cell : Bank().ItemsScroll().Cells()) {
        const engine::Node* amount = cell->GetNode().FindDescendant("Amount");
        if (cell->GetNode().IsActive() && amount) {
            amounts.push_back(amount->IsActive() ? amount->GetComponent<engine::Label>()->Text : "");
        }
    }
    EXPECT_THAT(amounts, testing::IsSupersetOf({"1", "5", "12"}));
    EXPECT_THAT(Ids(BankMode::Vip), ElementsAre("Premium1", "Premium7", "Premium30"));
    // Cash, from the smallest lot; the exchange lot is the screens' own.
    EXPECT_THAT(Ids(BankMode::Bucks), ElementsAre("FreeMoney", "PartsBox", "MoneyRoll", "MoneyBag", "MoneySafe"));
    // The gold packs by size; the starter pack belongs to its offer.
    EXPECT_THAT(Ids(BankMode::Gold), ElementsAre("GoldPinch", "GoldPouch", "GoldBar", "GoldCrate", "GoldVault"));
    // Reading the other tabs' lots through Ids does not turn the page: the list still holds the
    // four drone lots.
    EXPECT_EQ(Bank().ItemsScroll().Count(), 4);

    // Keeps the address of the gold list. Finding it unchanged after two tab changes shows that
    // the lots were not moved to a new object on the way.
    const auto* lists = &Bank().Lots().Gold;
    Ui.Click("Tabs/Gold");
    Settle();
    Ui.Click("Tabs/Vip");
    Settle();
    EXPECT_EQ(&Bank().Lots().Gold, lists);
    EXPECT_EQ(Bank().ItemsScroll().Count(), 3);
    EXPECT_EQ(Machine().Parameters.BankMode.Value(), BankMode::Vip);
}

TEST_F(BankTest, TheCurrencyButtonsAboveTheOpenBankTurnItToTheirPage) {
    OpenBank(BankMode::Gold);
    // The order makes each press a real change of page: from gold to drones, to cash, and back to
    // gold. The counts are those of the lots listed in the test above.
    for (const auto& [button, mode, lots] : {std::tuple{"CenterPanel/DronesButton", BankMode::Drones, 4},
                                             std::tuple{"CenterPanel/MoneyButton", BankMode::Bucks, 5},
                                             std::tuple{"CenterPanel/GoldButton", BankMode::Gold, 5}}) {
        Ui.Click(button);
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiBankState>()) << button;
        EXPECT_EQ(Bank().CurrentBankMode(), mode) << button;
        EXPECT_EQ(Machine().Parameters.BankMode.Value(), mode) << button;
        EXPECT_EQ(Bank().ItemsScroll().Count(), lots) << button;
    }
    // Turning pages is no move: one back press leaves the bank.
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

// Each lot is an item card of the bank with its price under it; a press glides to the card, and the card opens its
// lot itself. The list tells its host which entry is current, and which cell shows it, whenever that cell is filled.
TEST_F(BankTest, TheCardsAreItemCardsOfTheBankAndTheListTellsWhichIsCurrent) {
    OpenBank(BankMode::Drones);
    auto& list = Bank().ItemsScroll();
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> reported;
    // Three signals are recorded: a new current index, a cell filled for the current entry, and
    // the start of a drag. The first must come once per change, while the second may come more
    // often, so it is checked with Contains.
    list.OnSelectedIndexChanged([&](std::int32_t index) { changes.push_back(index); });
    list.OnSelected([&](ItemCardReelCell& cell) { reported.push_back(cell.DataIndex()); });
    int drags = 0;
    list.OnDragStart.Connect(Bank(), [&] { ++drags; });

    ItemCardReelCell& five = CellOf("DroneCharge5");
    EXPECT_EQ(five.GetCard().ScreenType(), UiItemCardElement::ItemScreenType::Bank);
    EXPECT_EQ(five.Price().PriceText(), "45");
    EXPECT_EQ(five.GetCard().GetData(), nullptr) << "a lot binds no item";
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Data().FindShopLot("DroneCharge5")->NameOverride.Value()));

    list.UpdateSelection(five.DataIndex());
    EXPECT_EQ(list.SelectedIndex(), five.DataIndex());
    EXPECT_THAT(changes, ElementsAre(five.DataIndex()));
    EXPECT_THAT(reported, testing::Contains(five.DataIndex()));
    EXPECT_FALSE(five.GetCard().IsSelected()) << "a lot of the bank is never marked";
    changes.clear();
    // One past the end and -1 are ignored, not brought to the nearest end: the choice stays where
    // it was and no change is signalled.
    list.UpdateSelection(list.Count());
    list.UpdateSelection(-1);
    EXPECT_EQ(list.SelectedIndex(), five.DataIndex());
    EXPECT_THAT(changes, IsEmpty());
    // A refresh fills the list again from its start, and reports the cell of its first entry, now the current one.
    reported.clear();
    Bank().UpdateCards();
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_THAT(reported, testing::Contains(0));

    // A turn of the wheel steps one card, however the pointer stands.
    Ui.Wheel(Ui.Find("Shelf/Lots"), -1);
    Settle();
    EXPECT_EQ(list.SelectedIndex(), 1);
    Ui.Wheel(Ui.Find("Shelf/Lots"), 1);
    Settle();
    EXPECT_EQ(list.SelectedIndex(), 0);
    Ui.Wheel(Ui.Find("Shelf/Lots"), 1);
    Settle();
    EXPECT_EQ(list.SelectedIndex(), 0) << "the first card is as far back as it goes";
    // The step waits two frame ends, and goes on from the card that is current when it moves.
    Ui.Wheel(Ui.Find("Shelf/Lots"), -1);
    // The choice is moved to 2 before the waiting step runs. The step then gives 2 + 1 = 3;
    // counted from the card that was current at the turn, it would have given 1.
    list.UpdateSelection(2);
    Settle();
    EXPECT_EQ(list.SelectedIndex(), 3) << "from the card chosen while the step waited";

    Ui.Drag(Ui.Find("Shelf/Lots"), {-200, 0});
    Settle();
    // The count is still one after all the choices and wheel turns above, so neither of those
    // passes for a drag.
    EXPECT_EQ(drags, 1);

    // A press on a card glides there and opens the lot.
    ItemCardReelCell& twelve = CellOf("DroneCharge12");
    // The index is noted before the press, because the cell belongs to the list and may show
    // another entry once the list has moved.
    const auto index = twelve.DataIndex();
    Ui.Click(*twelve.GetNode().FindChild("Card"));
    // The choice changes at once with the press. The info screen is reached after settling, which
    // is why the state is checked later.
    EXPECT_EQ(list.SelectedIndex(), index);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiBankItemInfoState>());
    EXPECT_EQ(Info().ShownLot(), Data().FindShopLot("DroneCharge12"));
}

// A list of item cards shows an item without a price and marks it while it is current; a screen type that belongs to
// another screen fails.
TEST_F(BankTest, AnItemCardCellShowsAnItemWithoutAPriceAndRefusesTheTypesOfOtherScreens) {
    OpenBank(BankMode::Drones);
    auto& list = Bank().ItemsScroll();
    ItemCardReelCell& cell = CellOf("DroneCharge1");
    // The cell is made the current one first, since the mark checked below depends on that.
    list.UpdateSelection(cell.DataIndex());
    const Shared<ItemData> charge = Core().ItemsCache->ItemCardsData.At("DroneCharge");
    ItemCardReelScrollData item;
    item.ItemData = charge;
    item.ItemScreenType = UiItemCardElement::ItemScreenType::Inventory;
    cell.UpdateContent(item);
    EXPECT_EQ(cell.GetCard().GetData(), charge);
    EXPECT_TRUE(cell.GetCard().IsSelected());
    // The price is hidden by scaling its node to zero, not by switching it off, so the scale has
    // to be set back when the cell shows a lot again.
    EXPECT_EQ(cell.Price().GetNode().LocalScale(), engine::Vec3());
    EXPECT_FALSE(cell.GetNode().FindDescendant("Amount")->IsActiveSelf());

    using enum UiItemCardElement::ItemScreenType;
    // An item card knows more screen types than the list can show. These three are refused with an
    // exception instead of being drawn in a wrong shape.
    for (const auto type : {Info, BankInfo, RaidReward}) {
        item.ItemScreenType = type;
        EXPECT_THROW(cell.UpdateContent(item), ArgumentOutOfRangeException) << static_cast<int>(type);
    }
    // Bank lots again, at full scale.
    cell.UpdateContent(ItemCardReelScrollData(BankData{.ShopLot = Data().FindShopLot("DroneCharge1")}));
    EXPECT_EQ(cell.Price().GetNode().LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(cell.Price().PriceText(), "10");
}

TEST_F(BankTest, TheBarUnderTheTabsGoesToTheChosenTab) {
    OpenBank(BankMode::Drones);
    // Checked once for the tab the bank opens on, where no tab was pressed, and once after a
    // press.
    EXPECT_TRUE(SliderUnder("Drones"));
    Ui.Click("Tabs/Vip");
    Settle();
    EXPECT_TRUE(SliderUnder("Vip"));
}

// The offers' tab hands the card list an empty list and lets the offers have the pointer.
TEST_F(BankTest, TheOffersTabLeavesTheCardListEmptyAndOpenToThePointer) {
    OpenBank(BankMode::SpecialOffer);
    // The list's node stays in place on this tab, merely empty. It therefore has to stop taking
    // the pointer, or it would catch the presses meant for the offers.
    EXPECT_NE(Ui.TryFind("Shelf/Lots"), nullptr);
    EXPECT_EQ(Bank().ItemsScroll().Count(), 0);
    EXPECT_FALSE(Ui.Find("Shelf/Lots").GetComponent<engine::Graphic>()->BlocksPointer);
    Ui.Click("Tabs/Gold");
    Settle();
    EXPECT_EQ(Bank().ItemsScroll().Count(), 5);
    EXPECT_TRUE(Ui.Find("Shelf/Lots").GetComponent<engine::Graphic>()->BlocksPointer);
}

TEST_F(BankTest, LotsWithoutGoodsAreLeftOut) {
    EnterHub();
    ShopLot bare;
    bare.Id = "Bare";
    InAppPurchase empty;
    empty.Id = "Empty";
    // One lot has no goods and the other is null; neither may reach the list. The gold list still
    // holds store purchases from the data, so the check looks for entries with a shop lot and not
    // for an empty list.
    const auto lots = BuildBankLots({&bare, nullptr}, Data());
    EXPECT_TRUE(std::ranges::none_of(lots.Gold, [](const DataLot& lot) { return lot.Lot != nullptr; }));
    // A purchase that belongs to an offer is told apart through the data: the starter pack is one,
    // and the gold bar is sold on its own.
    EXPECT_TRUE(CheckIfPurchaseIsForSpecialOffer("StarterPack", Data()));
    EXPECT_FALSE(CheckIfPurchaseIsForSpecialOffer("GoldBar", Data()));
}

TEST_F(BankTest, OfferTabShowsTheRunningOffersOrSaysThereAreNone) {
    StartClient();
    KeepOfferPictures({"StarterOffer"});
    OpenBank(BankMode::SpecialOffer);
    EXPECT_NE(Ui.TryFind("Shelf/Empty"), nullptr);
    EXPECT_EQ(Ui.TryFind("Shelf/Offers"), nullptr);

    // The offers are set while the bank is closed, and the bank is then entered again with the
    // offer to show.
    Machine().MoveBack();
    Settle();
    // Twenty-five hours, three minutes and seven seconds read as 25:03:07: the hours run on past
    // 24 and are not turned into a day.
    Shop().ActiveSpecialOffers.Set("StarterOffer", Now() + TimeSpan::FromHours(25).Ticks +
                                                       TimeSpan::FromMinutes(3).Ticks + TimeSpan::FromSeconds(7).Ticks);
    // This Id is not in the game data. The offer is passed over, and the count below stays at one.
    Shop().ActiveSpecialOffers.Set("NoSuchOffer", Now() + TimeSpan::FromHours(1).Ticks);
    Machine().MoveToUiBankState(BankMode::SpecialOffer, Data().FindSpecialOffer("StarterOffer"));
    Settle();
    EXPECT_EQ(Ui.TryFind("Shelf/Empty"), nullptr);
    EXPECT_EQ(Bank().OffersScroll().Count(), 1);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("25:03:07"));
    Ui.Screenshot("bank-offer");
}

TEST_F(BankTest, EveryCardShowsThePriceThatItsPurchaseCharges) {
    OpenBank(BankMode::Gold);
    const auto& buffs = Core().UiService.UiHelper<UiBuffHelper>();
    for (const ShopLot* lot : Player.Helpers().Shop.GetItemsOnSale()) {
        // Lots without a cost, or with a cost below one, have no price to compare.
        if (!lot->Cost || lot->Cost->Quantity < 1) continue;
        // The price on the card and the amount charged come from two separate calculations, the
        // first of which takes the buffs. They must agree on both the currency and the quantity
        // for one piece.
        EXPECT_EQ(ItemsWithQuantity({{lot->Cost->Item->Id, BankLotPrice(*lot, buffs)}}),
                  Player.Helpers().Shop.GetCost(lot->Id, 1))
            << lot->Id;
    }
    // And the cards show it.
    Ui.Click("Tabs/Drones");
    Settle();
    EXPECT_THAT(Ui.VisibleTexts(), testing::IsSupersetOf({"10", "45", "100"}));
}

TEST_F(BankTest, APriceElementShowsTheStoreTheCostOrNothing) {
    OpenBank(BankMode::Gold);
    // Takes one price element from the list, inactive ones included, and binds it by hand to one
    // kind of lot after another.
    auto& price = Ui.Find("Shelf/Lots")
                      .GetComponentInChildren<UiItemPriceElement>(engine::Search::IncludeInactive)
                      ->GetNode()
                      .GetComponent<UiItemPriceElement>()
                      ->GetNode();
    auto& element = *price.GetComponent<UiItemPriceElement>();
    const auto& data = Data();
    const auto* free = data.FindShopLot("FreeMoney");
    const auto* gold = data.FindInAppPurchase("GoldBar");

    // The bindings follow each other on the same element, so each has to undo what the one before
    // left. A free lot hides the label and the icon, and the next one must bring the label back.
    element.SetBankData({.ShopLot = free}, Core());
    EXPECT_FALSE(price.FindChild("Label")->IsActiveSelf());
    EXPECT_FALSE(price.FindChild("Icon")->IsActiveSelf());
    // A recycled card of a free lot shows the car case's price again.
    element.SetBankData({.IsFakeRandomCarCase = true}, Core());
    EXPECT_TRUE(price.FindChild("Label")->IsActiveSelf());
    EXPECT_EQ(element.PriceText(), std::to_string(data.TournamentSettings().TournamentCaseCost->Quantity));
    // Both lots: the store's.
    element.SetBankData({.ShopLot = data.FindShopLot("MoneyBag"), .InAppPurchase = gold}, Core());
    EXPECT_EQ(element.PriceText(),
              Purchases::Instance().GetValue(*gold) + " " + Purchases::Instance().GetCurrency(*gold));
    element.SetBankData({.ShopLot = data.FindShopLot("MoneyBag")}, Core());
    EXPECT_EQ(element.PriceText(), "200");
}

// A price in the store's money wears the store's blue, as the store's badge on the card does; a gold coin tinted blue
// showed a muddy olive instead.
TEST_F(BankTest, AStorePriceMarkIsDrawnInTheStoresBlue) {
    OpenBank(BankMode::Gold);
    const auto prices = Ui.Find("Shelf/Lots").GetComponentsInChildren<UiItemPriceElement>();
    ASSERT_FALSE(prices.empty()) << "the gold tab sells for the store's money";
    engine::Node* icon = prices.front()->GetNode().FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    // The icon's place on the screen decides which pixel is read. For an icon 40 pixels wide the
    // point lies 10 to the right of its middle, past the diamond and inside the ring.
    const engine::Rect area = engine::Box::Of(*icon).ScreenArea();
    // A coin: a ring round a disc with a diamond cut out of it. A quarter of its width right of its middle is the disc.
    const std::string pixel = PixelAt(*Ui.Capture(), area.Center() + engine::Vec2{area.Width() / 4, 0});
    const engine::Color color = engine::Color::FromHex(pixel).value();
    // Blue has to lead both other parts by more than 0.2 on a scale from 0 to 1. With red at 0.3
    // and green at 0.4, for example, blue must be above 0.6.
    EXPECT_TRUE(color.B > color.R + 0.2f && color.B > color.G + 0.2f) << "the coin is " << pixel;
}

// Opens one lot after another on the same info screen, so that something kept from the lot before
// would show. The order matters: the lot with an alternative comes just before the store purchase
// that must not have one.
TEST_F(BankTest, InfoScreenForgetsTheGoldWayOfTheLotBefore) {
    OpenBank(BankMode::Bucks);
    const auto& data = Data();
    // Cash is sold for gold only, so no lot has a gold alternative.
    Machine().MoveToUiBankItemInfoState(data.FindShopLot("MoneyRoll"), nullptr, nullptr);
    Settle();
    EXPECT_EQ(Info().AlternativeShopLot(), nullptr);
    EXPECT_NE(Ui.TryFind("Buy/ShopLotBuyButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("Buy/InAppBuyButton"), nullptr);
    // The lot is shown on the shared big item card, as the bank's info shows it, and selected.
    const UiItemCardElement* card = Info().ItemCard();
    // Stops here when there is no card, as the lines below read through the pointer. The pointer
    // is also kept for comparison with the card of the last lot.
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetItemTemplate()->Id, "Money");
    EXPECT_EQ(card->ScreenType(), UiItemCardElement::ItemScreenType::BankInfo);
    EXPECT_TRUE(card->IsSelected());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Roll of cash"));
    Ui.Screenshot("bank-info-lot");
    Machine().MoveBack();
    Settle();

    // The free drone charge is also sold for gold, one charge a lot: that lot is its alternative.
    Machine().MoveToUiBankItemInfoState(data.FindShopLot("FreeDroneCharge"), nullptr, nullptr);
    Settle();
    // The alternative is found by the screen itself, as the move passes the free lot alone.
    EXPECT_EQ(Info().AlternativeShopLot(), data.FindShopLot("DroneCharge1"));
    EXPECT_NE(Ui.TryFind("Buy/AlternativeBuyButton"), nullptr);
    Machine().MoveBack();
    Settle();
    Machine().MoveToUiBankItemInfoState(nullptr, data.FindInAppPurchase("GoldBar"), nullptr);
    Settle();
    EXPECT_EQ(Info().AlternativeShopLot(), nullptr);
    // ShownLot speaks of shop lots, so it is null while a store purchase is shown.
    EXPECT_EQ(Info().ShownLot(), nullptr);
    EXPECT_EQ(Ui.TryFind("Buy/AlternativeBuyButton"), nullptr);
    EXPECT_NE(Ui.TryFind("Buy/InAppBuyButton"), nullptr);
    // The two kinds of lot have canvases of their own. The one for shop lots has to go when the
    // one for purchases comes, or both sets of buttons would stand together.
    EXPECT_FALSE(Canvases().FindCanvas<UiShopLotItemInfoScreenCanvas>()->IsShown());
    EXPECT_TRUE(Canvases().FindCanvas<UiInAppPurchaseInfoScreenCanvas>()->IsShown());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("950"));
    // The same card, bound now to the purchase's first item under the purchase's name.
    EXPECT_EQ(Info().ItemCard(), card);
    EXPECT_EQ(card->GetItemTemplate()->Id, "RealMoney");
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Bar of gold"));
    Ui.Screenshot("bank-info-store");
}

TEST_F(BankTest, AFreeLotCountsDownAndThenOffersItsFreeButton) {
    OpenBank(BankMode::Bucks);
    Machine().MoveToUiBankItemInfoState(Data().FindShopLot("FreeMoney"), nullptr, nullptr);
    Settle();
    Pass(1);
    // Whether the free lot is ready depends on its cycle, so the shop is asked and either answer
    // is accepted. What is checked is that the screen agrees: a timer without the button while
    // time is left, and the button once none is.
    const TimeSpan left = Player.Helpers().Shop.GetTimeToCycleRewardGeneration("FreeMoney");
    if (left > TimeSpan()) {
        EXPECT_EQ(Info().CurrentCycleMode(), CycleMode::CycleWaiting);
        EXPECT_NE(Ui.TryFind("Buy/Timer"), nullptr);
        EXPECT_EQ(Ui.TryFind("Buy/FreeBuyButton"), nullptr);
    } else {
        EXPECT_EQ(Info().CurrentCycleMode(), CycleMode::CycleReady);
        EXPECT_NE(Ui.TryFind("Buy/FreeBuyButton"), nullptr);
    }
    // In neither mode is there a button with a price, since this lot has none.
    EXPECT_EQ(Ui.TryFind("Buy/ShopLotBuyButton"), nullptr);
    Ui.Screenshot("bank-info-free");
}

TEST_F(BankTest, ARefusedPurchaseSpendsNothingAndSaysWhy) {
    // The player gets enough gold before the bank opens, so the refusal checked at the end does
    // not come from a lack of it.
    Player.Give({{"RealMoney", 500}});
    OpenBank(BankMode::Vip);
    Popups().Init();
    // Counted after the gift, this is the amount that has to remain after the refusal.
    const std::int32_t gold = Player.Helpers().Items.GetQuantity("RealMoney");
    Machine().MoveToUiBankItemInfoState(Data().FindShopLot("Premium7"), nullptr, nullptr);
    Settle();
    // Starts as true, so it turns false through the callback alone.
    bool ran = true;
    // The purchase gives its result later through the callback and first puts a question to the
    // player. This first round looks at the question and closes it without a yes.
    Info()
        .BuyShopLot(Data().FindShopLot("Premium7"))
        .Then(*Canvases().FindCanvas<UiBankItemInfoScreenCanvas>(), [&](bool result) { ran = result; });
    Settle();
    Ui.Screenshot("bank-info-confirm");
    const auto& cost = *Data().FindShopLot("Premium7")->Cost;
    const auto& asked = Popups().Popup().CurrentPopupData();
    // An ASSERT, because the price is read through on the next line.
    ASSERT_TRUE(asked.Price) << "the question says how much gold goes";
    EXPECT_EQ(asked.Price->GetValueOrDefault(cost.Item->Id), cost.Quantity);
    Popups().Popup().TryToClose();
    Settle();
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        // Every canvas is told of the new language, the popup's among them, before the question is
        // asked again.
        for (UiCanvas* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        for (const auto& [width, height] : {std::pair{1280, 720}, {900, 1400}}) {
            Ui.Resize(width, height);
            auto again = std::make_shared<ItemsWithQuantity>();
            again->Add(cost.Item->Id, cost.Quantity);
            Popups().ShowGoldSpendConfirm(again);
            Settle();
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width;
            Ui.Screenshot(fmt::format("bank-gold-spend-{}-{}x{}", language, width, height));
            // The question is closed before the next size or language, so that each shot shows a
            // newly opened one.
            Popups().Popup().TryToClose();
            Settle();
        }
    }
    // Language and size go back to where the test began, and the purchase is then asked for a
    // second time and confirmed.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    for (UiCanvas* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    Ui.Resize(1280, 720);
    Info()
        .BuyShopLot(Data().FindShopLot("Premium7"))
        .Then(*Canvases().FindCanvas<UiBankItemInfoScreenCanvas>(), [&](bool result) { ran = result; });
    Settle();
    Ui.Click("UiPopupCanvas/Buttons/BuyButton");  // yes, spend the gold
    Settle();
    // Offline here, so the command is refused.
    EXPECT_FALSE(ran);
    // The same count as before the purchase: the gold is not taken ahead of the command's answer.
    EXPECT_EQ(Player.Helpers().Items.GetQuantity("RealMoney"), gold);
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(Core().GameData().LocalizationStrings().ErrorPopUpPurchaseFailed()));
    Ui.Screenshot("bank-info-refused");
}

TEST(CaseSlotCount, ShowsTheRangeAPlayerMayGet) {
    const struct {
        std::int32_t Min, Max;
        float Chance;
        const char* Shown;
    } cases[] = {{2, 2, 1, "2"}, {2, 2, 0.5f, "0 - 2"}, {1, 5, 1, "1 - 5"}, {0, 0, 1, "0"}, {0, 3, 0.2f, "0 - 3"}};
    for (const auto& each : cases) {
        CaseDropSlot slot;
        slot.QuantityMin = each.Min;
        slot.QuantityMax = each.Max;
        slot.Chance = each.Chance;
        EXPECT_EQ(CaseSlotCountText(slot), each.Shown);
    }
}

TEST_F(BankTest, ACaseListsGoodsWithoutPictureOrNameAndSevenRowsTakeTheSixRowBackground) {
    OpenBank(BankMode::Bucks);
    const auto& data = Data();
    // As the tournaments' shop opens it: the lot, and the item that it sells.
    const ShopLot* lot = data.FindShopLot("EventCase1");
    ASSERT_NE(lot, nullptr);
    // The shipped case is changed in place, because the screen looks it up in the data by itself.
    // Its ten lists are put back further down.
    auto& silver = const_cast<CaseTemplate&>(*data.FindCaseTemplate("SilverCase"));
    CaseDropSlot equipment;
    equipment.Type = CaseDropType::PlaycardEquipment;
    equipment.QuantityMin = equipment.QuantityMax = equipment.Chance = 1;
    CaseDropSlot unnamed;
    unnamed.Type = CaseDropType::None;
    unnamed.QuantityMin = unnamed.QuantityMax = unnamed.Chance = 1;
    CaseDropSlot money;
    money.Type = CaseDropType::Money;
    money.QuantityMin = money.QuantityMax = 5;
    money.Chance = 1;
    // Two odd rows and the same money slot five times make the seven rows. The lists hold pointers
    // to these local slots, so the slots must outlive their use by the screen.
    std::vector<const CaseDropSlot*> slots = {&equipment, &unnamed};
    for (int i = 0; i < 5; ++i) slots.push_back(&money);
    // Whatever the gang's level, the case shows these seven rows.
    ReadOnlyList<CaseDropSlot> CaseTemplate::* const levels[] = {
        &CaseTemplate::DropSlotsLevel1, &CaseTemplate::DropSlotsLevel2, &CaseTemplate::DropSlotsLevel3,
        &CaseTemplate::DropSlotsLevel4, &CaseTemplate::DropSlotsLevel5, &CaseTemplate::DropSlotsLevel6,
        &CaseTemplate::DropSlotsLevel7, &CaseTemplate::DropSlotsLevel8, &CaseTemplate::DropSlotsLevel9,
        &CaseTemplate::DropSlotsLevel10};
    std::vector<ReadOnlyList<CaseDropSlot>> kept;
    // All ten levels get the same rows, so the test need not know which level the screen picks.
    // The old lists are kept in the same order as levels, and are put back by index.
    for (auto level : levels) {
        kept.push_back(silver.*level);
        silver.*level = ReadOnlyList<CaseDropSlot>(slots);
    }
    Machine().MoveToUiBankItemInfoState(lot, nullptr,
                                        std::make_shared<ItemData>(ItemData{.ItemTemplate = lot->Item.Get()}));
    Settle();
    // Put back before the first ASSERT below. A failed one returns from the test, and the shipped
    // case would then be left pointing at slots that are gone.
    for (std::size_t i = 0; i < std::size(levels); ++i) silver.*levels[i] = kept[i];

    auto& canvas = *Canvases().FindCanvas<UiCaseInfoScreenCanvas>();
    ASSERT_TRUE(canvas.IsShown());
    EXPECT_EQ(canvas.Shown(), data.FindCaseTemplate("SilverCase"));
    const auto texts = Ui.VisibleTexts();
    const auto* equipmentName = data.FindLocalizationString("DropType_PlaycardEquipment");
    // A kind of goods with no text in the data is shown by the key itself, so the row still says
    // something. The check takes whichever of the two applies.
    EXPECT_THAT(texts, testing::Contains(equipmentName ? equipmentName->Text.Value() : "DropType_PlaycardEquipment"));
    if (!data.FindLocalizationString("DropType_None")) EXPECT_THAT(texts, testing::Contains("DropType_None"));
    // Five money rows of exactly five pieces give the text "5" five times; the count shows that
    // repeated slots are not merged into one row.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "5"), 5);
    // Past six rows the six-row pieces stand; the two-row one does not.
    EXPECT_NE(Ui.TryFind("UiCaseInfoScreenCanvas/Panel/Center"), nullptr);
    EXPECT_NE(Ui.TryFind("UiCaseInfoScreenCanvas/Panel/Top"), nullptr);
    EXPECT_EQ(Ui.TryFind("UiCaseInfoScreenCanvas/Panel/Rounded"), nullptr);
    for (const auto& error : TakeErrors()) EXPECT_EQ(error, "storeController is Null");
    Ui.Screenshot("bank-case-seven-rows");
}

TEST_F(BankTest, ACaseAndItsLotReadInTheLanguageThatThePlayerSwitchesTo) {
    OpenBank(BankMode::Bucks);
    const auto& data = Data();
    const ShopLot* lot = data.FindShopLot("EventCase1");
    ASSERT_NE(lot, nullptr);
    Machine().MoveToUiBankItemInfoState(lot, nullptr,
                                        std::make_shared<ItemData>(ItemData{.ItemTemplate = lot->Item.Get()}));
    Settle();
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    // Switches the language, tells every canvas, lets the client settle and returns the texts then
    // in view.
    const auto textsIn = [&](const std::string& language) {
        languages.SetCurrentLanguage(language, false);
        for (UiCanvas* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        Settle();
        return Ui.VisibleTexts();
    };
    // Reads the text in the language in use at the moment of the call. The Russian texts are
    // therefore copied before the switch to English.
    const auto text = [&](const char* id) { return data.FindLocalizationString(id)->Text.Value(); };
    const auto russian = textsIn("ru-RU");
    const std::string russianTitle = text("CaseContent");
    const std::string russianMoney = text("DropType_Money");
    EXPECT_THAT(russian, testing::Contains(russianTitle));
    EXPECT_THAT(russian, testing::Contains(russianMoney));
    // The big card names the lot, or else its item.
    const auto name = [&] {
        return lot->NameOverride.Value().empty() ? lot->Item->DisplayName.Value() : lot->NameOverride.Value();
    };
    EXPECT_THAT(russian, testing::Contains(name()));
    const auto english = textsIn("en-US");
    // Makes sure that the two languages differ here; with equal titles the check after it would
    // pass on a label that was not rewritten.
    EXPECT_NE(text("CaseContent"), russianTitle);
    EXPECT_THAT(english, testing::Contains(text("CaseContent")));
    // A row that was not told of the switch would still show the Russian word.
    EXPECT_THAT(english, testing::Not(testing::Contains(russianMoney)));
    EXPECT_THAT(english, testing::Contains(name()));
}

TEST_F(BankTest, TheReminderOfAnEndingOfferComesAnHourBeforeItsEndNeverAfterAndNotWithoutAShop) {
    StartClient();
    auto& ui = Core().UiService;
    // Adds the notification helper when the client has none yet, so that it is not added twice.
    if (!ui.FindUiHelper<LocalNotificationHelper>()) ui.AddUiHelper<LocalNotificationHelper>();
    // Replaces the running offers with a single one that ends after the time given, and returns
    // how far ahead its reminder is planned. No reminder gives an empty result. Clearing first
    // keeps the offer of an earlier call out of the plan.
    const auto reminder = [&](TimeSpan left) -> std::optional<TimeSpan> {
        Shop().ActiveSpecialOffers.clear();
        Shop().ActiveSpecialOffers.Set("StarterOffer", Now() + left.Ticks);
        const DateTime planned = Clock::Now();
        const auto notifications = ui.UiHelper<LocalNotificationHelper>().PlanNotifications();
        const auto* found = notifications.Find(LocalNotificationType::SpecialOfferEndsSoon);
        if (!found || found->empty()) return std::nullopt;
        return found->front().TimeToShow - planned;
    };
    const auto after = reminder(TimeSpan::FromHours(3));
    ASSERT_TRUE(after);
    // With three hours left the reminder is due in 180 - 60 + 1 = 121 minutes. The tolerance of a
    // tenth of a minute covers the moment between reading the clock and planning.
    EXPECT_NEAR(after->TotalMinutes(), 121, 0.1) << "an hour before the end, and a minute";
    // Half an hour, 61 minutes and nothing left all bring no reminder, so the cut-off lies a
    // little above the hour itself.
    for (const auto left : {TimeSpan::FromMinutes(30), TimeSpan::FromMinutes(61), TimeSpan::Zero}) {
        EXPECT_FALSE(reminder(left)) << left.TotalMinutes() << " minutes left";
    }

    auto& tags = Player.World().World.TagManager;
    // The entity is held by pointer while its tag is gone, and is registered again right after
    // planning, before the checks are made.
    Entity* shop = tags.GetEntity(ShopHelper::SHOP_TAG);
    tags.Unregister(ShopHelper::SHOP_TAG);
    const auto withoutShop = ui.UiHelper<LocalNotificationHelper>().PlanNotifications();
    tags.Register(ShopHelper::SHOP_TAG, *shop);
    EXPECT_FALSE(withoutShop.Contains(LocalNotificationType::SpecialOfferEndsSoon));
    EXPECT_TRUE(withoutShop.Contains(LocalNotificationType::Away1Day)) << "a world without a shop has the others";
}

// Opens the bank on a single running offer and works on its window. It takes over the registration
// and the helpers of the bank's fixture, and replaces the check of errors at the end.
class OfferWindowTest : public BankTest {
protected:
    void OpenOffer(const std::string& id) {
        StartClient();
        // The client is started first, then the pictures are kept and the offer made active, and
        // the hub is entered last. In that order the window finds both the offer and its picture
        // when the tab is built.
        KeepOfferPictures({"StarterOffer", id});
        Shop().ActiveSpecialOffers.Set(id, Now() + TimeSpan::FromHours(2).Ticks);
        EnterHub();
        Machine().MoveToUiBankState(BankMode::SpecialOffer, Data().FindSpecialOffer(id));
        Settle();
        ASSERT_EQ(Bank().OffersScroll().Count(), 1);
    }
    UiSpecialOfferWindowElements& Window() {
        // Gives the window found first under the offers' node. OpenOffer makes sure that there is
        // one offer, so it is the one asked for.
        return *Ui.Find("Shelf/Offers").GetComponentInChildren<UiSpecialOfferWindowElements>();
    }
    // Finds a button by its path under the window even when it is hidden, so a test can ask
    // whether it is active.
    engine::Node& Button(std::string_view name) { return *Window().GetNode().FindChild(name); }
    /// An offer made up here has no picture kept, and there is no server to fetch one from.
    void TearDown() override {
        for (const auto& error : TakeErrors()) {
            // The error's text begins with a space, and its path holds the Id in lower case, so
            // BareOffer is looked for as bareoffer. Errors about other offers' pictures still fail
            // the test.
            if (!error.starts_with(" Unable to load promo/bareoffer/")) EXPECT_EQ(error, "storeController is Null");
        }
    }
};

TEST_F(OfferWindowTest, ThePriceShownIsWhatTheOfferChargesAndARefusalSpendsNothingAndSaysWhy) {
    Player.Give({{"RealMoney", 500}});
    OpenOffer("ComebackOffer");
    Popups().Init();
    EXPECT_TRUE(Button("Buttons/BuyForItems").IsActive());
    EXPECT_FALSE(Button("Buttons/BuyInStore").IsActive());
    // Copies the price while it is on the button, to compare it with the gold really taken at the
    // end of the test.
    const ItemsWithQuantity shown = Button("Buttons/BuyForItems").GetComponent<UiBuyButtonComponent>()->Price();
    // One currency is expected; the lines below read the first entry alone.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(std::to_string(shown.begin()->second)));
    Ui.Screenshot("bank-offer-for-gold");

    const std::int32_t gold = Player.Quantity("RealMoney");
    Ui.Click("Window/Buttons/BuyForItems");
    Settle();
    Ui.Click("UiPopupCanvas/Buttons/BuyButton");  // yes, spend the gold
    Settle();
    // Offline here, so the command is refused.
    EXPECT_EQ(Player.Quantity("RealMoney"), gold);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Data().LocalizationStrings().ErrorPopUpPurchaseFailed()));
    // The button can be pressed again after the refusal, so the player may try once more.
    EXPECT_TRUE(Button("Buttons/BuyForItems").GetComponent<UiBuyButtonComponent>()->Interactable());
    Ui.Screenshot("bank-offer-refused");

    // The same offer bought where the command runs costs what the button showed.
    Player.Run(AcceptSpecialOfferCommand("ComebackOffer"));
    EXPECT_EQ(shown.begin()->first, "RealMoney");
    EXPECT_EQ(gold - Player.Quantity("RealMoney"), shown.begin()->second);
}

TEST_F(OfferWindowTest, AnOfferWithNeitherPriceOffersNoButtonAndALatePictureOfAnEarlierOfferIsDropped) {
    OpenOffer("StarterOffer");
    EXPECT_FALSE(Button("Buttons/BuyForItems").IsActive());
    EXPECT_TRUE(Button("Buttons/BuyInStore").IsActive());
    // The image stays the same component while the window goes from offer to offer, so this one
    // reference serves the whole test.
    auto& picture = *Window().GetNode().FindChild("Picture")->GetComponent<engine::Image>();
    const PictureRef starter = Core().UiService.UiHelper<UiSpecialOffersHelper>().GetSavedImage(
        UiSpecialOffersHelper::CreateUrl("StarterOffer"));
    // The saved picture has to exist, or the comparison after it could hold between two empty
    // pictures.
    ASSERT_TRUE(starter);
    EXPECT_EQ(picture.Picture, starter);

    SpecialOffer bare;
    bare.Id = "BareOffer";
    Window().SetSpecialOffer(&bare, Core());
    // Its picture is downloaded, and there is no server here: the attempt fails, and the buttons show, but none buys.
    Settle();
    EXPECT_TRUE(Button("Buttons").IsActive());
    EXPECT_FALSE(Button("Buttons/BuyForItems").IsActive());
    EXPECT_FALSE(Button("Buttons/BuyInStore").IsActive());
    // With no price of either kind, buying does nothing harmful: the call must not throw, though
    // no button leads to it here.
    EXPECT_NO_THROW(Window().BuySpecialOffer().Forget());
    // The image is left fully transparent after the failed download, so the starter offer's
    // picture is not seen under the new offer.
    EXPECT_EQ(picture.Color.A, 0);

    // A download that ends after the window has moved on to another offer leaves the newer picture.
    Window().SetSpecialOffer(&bare, Core());
    Window().SetSpecialOffer(Data().FindSpecialOffer("StarterOffer"), Core());
    Settle();
    // Both are checked, the picture and its opacity: a late failure could leave the right picture
    // in place and still hide it.
    EXPECT_EQ(picture.Picture, starter);
    EXPECT_EQ(picture.Color.A, 1);
}

}  // namespace
}  // namespace scorvex::test
