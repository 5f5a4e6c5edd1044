/*
 * Checks how a price that the player cannot meet in Money is turned into a purchase of Money for
 * RealMoney. The first test calls the calculation directly on a bare account, with several pairs
 * of held and asked amounts. The second part lays out a small canvas with one buy button, priced
 * above what the player holds, and goes through the offer both ways. There the button's click
 * passes through the exchange popup first and reaches the canvas only after the answer.
 */
#include "client/ui/widgets/exchange.h"

#include <gmock/gmock.h>

#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/data/format/data_format.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/world_formulas.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/world/shipped_content.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::test {
namespace {

/// The shipped exchange sells 25 Money for 1 RealMoney.
TEST(ExchangeTest, BuysWholeLotsAndOneMoreOnlyWhenThePlayerWouldStillBeShort) {
    struct Case {
        std::int32_t Held;
        std::int32_t Cost;
        std::int32_t Lots;  ///< 0: nothing to buy, the cost stays.
    };
    Account player(std::shared_ptr<const GameData>(ReadGameData(ShippedGameDataJson(), DataFormat::Json)));
    // The number of lots is the shortfall divided by 25, rounded up. With 10 held and 60 asked, 50
    // are missing and 2 lots do; with 9 held, 51 are missing and it takes 3.
    for (const Case& test :
         std::initializer_list<Case>{{0, 50, 2}, {0, 60, 3}, {10, 60, 2}, {9, 60, 3}, {100, 60, 0}}) {
        SCOPED_TRACE(fmt::format("{} held, {} asked", test.Held, test.Cost));
        const auto held = player.World().Strategy().Items.GetQuantity("Money");
        const auto change = std::make_shared<ItemTransactionCommand>();
        // The command takes a change, not a total, and the account is shared by all the cases, so
        // each one sends the difference from what the last left behind.
        change->ItemChanges.Ensure().Add("Money", test.Held - held);
        player.Run(change);
        ASSERT_EQ(player.World().Strategy().Items.GetQuantity("Money"), test.Held);
        const auto plan =
            UiExtensions::ExchangeIfNecessary(ItemsWithQuantity({{"Money", test.Cost}}), player.World(), *player.Data);
        if (test.Lots == 0) {
            // A player who holds enough buys nothing, and the price stays in Money as it was
            // asked.
            EXPECT_THAT(plan.Purchases, testing::IsEmpty());
            EXPECT_EQ(plan.Price.GetValueOrDefault("Money"), test.Cost);
            continue;
        }
        ASSERT_THAT(plan.Purchases, testing::SizeIs(1));
        EXPECT_EQ(plan.Purchases[0].Count, test.Lots);
        // A lot costs 1 RealMoney, so the price in RealMoney equals the number of lots.
        EXPECT_EQ(plan.Price.GetValueOrDefault("RealMoney"), test.Lots) << "the price is what the shop charges";
        EXPECT_EQ(plan.Price.GetValueOrDefault("Money"), 0);
        EXPECT_GE(test.Held + test.Lots * plan.Purchases[0].Lot->Quantity, test.Cost) << "never left short";
    }
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex {

// Adds nothing to its base; it only gives the test layout a canvas class to be created by.
class UiTestShopCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestShopCanvas, UiCanvas)

namespace test {
namespace {

class ExchangeAndSpendTest : public UiFixture {
protected:
    ExchangeAndSpendTest() {
        AddCanvas<UiTestShopCanvas>(R"(include: Widgets/Screen
UiTestShopCanvas:
/Buy:
  include: Widgets/Button
  Box: {size: [320, 88]}
  UiBuyButtonComponent: {buttonStyle: Green, backImage: ., content: Label, priceComponent: Price}
  /Text: {active: false}
  /Label:
    Box: {fill: 0}
    UiButtonContent: {textComponent: Name}
    /Name: {Box: {fill: [28, 6]}, Label: {style: action}}
  /Price:
    Box: {fill: [28, 6]}
    Row: {spacing: 12, align: center}
    UiButtonPriceComponent: {textComponent: Amount, backImage: ., iconImage: Icon}
    Plate: {color: clear, blocksPointer: false}
    /Icon: {Box: {size: 48}, Image: {fit: contain}}
    /Amount: {Label: {style: action}}
)");
        Start();
        auto& canvas = Canvases().CreateCanvas<UiTestShopCanvas>();
        canvas.Show();
        button = Dereference(canvas.GetNode().FindChild("Buy")).GetComponent<UiBuyButtonComponent>();
        // Counts what the screen hears, which is the click after the offer has been answered and
        // not the touch on the button itself.
        button->OnClick.Connect(canvas, [this] { ++clicks; });
        button->SetPrice(ItemsWithQuantity({{"Money", 260}}));  // the player has 200
        Ui.Step(2);
    }

    UiBuyButtonComponent* button = nullptr;
    int clicks = 0;
};

TEST_F(ExchangeAndSpendTest, AShortPriceOffersTheExchangeAndTheClickReachesTheScreenWhateverTheAnswer) {
    Ui.Click("Buy");
    Settle();
    Ui.Screenshot("exchange-offer");
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("10")) << "10 lots of 25 Money, at 1 gold each, cover it";
    Ui.Click("UiPopupCanvas/CancelButton");
    Settle();
    EXPECT_EQ(clicks, 1) << "declined: no lot is bought, and the screen still hears the click";
    EXPECT_EQ(Player.World().Strategy().Items.GetQuantity("RealMoney"), 50);

    // The first answer left the price as it was, so the same button makes the offer again.
    Ui.Click("Buy");
    Settle();
    Ui.Click("UiPopupCanvas/BuyButton");
    Settle();
    EXPECT_EQ(clicks, 2) << "accepted: the click follows the exchange, whatever its purchases gave";
}

}  // namespace
}  // namespace test
}  // namespace scorvex
