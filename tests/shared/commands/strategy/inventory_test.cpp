/*
 * Calls the item, playcard and drop helpers directly inside an execution context, without a
 * command around most of the steps, and checks stacks, events and failures. Modify is the main way
 * in: it passes a signed quantity and answers the one that was carried out, which may be smaller
 * because of a cap or a short supply. Stacks then shows how the total is split over item entities.
 * Accounts take a YAML fragment that adds to or overrides the game data for one test.
 */
#include <gmock/gmock.h>

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/strategy/raids.h"
#include "shared/events/events.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::strategy {
namespace {

using test::Account;
using test::FailureText;
using testing::ElementsAre;

// Gives one number per item entity, in the order in which the store lists them, so a test can tell
// two stacks of 1 from a single stack of 2.
std::vector<std::int32_t> Stacks(const Account& account, std::string_view templateId) {
    const auto& items = account.Helpers().Items;
    std::vector<std::int32_t> quantities;
    for (const auto& entity : items.List(templateId)) quantities.push_back(items.GetItem(entity).Quantity);
    return quantities;
}

/// Answers the change actually made.
std::int32_t Modify(Account& account, std::string_view templateId, std::int32_t quantity, Items::Options options = {}) {
    // ModifyItems takes the quantity by reference and overwrites it, so the local parameter holds
    // the result: asking for -9 with two left turns it into -2.
    account.Apply([&](ExecutionContext& context) { Items::ModifyItems(templateId, quantity, context, options); });
    return quantity;
}

// Marks the item as busy without starting a process, which is enough for the stacking rules.
void Occupy(Account& account, std::string_view templateId) {
    account.Apply([&](ExecutionContext& context) {
        Items::ChangeInstanceOccupation(account.ItemId(templateId), Occupation::InProcess, context);
    });
}

TEST(Inventory, StacksByFlagsAndTakesInStoreOrder) {
    Account account("ItemTemplate: [{Id: Medal, Type: Goods, InitialFlags: NotStackable}]");
    Modify(account, "Vest", 2);
    Modify(account, "Vest", 4, {.Flags = ItemFlags::FreeGiven});
    Modify(account, "Vest", 3);
    EXPECT_EQ(account.EventNames(), "ArmorItemAdded ItemsChanged");
    // The plain 2 and 3 merge into 5, while the FreeGiven 4 stay apart because their flags differ.
    EXPECT_THAT(Stacks(account, "Vest"), ElementsAre(5, 4));

    Modify(account, "Vest", -1, {.Flags = ItemFlags::FreeGiven});
    EXPECT_THAT(Stacks(account, "Vest"), ElementsAre(5, 3));
    // Without flags the removal goes through the stacks in order: 5 from the first, which
    // disappears, and 1 from the second, 3 - 1 = 2.
    Modify(account, "Vest", -6);
    EXPECT_THAT(Stacks(account, "Vest"), ElementsAre(2));
    EXPECT_EQ(Modify(account, "Vest", -9, {.SkipErrors = true}), -2);
    EXPECT_EQ(FailureText([&] { Modify(account, "Vest", -1); }), "Not enough items of type Vest.");

    Modify(account, "Medal", 3);
    EXPECT_THAT(Stacks(account, "Medal"), ElementsAre(1, 1, 1));
}

TEST(Inventory, LeavesABusyStackAlone) {
    Account account("CaseTemplate: [{Id: Steel, Kind: Steel}]");
    Modify(account, "Steel", 1);
    Occupy(account, "Steel");
    Modify(account, "Steel", 1);
    EXPECT_THAT(Stacks(account, "Steel"), ElementsAre(1, 1));
    // A busy stack neither grows nor shrinks, so one of the two requested cases can be taken.
    EXPECT_EQ(Modify(account, "Steel", -2, {.SkipErrors = true}), -1);
}

TEST(Inventory, AppliesAMapInIdOrderAndWritesBackWhatItDid) {
    Account account("ItemTemplate: [{Id: gum, Type: Goods}]");
    account.Give({{"Star", 8}});
    // The negative Money is deliberate: a reward adds the amount whatever its sign, and a cost
    // subtracts it likewise.
    ItemsWithQuantity reward{{"Star", 5}, {"Money", -100}, {"gum", 1}};
    account.Apply([&](ExecutionContext& context) { Items::AddReward(reward, context); });
    // Star stops at its cap of 10, so 8 + 5 adds just 2. The map keeps its own order although the
    // changes are applied by id, ignoring case, which puts gum before Money.
    EXPECT_EQ(reward.ToString(), "( Star: 2, Money: 100, gum: 1 )");
    const auto changes = account.EventsOf<ItemsChangedEvent>();
    EXPECT_EQ(Join(" ", changes, [](const auto& change) { return *change.ItemTemplateId; }), "gum Money Star");
    EXPECT_TRUE(changes.back().IsCapped);
    // The event keeps the 5 that was asked for, while the map now says 2.
    EXPECT_EQ(changes.back().AttemptedValue, 5);

    ItemsWithQuantity cost{{"Money", 30}};
    account.Apply([&](ExecutionContext& context) { Items::SubtractCost(cost, context); });
    EXPECT_EQ(cost.At("Money"), -30);
    EXPECT_EQ(account.Quantity("Money"), 70);
}

TEST(Inventory, CapsPlaycardCopiesAndNeverTakesTheLast) {
    Account account;
    // SkipErrors forgives a shortage, not a playcard that the account does not own at all.
    EXPECT_EQ(FailureText([&] { Modify(account, "Eve", -1, {.SkipErrors = true}); }), "Sequence contains no elements");
    EXPECT_EQ(Modify(account, "Eve", 9), 4);
    EXPECT_TRUE(account.Last<ItemsChangedEvent>().IsCapped);
    // With 4 held, adding INT32_MAX would overflow a 32-bit sum; the answer must still be 0.
    EXPECT_EQ(Modify(account, "Eve", INT32_MAX), 0);
    EXPECT_EQ(Modify(account, "Eve", 2, {.IgnoreCap = true}), 2);
    EXPECT_EQ(account.EventNames(), "ItemsChanged ItemsChanged");
    // The account holds 4 + 2 = 6 copies, and taking all six would remove the playcard itself.
    // With SkipErrors the same rule stops at -5.
    EXPECT_EQ(FailureText([&] { Modify(account, "Eve", -6); }),
              "Not enough items of type Eve. For Playcards should left at least 1 item.");
    EXPECT_EQ(Modify(account, "Eve", -9, {.SkipErrors = true}), -5);
}

TEST(Inventory, ArmsANewPlaycardOnlyWithASpareWeapon) {
    Account account("PlaycardTemplate: [{Id: Eve, Weapons: [Revolver]}, {Id: Fay, Weapons: [Revolver]}]");
    Modify(account, "Eve", 1);
    EXPECT_THAT(account.EventNames(), testing::StartsWith("ItemEquiped PlaycardAdded"));
    // Eve gets a weapon item of her own; two playcards must not share one item id.
    EXPECT_NE(account.Playcard("Eve").RangeWeaponItemId, account.Playcard("Ann").RangeWeaponItemId);
    Modify(account, "Revolver", -1);
    Modify(account, "Fay", 1);
    // With no spare Revolver left, Fay is still added, and her slot holds 0, the id of nothing.
    EXPECT_EQ(account.Playcard("Fay").RangeWeaponItemId, 0);
}

TEST(Inventory, GivesEachWeaponItsOwnUnlockedModifications) {
    Account account(R"(
WeaponModificationsSettings: {PreinstalledWeaponModificationsCountFormula: "5"}
WeaponModificationTemplate: [{Id: Laser, Rarity: 1, UnlockLevel: 2}]
)");
    Modify(account, "Luger", 2);
    EXPECT_EQ(account.EventNames(), "WeaponAdded WeaponAdded ItemsChanged");
    // Weapons do not stack, since each item carries its own list of modifications.
    EXPECT_THAT(Stacks(account, "Luger"), ElementsAre(1, 1));
    // The formula asks for five, but two are available: Laser needs level 2 and is left out, and
    // the shortfall is no error.
    EXPECT_THAT(account.Helpers().Items.GetWeapon(account.ItemId("Luger")).WeaponModificationTemplateIds,
                ElementsAre("Grip", "Scope"));
}

TEST(Inventory, RestartsAndCancelsABuff) {
    Account account("Buff: [{Id: Luck, Duration: 2h}]");
    EXPECT_EQ(FailureText([&] { Modify(account, "Luck", -1); }), "Buff Luck. Not found.");
    // A buff is either running or not, so a quantity of 5 counts as 1.
    EXPECT_EQ(Modify(account, "Luck", 5), 1);
    EXPECT_EQ(account.EventNames(), "ProcessStarted BuffAdded");
    account.Advance(TimeSpan::FromHours(1));
    Modify(account, "Luck", 1);
    EXPECT_EQ(account.Last<BuffUpdatedEvent>().OldEndTime, TimeSpan::FromHours(14).Ticks);
    // The restart counts from now instead of extending: the clock stands at 13h, so the end is 13
    // + 2 = 15h, not 14 + 2 = 16h. The process keeps its number.
    EXPECT_EQ(account.Helpers().Processes.GetProcess(1).EndTime, TimeSpan::FromHours(15).Ticks);
    EXPECT_EQ(Modify(account, "Luck", -1), 0);
    EXPECT_TRUE(account.Helpers().BuffHelper.FindActiveBuffs().empty());
}

TEST(Inventory, AnUpgradeTokenEndsTrainingAndSpendsSpareCopies) {
    Account account("UpgradeTokenTemplate: [{Id: Token, UpgradedItem: Eve, Level: 3}]");
    account.Give({{"Eve", 2}});
    account.Run(StartTrainingCommand(account.ItemId("Eve"), true));
    account.Give({{"Token", 1}});
    // The training must end before the upgrade. It pays out no copies, so the two Eves drop to one
    // as the spare is spent.
    EXPECT_EQ(account.EventNames(),
              "ItemOccupationChanged ProcessFinished ItemsChanged ItemsChanged PlaycardUpgraded "
              "UpgradeTokenApplied GangLevelChanged");
    EXPECT_EQ(account.Playcard("Eve").Level, 3);
    EXPECT_EQ(account.Quantity("Eve"), 1);
    EXPECT_EQ(account.Quantity("Experience"), 30);
    account.Give({{"Token", 1}});
    // Eve already has level 3, so the second token is used up without raising her.
    EXPECT_EQ(account.EventNames(), "UpgradeTokenApplied");
    EXPECT_EQ(account.Quantity("Token"), 0);
}

TEST(Inventory, OpensAnOpenCaseOnReceipt) {
    Account account(R"(
CaseTemplate: [{Id: Purse, IsOpen: true, DropSlotsLevel1: [{Type: Money, QuantityMin: 5, QuantityMax: 5, Chance: 1}]}]
)");
    account.Give({{"Purse", 2}});
    EXPECT_EQ(account.EventsOf<CaseWasOpenedEvent>().size(), 2u);
    // Both cases open on arrival, 2 x 5 Money, and none stays in the inventory.
    EXPECT_EQ(account.Quantity("Money"), 10);
    EXPECT_EQ(account.Quantity("Purse"), 0);
}

TEST(Inventory, DropsOnlyWhatIsUnlocked) {
    Account account(R"(
ItemTemplate: [{Id: Gem, Type: Goods, UnlockLevel: 9}]
RaidReward: [{Id: Loot, ItemDrop: [3..3 Gem]}]
)");
    const auto drop = [&] {
        account.Apply(
            [&](ExecutionContext& context) { Items::AddDrop(account.Data->GetRaidReward("Loot").ItemDrop, context); });
        return account.Quantity("Gem");
    };
    EXPECT_EQ(drop(), 0);
    // Unlocking the item by name is enough; the account's level does not have to reach 9. The
    // range 3..3 keeps the drop exact.
    account.Helpers().Player.UnlockedItems().Add("Gem");
    EXPECT_EQ(drop(), 3);
}

TEST(Inventory, RefillsAUsedSlotFromStockOrEmptiesIt) {
    Account account;
    account.Give({{"Grenade", 2}});
    const auto& ann = account.Playcard("Ann");
    account.Apply([&](ExecutionContext& context) {
        Playcards::EquipItemInSlot(ann.Id, Items::UnstackInstance(account.ItemId("Grenade"), context), context);
    });
    const auto useUp = [&](ExecutionContext& context) {
        // The slot is read on every call, because the refill may put another item id into it.
        Items::ReEquipItemIfExist(ann, ann.UtilityItemId, ItemSlot::Utility, context);
    };
    account.Apply(useUp);
    EXPECT_NE(ann.UtilityItemId, 0);
    // The first use took the last Grenade from stock, so this one finds none and leaves the slot
    // empty.
    account.Apply(useUp);
    EXPECT_EQ(account.EventNames(), "ItemUnequiped ItemsChanged");
    EXPECT_TRUE(Stacks(account, "Grenade").empty());
}

}  // namespace
}  // namespace scorvex::strategy
