// The item card: what it tells of an item, what a tap does by screen type, and which pictures it agrees to load.

#include <map>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Puts item cards on a small screen and checks the name, lock, count, glow and timer they show for
// a bound item, shop lot or purchase. A card test takes a card by its node name, sets its mode
// with one of the SetItem calls and only then binds data. Player holds the stock,
// Core().ItemsCache holds the records made from it, and Ui holds the nodes that are read back, so
// the cache is filled again after a gift before a record is taken from it. Two tests leave the
// cards aside and walk the game data for pictures that are absent or shared.
class UiTestItemsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestItemsCanvas, UiCanvas)

class UiTestPicturesCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestPicturesCanvas, UiCanvas)

namespace test {
namespace {

// Shows one canvas with five cards to each test, so that cards in different modes can be compared
// side by side.
class ItemCardTest : public UiFixture {
protected:
    ItemCardTest() {
        RegisterComponents(Components());
        // The names after the slashes are the ones that Card and Text look up. Four cards use the
        // middle layout; Lot uses the full one, on which the bank test reads its timer.
        AddCanvas<UiTestItemsCanvas>(R"(include: Widgets/Screen
UiTestItemsCanvas:
/Row:
  Box: {fill: 40}
  Row: {spacing: 24, align: center}
  /Locked: {include: Items/ItemMiddleCard}
  /Owned: {include: Items/ItemMiddleCard}
  /Bank: {include: Items/ItemMiddleCard}
  /Mod: {include: Items/ItemMiddleCard}
  /Lot: {include: Items/ItemCard}
)");
        Start();
        // A cache that is already there is kept, and one is made only where there is none, so
        // FillData below has an object to work on.
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        auto& canvas = Canvases().CreateCanvas<UiTestItemsCanvas>();
        canvas.Show();
        Ui.Step(2);
    }

