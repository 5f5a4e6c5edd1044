// The gang's list, a fighter's equipment and upgrade, and the training's filters.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/training/training_state.h"
#include "client/ui/models/view_records.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

// The steps share one account and build on each other: the cap given first is what the slot lists
// later, the fitting spends money that the upgrade then asks for, and the outfit makes the second
// gang's button appear. An ASSERT stands where the next step would have nothing to act on, an
// EXPECT where the road can still go on.
TEST_F(PlayTest, TheGangIsBrowsedAndAFighterFittedWithACapAndUpgraded) {
    LaunchWithCheats();

    // The debug menu gives a cap, the first fighter's headgear, and the outfit in which he joins a second gang.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Items", "cap", "MarksmanCap", "+1")) << "the row of the cap";
    ASSERT_EQ(Quantity("MarksmanCap"), 1);
    // CheatButton gives a pointer, which is null when the row is not found, so it is checked
    // before the click dereferences it.
    engine::Node* outfit = CheatButton(game, "IvanCaptainSkin", "+1");
    ASSERT_NE(outfit, nullptr) << "the row of the outfit";
    game.Click(*outfit);
    game.WaitUntilSynced();
    ASSERT_EQ(Quantity("IvanCaptainSkin"), 1);
    // The rewards that the gifts open are closed first, so that the step back leaves the debug
    // menu. GoBack answers with a text, and an empty one is what this road expects.
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("debug menu");

    // The gang, by level and by gang, and a fighter's panel.
    player.Go("ArmoryButton");
    ASSERT_TRUE(IsAt<UiGangState>());
    player.Shoot("gang");
    player.Go("UiGangListCanvas/Panel/Header/Sorting/LevelToggle");
    player.Shoot("gang-by-level");
    player.Go("UiGangListCanvas/Panel/Header/Sorting/GangToggle");
    // ScrollToCard returns the card that it brought into view, so the same call finds the click's
    // target.
    game.Click(player.ScrollToCard("Ivan"));
    game.Settle();
    player.Shoot("gang-fighter");
    ExpectNoErrors("gang list");

    // The fighter's management, with its equipment slots.
    player.Go("UiGangPlaycardInfoCanvas/Band/Actions/UpgradeButton");
    ASSERT_TRUE(IsAt<UiPlaycardManagementState>());
    player.Shoot("playcard-management");

    // The cap's slot lists the cap; its fitting is offered at a price, started, and sped up.
    player.Go("UiPlaycardParametersInfoCanvas/Info/Equipment/Slots/Slot1");
    ASSERT_TRUE(IsAt<UiItemEquipmentSelectState>());
    player.Shoot("item-select");
    // The presses that open the offer are kept together because they serve twice: they run once
    // here, and ShootPopup takes them along with the picture's name. The same pattern returns for
    // the speed-up, the upgrade and the purchase. The offer has to be open after ShootPopup too,
    // since Accept answers it.
    const auto offerFitting = [&] {
        game.Click("UiItemSelectCanvas/Info/Actions/SelectButton");
        game.Step(10);
    };
    offerFitting();
    player.ShootPopup("item-select-fitting-offer", offerFitting);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    game.Settle();
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>()) << "back from the choice once the fitting runs";
    // No training was started on this road, so the single process is the fitting.
    EXPECT_EQ(player.World().Processes.List().Count(), 1);
    player.Shoot("playcard-fitting");
    ExpectNoErrors("fitting");
    // Read once the fitting runs and before the speed-up is offered, so the drop checked below
    // comes from the speed-up alone.
    const std::int32_t gold = Quantity("RealMoney");
    const auto offerSpeedUp = [&] {
        // The slot that opened the choice of items while it was free now offers the speed-up,
        // because a fitting runs in it.
        game.Click("UiPlaycardParametersInfoCanvas/Info/Equipment/Slots/Slot1");
        game.Step(10);
    };
    offerSpeedUp();
    player.ShootPopup("playcard-fitting-speed-up", offerSpeedUp);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    game.Settle();
    EXPECT_LT(Quantity("RealMoney"), gold) << "the speed-up is paid";
    player.Shoot("playcard-fitted");
    ExpectNoErrors("speed-up");

    // The upgrade, confirmed, is celebrated, and its screen goes back.
    // The fitting took the money that the button asks, so the button first offers to change gold for it.
    const auto offerUpgrade = [&] {
        game.Click("UiPlaycardParametersInfoCanvas/Info/Level/PlaycardLevelUpButton");
        game.Step(10);
    };
    offerUpgrade();
    // With 40 of the money, for example, the first press opened the exchange: it is accepted, the
    // change arrives, and the upgrade's own offer is expected next. With 100 or more the branch is
    // skipped, since the press has already opened that offer.
    if (Quantity("Money") < 100) {
        player.ShootPopup("playcard-upgrade-exchange", offerUpgrade);
        player.Accept();
        game.WaitUntilSynced();
        game.Step(10);
    }
    player.ShootPopup("playcard-upgrade-offer", offerUpgrade);
    player.Accept();
    game.WaitUntil("the level-up", [&] { return IsAt<UiPlaycardLevelUpState>(); });
    game.Settle();
    player.Shoot("playcard-level-up");
    // The celebration is pictured twice, at its start and after 14 more seconds, before its
    // Continue button is pressed.
    game.Wait(14);
    player.Shoot("playcard-level-up-end");
    player.Go("UiPlaycardLevelUp/Continue");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    ExpectNoErrors("level-up");

    // The gang's popup, the fighter's pictures full screen, what the next level and the weapon bring, and back.
    const auto showGang = [&] { player.Go("UiPlaycardParametersInfoCanvas/Picture/TribeInfoButton"); };
    showGang();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Window"), nullptr) << "the gang's popup";
    player.ShootPopup("playcard-gang-popup", showGang);
    player.Go("UiPopupCanvas/Window/BackButton");
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr);
    EXPECT_EQ(game.TryFind("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"), nullptr)
        << "a fighter in his own gang's outfit belongs to one gang";

    // In the outfit of another gang he belongs to two, his own gang unlocked however few items he has.
    player.Go("UiPlaycardParametersInfoCanvas/Picture/SkinButton");
    ASSERT_TRUE(IsAt<UiPlaycardSkinSelectState>());
    auto& skins = game.Get<UiItemSelectCanvas>();
    ItemListElement* captain = nullptr;
    // An element can be in the list while it is inactive or holds no data, so both are checked,
    // and the template too, before the id is read. The pointer stays null if the outfit is not
    // listed, which the assertion below catches.
    for (ItemListElement* card : skins.ItemListElements()) {
        const auto& data = card->GetItemData();
        if (card->GetNode().IsActive() && data && data->ItemTemplate && data->ItemTemplate->Id == "IvanCaptainSkin") {
            captain = card;
        }
    }
    ASSERT_NE(captain, nullptr) << "the outfit is listed";
    game.Click(captain->GetNode());
    game.Settle();
    player.Shoot("playcard-outfits");
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    // The choice of the outfit goes to the server, so the return to the management screen is
    // checked only after the sync.
    game.WaitUntilSynced();
    game.Settle();
    ASSERT_TRUE(IsAt<UiPlaycardManagementState>()) << "back once the outfit is worn";
    const auto showSecondGang = [&] { player.Go("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"); };
    // This is the button that had to be absent before the change of outfit.
    ASSERT_NE(game.TryFind("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"), nullptr);
    player.Shoot("playcard-two-gangs");
    showSecondGang();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Window"), nullptr) << "the second gang's popup";
    player.ShootPopup("playcard-second-gang-popup", showSecondGang);
    player.Go("UiPopupCanvas/Window/BackButton");
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr);
    ExpectNoErrors("the second gang");

    player.Go("UiPlaycardParametersInfoCanvas/Picture/FullScreenPlaycardButton");
    ASSERT_TRUE(IsAt<UiPlaycardSrollState>());
    player.Shoot("playcard-full-screen");
    // The step to an earlier picture is taken only if its button is there, so the road does not
    // depend on how many pictures the fighter has.
    if (game.TryFind("UiPlaycardFullScreenCanvas/Stage/LeftButton")) {
        player.Go("UiPlaycardFullScreenCanvas/Stage/LeftButton");
        player.Shoot("playcard-full-screen-earlier");
    }
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    player.Go("UiPlaycardParametersInfoCanvas/Info/Stats/Damage");
    ASSERT_TRUE(IsAt<UiWeaponInfoState>());
    player.Shoot("weapon-info");
    EXPECT_EQ(player.GoBack(), "");
    player.Go("UiPlaycardParametersInfoCanvas/Info/Level/Count");
    ASSERT_TRUE(IsAt<UiPlaycardInfoState>());
    player.Shoot("playcard-level-info");
    player.Go("UiPlaycardParametersScreenCanvas/Panel/Tabs/ForGold");
    player.Shoot("playcard-level-info-gold");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    ExpectNoErrors("the fighter's views");
    // The fighter's other views have been left by now, so two steps back remain: from his
    // management to the gang, and from the gang to the hub.
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiGangState>());
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("back to the hub");

    // The fighter's consumables are bought on the item screen of his squad place, at the price that it shows.
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    player.Go("UiBattlePrepareCanvas/Squad/S1/Items/Utility");
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    auto& select = game.Get<UiItemSelectCanvas>();
    // The item is dereferenced on the next line. Its id is read from the screen, so the road buys
    // whichever utility is selected there instead of counting on a certain one.
    ASSERT_TRUE(select.SelectedItem().Item);
    const std::string utility = select.SelectedItem().Item->ItemTemplate->Id;
    player.Shoot("utility-choice");
    const auto offerPurchase = [&] { player.Go("UiItemSelectCanvas/Info/Actions/BuyButton"); };
    offerPurchase();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Buttons/BuyButton"), nullptr) << "the purchase popup";
    // The price comes from the canvas's own first page, so the button's text and the sum really
    // charged are both held against one number. The check that the page has a price must come
    // before its first entry is read.
    const auto [pages, lot] = select.PurchasePages();
    ASSERT_TRUE(pages[0].Price);
    const auto [currency, price] = *pages[0].Price->begin();
    EXPECT_THAT(Player::TextsIn(game.Find("UiPopupCanvas/Buttons/BuyButton")),
                testing::HasSubstr(std::to_string(price)))
        << "the button shows the price";
    player.ShootPopup("utility-offer", offerPurchase);
    // The fitting and the upgrade may have taken the cash; the gang earns it back in a battle.
    if (Quantity(currency) < price) game.Give({{currency, price}});
    // Both amounts are read after the possible gift of money, or the gift would distort the
    // difference. With 80 owned and a price of 50, 30 must be left, and 80 - 30 gives the 50 shown
    // on the button.
    const std::int32_t money = Quantity(currency);
    const std::int32_t owned = Quantity(utility);
    player.Accept();
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity(utility), owned + 1);
    EXPECT_EQ(money - Quantity(currency), price) << "the purchase charges what its offer shows";
    // A reward window may cover the item screen after the purchase, so it is closed before the
    // state is checked.
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    player.Shoot("utility-bought");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiBattlePrepareState>());
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("utility bought");

    // The training screen's filters: no weapon, confirmed, then every weapon again; the gangs' popup.
    player.Go("TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>());
    auto& weapons = game.Get<UiWeaponTypeFilterCanvas>();
    player.Go("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    player.Shoot("training-weapon-filter");
    // The button works as a switch: while all weapons are chosen it clears them, and when none is
    // chosen it takes them all. That is why the same two presses give None here and All the second
    // time. The filter is read after OK, which confirms the choice.
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/SelectAllButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(weapons.Filter(), WeaponFilter::None);
    player.Shoot("training-no-weapon");
    player.Go("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/SelectAllButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(weapons.Filter(), WeaponFilter::All);
    // The gangs' filter is opened for its picture and confirmed unchanged.
    player.Go("UiGangListCanvas/Panel/Header/TribeFilterButton");
    player.Shoot("training-gang-filter");
    player.Go("UiTribeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("training filters");
}

}  // namespace
}  // namespace scorvex::test
