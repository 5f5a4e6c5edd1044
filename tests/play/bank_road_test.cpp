// The bank, which sells for gold and in the local store.

#include <gmock/gmock.h>

#include "client/screens/bank/bank_states.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, TheBankSellsForGoldAndInTheStoreAtThePricesItShows) {
    game.Launch();
    ReachHub("start");
    player.Go("BankButton");
    ASSERT_TRUE(IsAt<UiBankState>());
    for (const char* tab : {"Gold", "Bucks", "Vip", "Offers", "Drones"}) {
        player.Go(std::string("UiBankScreenCanvas/Tabs/") + tab);
        player.Shoot(std::string("bank-") + tab);
    }
    ExpectNoErrors("tabs");

    // A drone charge for gold, at the price on its card, once the player agrees to spend it.
    const std::string shown = Player::TextsIn(*BankCard("DroneCharge1").FindChild("Price"));
    game.Click(BankCard("DroneCharge1"));
    game.Settle();
    ASSERT_TRUE(IsAt<UiBankItemInfoState>());
    EXPECT_EQ(player.TextAt("UiShopLotItemInfoScreenCanvas/Panel/Name"), "Drone charge") << "the lot's title";
    player.Shoot("bank-info");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t charges = Quantity("DroneCharge");
    const auto confirmGold = [&] {
        game.Click("Buy/ShopLotBuyButton");
        game.Step(10);
    };
    confirmGold();
    player.ShootPopup("bank-gold-confirm", confirmGold);
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(shown, "10\n");
    EXPECT_EQ(Quantity("RealMoney"), gold - 10);
    EXPECT_EQ(Quantity("DroneCharge"), charges + 1);
    ExpectNoErrors("bought for gold");
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiBankState>());

    // A pack of gold in the local store, which has the server grant it.
    player.Go("UiBankScreenCanvas/Tabs/Gold");
    const std::string price = Player::TextsIn(*BankCard("GoldPinch").FindChild("Price"));
    EXPECT_NE(price, " \n") << "the store names its price";
    game.Click(BankCard("GoldPinch"));
    game.Settle();
    player.Shoot("bank-info-store");
    const std::int32_t before = Quantity("RealMoney");
    game.Click("Buy/InAppBuyButton");
    game.WaitUntil("the store's gold", [&] { return Quantity("RealMoney") >= before + 80; });
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), before + 80);
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr) << "a purchase that went through shows no notice";
    ExpectNoErrors("bought in the store");
}

}  // namespace
}  // namespace scorvex::test