    // The node must carry a UiItemCardElement, because the component is dereferenced at once.
    UiItemCardElement& Card(std::string_view name) { return *Ui.Find(name).GetComponent<UiItemCardElement>(); }
    std::string Text(std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; }
    // Sets the template and the change stamp and no entity or quantity, which is how an item looks
    // that the player knows of but does not own. The stamp is the same for every record made here.
    Shared<ItemData> Known(std::string_view id) {
        return Shared<ItemData>(ItemData{.ItemTemplate = Player.Data->FindItemTemplate(id), .dataTimeOfLastChange = 7});
    }
};

TEST_F(ItemCardTest, ALockedPieceOfEquipmentIsGreyedInTheInventoryButOpenInTheBank) {
    const auto* cap = Player.Data->FindPlaycardEquipment("MarksmanCap");
    ASSERT_NE(cap, nullptr);
    auto& locked = Card("Locked");
    locked.SetItemForInventory();
    locked.SetData(Known("MarksmanCap"));
    EXPECT_TRUE(Ui.Find("Locked/Lock").IsActive()) << "a new gang is below level " << cap->Item->UnlockGangLevel;
    EXPECT_EQ(Text("Locked/Lock/Level"), std::to_string(cap->Item->UnlockGangLevel));
    EXPECT_FALSE(locked.CanBeSelected());
    EXPECT_EQ(Text("Locked/Name"), cap->Item->DisplayName.Value());
    EXPECT_EQ(Ui.TryFind("Locked/Count"), nullptr) << "none owned, so no count";
    EXPECT_EQ(Ui.Find("Locked/Back/Rarity").GetComponent<engine::Graphic>()->Color,
              UiItemCardElement::RarityColor(Player.Data->ShopSettings(), cap->Rarity));
    // Nothing asks CanBeSelected before this call, so the refusal has to come from Select itself.
    locked.Select();
    EXPECT_FALSE(locked.IsSelected());

    auto& bank = Card("Bank");
    bank.SetItemForBank();
    bank.SetData(Known("MarksmanCap"));
    // Passes with no mask node at all as well as with one switched off; the pointer is tested
    // before IsActive is called through it.
    EXPECT_FALSE(Ui.TryFind("Bank/Picture/Mask") && Ui.TryFind("Bank/Picture/Mask")->IsActive())
        << "bank cards are not masked";

    // What the player owns counts, and the same version is drawn once.
    Player.Give({{"MarksmanCap", 2}});
    // The gift changes the stock, not the records already made from it, so the cache is refilled
    // before At looks the cap up.
    Core().ItemsCache->FillData();
    auto& owned = Card("Owned");
    owned.SetItemForInventory();
    const auto& held = Core().ItemsCache->ItemCardsData.At("MarksmanCap");
    owned.SetData(held);
    EXPECT_EQ(Text("Owned/Count/Text"), "X2");
    EXPECT_EQ(owned.GetEntity(), held->Entity.Get());
    EXPECT_NE(owned.GetEntity(), nullptr);
    EXPECT_EQ(locked.GetEntity(), nullptr) << "an item only known has no entity";
    EXPECT_TRUE(owned.CanBeSelected());
    // The counter is read after the first binding. Binding the same record again brings the same
    // stamp, so the counter must not move.
    const auto drawn = owned.Redraws();
    owned.SetData(held);
    EXPECT_EQ(owned.Redraws(), drawn) << "the same stamp is not drawn again";
    owned.Select();
    EXPECT_TRUE(owned.IsSelected());
    owned.UnSelect();
    EXPECT_FALSE(owned.IsSelected()) << "only the inventory unselects";

    // A weapon modification glows yellow.
    auto& mod = Card("Mod");
    mod.SetItemTypeForInfo();
    mod.SetData(Known("LongBarrel"));
    EXPECT_EQ(mod.CurrentGlowColor(), UiCardElement::GlowColor::Yellow);
    EXPECT_EQ(Ui.TryFind("Mod/Count"), nullptr) << "an info card tells no count";
    // Some frames pass before labels are measured, so that the cards bound last are laid out too.
    Ui.Step(4);
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
    Ui.Screenshot("item-cards");
}

// A card lays the ground of its rarity, light for every rarity, under its count: the count's gold must stand out of
// what is drawn behind it, and a card that tells no count shows no tab for it.
TEST_F(ItemCardTest, TheCountOnACardStandsOutOfItsRarityGround) {
    Player.Give({{"MarksmanCap", 3}});
    Core().ItemsCache->FillData();
    auto& owned = Card("Owned");
    owned.SetItemForInventory();
    owned.SetData(Core().ItemsCache->ItemCardsData.At("MarksmanCap"));
    // The counterpart to the card above: an item with none in stock, whose count node must stay
    // away at both window sizes.
    auto& locked = Card("Locked");
    locked.SetItemForInventory();
    locked.SetData(Known("LongBarrel"));
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}}) {
        Ui.Resize(width, height);
        Ui.Step(3);
        ASSERT_TRUE(Ui.Find("Owned/Back/Rarity").IsActive()) << "a cap has a rarity";
        // Looked up and measured again after each resize, because the screen area of the box
        // changes with the window.
        engine::Node& count = Ui.Find("Owned/Count");
        const auto& label = *count.FindChild("Text")->GetComponent<engine::Label>();
        ASSERT_EQ(label.Text, "X3");
        const auto frame = Ui.Capture();
        // Beside the text, which keeps to the right: the ground at the box's left, half way up.
        const engine::Rect area = engine::Box::Of(count).ScreenArea();
        // Three pixels in from the left edge and at mid height: a box from x 200 to 260 and y 100
        // to 140 is sampled at (203, 120).
        const std::string ground = PixelAt(*frame, {area.Min.X + 3, (area.Min.Y + area.Max.Y) / 2});
        // The label's own colour is compared with the pixel really drawn, so a change to either
        // the gold or a rarity ground can fail this.
        EXPECT_GE(Contrast(label.Color, engine::Color::FromHex(ground).value()), 3.0f)
            << width << "x" << height << ": the ground is " << ground;
        EXPECT_EQ(Ui.TryFind("Locked/Count"), nullptr) << "none owned, so no count and no tab";
    }
    Ui.Screenshot("item-cards-counts");
}

TEST_F(ItemCardTest, EveryPieceOfGearHasAPictureOfItsOwn) {
    // A set keeps equal paths once. Three pieces of which two share a picture give two entries
    // against a count of three, and the comparison after the loop fails.
    std::set<std::string> pictures;
    std::size_t count = 0;
    for (const PlaycardEquipment& piece : Player.Data->GetPlaycardEquipments()) {
        const auto& icon = piece.Item->IconSet.Get();
        // Stops the test here, since the icon is dereferenced on the next line.
        ASSERT_NE(icon, nullptr) << piece.Id;
        pictures.insert(OrEmpty(icon->Small->Path));
        ++count;
        auto loaded = UiResourcesHelper::Load(OrEmpty(icon->Small->Path));
        EXPECT_NE(loaded->Name, UiResourcesHelper::IconNotFoundSource) << piece.Id;
    }
    EXPECT_EQ(pictures.size(), count);
}

TEST_F(ItemCardTest, EveryWeaponUtilityItemAndCarHasAPictureOfItsOwn) {
    std::map<std::string, std::string> owners;  // picture -> the thing that has it
    // When the path is already taken, emplace inserts nothing and returns the earlier entry, so
    // the message can name both the item and the one it shares with.
    const auto check = [&](const ItemTemplate& item, const std::string& path) {
        const auto [held, isNew] = owners.emplace(path, item.Id);
        EXPECT_TRUE(isNew) << item.Id << " shares " << path << " with " << held->second;
        EXPECT_NE(UiResourcesHelper::Load(path)->Name, UiResourcesHelper::IconNotFoundSource) << item.Id;
    };
    const auto& data = *Player.Data;
    for (const WeaponTemplate& weapon : data.GetWeaponTemplates())
        check(*weapon.Item, OrEmpty(weapon.Item->IconSet->Small->Path));
    for (const UtilityItemTemplate& utility : data.GetUtilityItemTemplates()) {
        check(*utility.Item, OrEmpty(utility.Item->IconSet->Small->Path));
    }
    // A car's picture comes from the car's own icon set, while the id in the messages is that of
    // its item. Weapons and utilities take both from the item.
    for (const CarTemplate& car : data.GetCarTemplates()) check(*car.Item, OrEmpty(car.IconSet->Small->Path));
    // Keeps the loops above from passing on empty or nearly empty tables.
    EXPECT_GT(owners.size(), 100u);

    // All of them side by side, to be looked at.
    std::string sheet =
        "include: Widgets/Screen\nUiTestPicturesCanvas:\n/Sheet:\n  Box: {fill: 20}\n"
        "  Grid: {cellSize: [112, 112], spacing: [6, 6], align: center}\n";
    // Numbers the nodes P0, P1 and so on, which keeps their names unique.
    int i = 0;
    for (const auto& [path, id] : owners) {
        // Doubled braces come out of fmt as single ones; only the two plain pairs are filled in,
        // with the number and the path. The map is sorted by path, so the sheet keeps its order
        // from run to run.
        sheet += fmt::format(
            "  /P{}:\n    Plate: {{color: panel, cut: 10}}\n    /I: {{Box: {{fill: 6}}, Image: "
            "{{picture: {}, fit: contain}}}}\n",
            i++, path);
    }
    AddCanvas<UiTestPicturesCanvas>(sheet);
    Canvases().CreateCanvas<UiTestPicturesCanvas>().Show();
    Ui.Step(4);
    Ui.Screenshot("item-pictures");
}

TEST_F(ItemCardTest, ABankCardTellsItsLotOrPurchaseAndAFreeLotsTime) {
    const auto& data = *Player.Data;
    auto& card = Card("Lot");
    card.SetItemForBank();
    // A null record is refused with an exception, and the same card must still take a good one
    // right after.
    EXPECT_THROW(card.SetBankData(nullptr), ArgumentNullException);

    // SetBankData takes a pointer, so each record is a named local that lives until the test ends.
    const BankData free{.ShopLot = data.FindShopLot("FreeMoney")};
    card.SetBankData(&free);
    EXPECT_EQ(card.GetItemTemplate(), free.ShopLot->Item.Get());
    // The lot's own name wins; where it is empty, the card falls back to the name of the item
    // inside.
    const auto& renamed = free.ShopLot->NameOverride.Value();
    EXPECT_EQ(Text("Lot/Name"), renamed.empty() ? free.ShopLot->Item->DisplayName.Value() : renamed);
    EXPECT_EQ(Ui.TryFind("Lot/Count"), nullptr) << "a lot tells no count of what is owned";
    const auto left = Player.Helpers().Shop.GetTimeToCycleRewardGeneration("FreeMoney");
    const auto& timer = *Ui.Find("Lot/Timer/Text").GetComponent<engine::Label>();
    // Whether the free lot is ready depends on the player's state, so both outcomes are covered:
    // time left is shown in gold, a lot ready to take in green.
    if (left > TimeSpan::Zero) {
        EXPECT_EQ(timer.Text, UiTimeHelper::ParseTimeToRefresh(left));
        EXPECT_EQ(timer.Color, UiColor::GoldColor);
    } else {
        EXPECT_EQ(timer.Text, Player.Data->LocalizationStrings().BankFreeItemAvailable());
        EXPECT_EQ(timer.Color, UiColor::MainScreenGreen);
    }

    Ui.Step(4);
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
    Ui.Screenshot("item-bank-card");

    // A lot that does not renew has no timer; a purchase is named by the store's name.
    const BankData bag{.ShopLot = data.FindShopLot("MoneyBag")};
    // The same card is bound again, so the timer of the lot before it has to go.
    card.SetBankData(&bag);
    EXPECT_EQ(Ui.TryFind("Lot/Timer"), nullptr);
    // Only the purchase is set, which is why the card must report no shop lot afterwards.
    const BankData gold{.InAppPurchase = data.FindInAppPurchase("GoldBar")};
    card.SetBankData(&gold);
    EXPECT_EQ(Text("Lot/Name"), gold.InAppPurchase->Name.Value());
    EXPECT_EQ(card.HeldShopLot(), nullptr);

    // The tournament's case stands for a random car.
    const BankData car{.IsFakeRandomCarCase = true};
    // The record has neither lot nor purchase; the flag alone makes the card take its name from
    // the tournament settings, with a quantity of one.
    card.SetBankData(&car);
    EXPECT_TRUE(card.IsFakeCarCase());
    EXPECT_EQ(Text("Lot/Name"), data.TournamentSettings().TournamentCase->Item->DisplayName.Value());
    EXPECT_EQ(card.GetData()->ItemQuantity, 1);

    // Binding an item again drops the lot.
    card.SetData(Known("Money"));
    EXPECT_EQ(card.HeldShopLot(), nullptr);
    EXPECT_FALSE(card.IsFakeCarCase()) << "a tap opens the item, not the random car";
    EXPECT_EQ(card.HeldInAppPurchase(), nullptr);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(ItemCardTest, OnlyAKeyInsideTheAssetsIsLoadedFromGameData) {
    for (const auto* good : {"Icons/Items/Money", "Icons/Items/Money.png", "Icons/Playcards/Ivan_small"}) {
        EXPECT_TRUE(UiItemCardElement::IsAssetKey(good)) << good;
    }
    // The refused forms are a step up by slash or backslash, a leading slash or backslash, a
    // doubled slash, a dot segment and a drive letter. A pair of backslashes in the source is one
    // in the string, so the last key reads Icons/..\..\x.
    for (const auto* bad : {"", "../Battle/Ground", "Icons/../../secret", "/etc/passwd", "\\Icons\\Money",
                            "Icons//Money", "./Icons/Money", "C:/Icons/Money", "Icons/..\\..\\x"}) {
        EXPECT_FALSE(UiItemCardElement::IsAssetKey(bad)) << bad;
    }
    auto& card = Card("Owned");
    card.SetItemForInventory();
    // The third argument is the picture key. A refused key is reported as an error and does not
    // throw out of SetData.
    card.SetData(Known("Money"), "", "../../Battle/Ground");
    // Exactly one error may have been reported. Taking it also clears it, which the empty list
    // expected at the end relies on.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("not an asset key")));
    card.SetData(Known("RealMoney"), "Gold bars", "Icons/Items/Money");
    EXPECT_EQ(Text("Owned/Name"), "Gold bars");
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace scorvex
