/*
 * Runs squad, equipment, upgrade, car, training and talent commands against a small account and
 * checks the state, the event names and the refusals they leave. Give sets up the stock, Run
 * carries out a command, and Refusal returns the failed checks as text. Process commands take the
 * number of the process, which is 1 in these tests because no test starts a second one. Tests of
 * timed work move the clock with Advance between the start and the finish.
 */
#include <gmock/gmock.h>

#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/events/events.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using test::Account;
using testing::ElementsAre;
using testing::StartsWith;

// Both bases have a member called Run, so the using-declaration below settles on the account's;
// without it the plain calls in the tests would be ambiguous.
class Gang : public testing::Test, protected Account {
protected:
    using Account::Run;

    void Equip(const char* item, ItemSlot slot) { Run(EquipItemCommand(ItemId(item), slot, Ann.Id)); }

    // A reference, not a copy, so the expectations read the state as the latest command left it.
    // The Account base is built before this member, so the lookup has a world to search.
    const strategy::PlaycardComponent& Ann = Playcard("Ann");
};

TEST_F(Gang, ADisplacedMemberHandsInSuppliesButASwappedOneDoesNot) {
    Give({{"Vest", 1}, {"Eve", 1}});
    Equip("Vest", ItemSlot::Armor);
    Run(SwapSquadNumbersCommand(Ann.Id, ItemId("Cid")));
    EXPECT_EQ(EventNames(),
              "PlaycardRemovedFromSquad PlaycardRemovedFromSquad PlaycardAddedToSquad PlaycardAddedToSquad");
    EXPECT_EQ(Ann.SquadOrdinalNumber, 3);

    // Ann holds number 3 after the swap, so Eve pushes her out. Number 0 means outside the squad.
    // The vest comes off, but her weapon stays with her.
    Run(AddToSquadCommand(ItemId("Eve"), 3));
    EXPECT_EQ(EventNames(), "PlaycardRemovedFromSquad ItemUnequiped PlaycardAddedToSquad");
    EXPECT_EQ(Ann.SquadOrdinalNumber, 0);
    EXPECT_EQ(Ann.ArmorItemId, 0);
    EXPECT_NE(Ann.RangeWeaponItemId, 0);

    EXPECT_EQ(Refusal(AddToSquadCommand(ItemId("Eve"), 5)),
              fmt::format("!SquadNumberIsNotOutOfRange(5) !PlaycardIsNotInSquad({})", ItemId("Eve")));
    // An unknown item ends the checks early: the 5 is out of range here too, yet goes unreported.
    EXPECT_EQ(Refusal(AddToSquadCommand(999, 5)), "!ItemIsExists(999)");
}

TEST_F(Gang, EquipsOneUnitOfWhatFits) {
    Give({{"Vest", 4}, {"Luger", 1}});
    Equip("Vest", ItemSlot::Armor);
    Equip("Vest", ItemSlot::Armor);
    // The worn vest goes back before a new one is split off, so the stack runs 4, 3, 4, 3 over the
    // two calls.
    EXPECT_EQ(EventNames(), "ItemUnequiped ItemUnstacked ItemEquiped");
    EXPECT_EQ(Quantity("Vest"), 3);
    Equip("Luger", ItemSlot::RangedWeapon);
    EXPECT_EQ(Quantity("Revolver"), 1);

    EXPECT_THAT(Refusal(EquipItemCommand(ItemId("Vest"), ItemSlot::RangedWeapon, Ann.Id)),
                StartsWith("!ItemFitsInSlot"));
    // A Revolver suits the slot, so this refusal comes from the playcard's own check, unlike the
    // one for the vest.
    EXPECT_THAT(Refusal(EquipItemCommand(ItemId("Revolver"), ItemSlot::RangedWeapon, ItemId("Bob"))),
                StartsWith("!PlaycardCanEquipItem"));
    Run(UnequipItemCommand(ItemSlot::Armor, Ann.Id));
    EXPECT_EQ(Refusal(UnequipItemCommand(ItemSlot::Armor, Ann.Id)),
              fmt::format("!PlaycardHasItemInSlot({}, Armor)", Ann.Id));
}

TEST_F(Gang, UpgradesForCopiesOrBuysTheMissingShare) {
    Give({{"Ann", 2}, {"Bob", 1}, {"Money", 100}, {"RealMoney", 31}});
    // Ann has 1 + 2 = 3 copies. The upgrade takes three and one must remain, so it needs a fourth.
    EXPECT_THAT(Refusal(UpgradePlaycardCommand(Ann.Id, false)), StartsWith("!PlaycardCanBeUpgraded"));
    Give({{"Ann", 1}});
    Run(UpgradePlaycardCommand(Ann.Id, false));
    EXPECT_EQ(EventNames(), "ItemsChanged ItemsChanged ItemsChanged PlaycardUpgraded GangLevelChanged");
    EXPECT_EQ(Ann.Level, 2);
    EXPECT_EQ(Quantity("Ann"), 1);

    // Two thirds of 30 come out a hair above 20.
    Run(UpgradePlaycardCommand(ItemId("Bob"), true));
    // Bob's one spare copy covers a third of the three needed. RealMoney pays for the rest, and
    // the fraction is rounded up, so the whole 31 is spent.
    EXPECT_EQ(Last<PlaycardUpgradedEvent>().UpgradeCost->At("RealMoney"), -31);
    EXPECT_EQ(Quantity("Bob"), 1);
    EXPECT_EQ(Quantity("Experience"), 20);
    EXPECT_EQ(Player().GangLevel, 6);
}

TEST_F(Gang, HasOneCar) {
    Give({{"Van", 1}});
    // The latest item has the id just below the next free one. ItemId("Van") still finds the first
    // Van.
    const auto secondVan = Helpers().Items.GetNextItemId() - 1;
    Run(SetCarToSquadCommand(secondVan));
    EXPECT_EQ(EventNames(), "CarRemovedFromSquad CarAddedToSquad");
    EXPECT_FALSE(Helpers().Items.GetCar(ItemId("Van")).IsInSquad);
    EXPECT_THAT(Refusal(SetCarToSquadCommand(secondVan)), StartsWith("!CarIsNotInSquad"));
}

TEST_F(Gang, TrainsForMoneyAndFinishesEarlyForMore) {
    Give({{"Eve", 1}, {"Money", 15}, {"RealMoney", 4}});
    const auto eve = ItemId("Eve");
    EXPECT_THAT(Refusal(StartTrainingCommand(Ann.Id, false)), StartsWith("!PlaycardIsNotInSquad"));
    Run(StartTrainingCommand(eve, false));
    EXPECT_EQ(EventNames(), "ItemOccupationChanged ItemsChanged ProcessStarted StartTraining");
    EXPECT_EQ(Quantity("Money"), 0);
    EXPECT_EQ(Refusal(StartTrainingCommand(eve, true)),
              fmt::format("!PlaycardIsNotBusy({}) !HasFreeTrainingSlot()", eve));
    EXPECT_EQ(Refusal(CompleteTrainingCommand(1)), "!ProcessIsFinished(1)");
    // Refused at the start because the 4 RealMoney do not cover the full remaining time; half an
    // hour later they do, exactly.
    EXPECT_EQ(Refusal(BoostProcessCommand(1, false)), "!CouldPurchaseProcessBoost(1)");

    Advance(TimeSpan::FromMinutes(30));
    Give({{"Eve", 2}});
    Run(BoostProcessCommand(1, false));
    EXPECT_EQ(Quantity("RealMoney"), 0);
    Run(BoostProcessCommand(1, true));
    // The process is already finished, so boosting it again succeeds without raising an event.
    EXPECT_EQ(EventNames(), "");
    Run(CompleteTrainingCommand(1));
    // One copy at first, two given during the training and three earned by it make 6.
    EXPECT_EQ(Quantity("Eve"), 6);
    EXPECT_EQ(Helpers().Items.GetOccupation(eve), nullptr);
    EXPECT_FALSE(Helpers().Processes.List().Any());
}

TEST_F(Gang, AnAdvertisementPaysForAShortTraining) {
    Give({{"Eve", 1}});
    Run(StartTrainingCommand(ItemId("Eve"), true));
    // An advertisement earns 2 copies, against the 3 of the paid training above.
    EXPECT_EQ(Last<StartTrainingEvent>().ExpectedExperience, 2);
    EXPECT_EQ(Helpers().PlaycardTrainingHelper.GetAdvertisementTrainingsCount(), 2);
}

TEST_F(Gang, LearnsAndForgetsATalent) {
    Give({{"Brave", 2}, {"Money", 100}});
    Run(StartTalentTrainingCommand(Ann.Id, ItemId("Brave")));
    EXPECT_EQ(Quantity("Brave"), 1);
    EXPECT_EQ(Quantity("Money"), 50);
    EXPECT_THAT(Refusal(StartTalentTrainingCommand(Ann.Id, ItemId("Brave"))),
                StartsWith("!CouldStartAnotherTalentTraining"));
    // Process 1 belongs to a talent, so the playcard command objects to its type as well as to the
    // time left.
    EXPECT_EQ(Refusal(CompleteTrainingCommand(1)), "!ProcessTypeIs(1, PlaycardTraining) !ProcessIsFinished(1)");

    Advance(TimeSpan::FromHours(1));
    Run(FinishTalentTrainingCommand(1));
    EXPECT_EQ(EventNames(), "PlaycardGotTalent TalentTrainingComplete ProcessFinished TalentTrainingProcessFinished");
    EXPECT_THAT(Ann.TalentTemplateIds, ElementsAre("Brave"));
    Run(ForgetTalentCommand(Ann.Id, "Brave"));
    EXPECT_TRUE(Ann.TalentTemplateIds.empty());
}

TEST_F(Gang, NewEquipmentDestroysTheOldAtOnce) {
    Give({{"Cap", 1}, {"Helmet", 1}, {"Money", 30}, {"RealMoney", 1}});
    EXPECT_THAT(Refusal(StartPlaycardEquippingCommand(ItemId("Bob"), ItemId("Cap"), true)),
                StartsWith("!CouldEquippingPlaycardItem"));
    Run(StartPlaycardEquippingCommand(Ann.Id, ItemId("Cap"), true));
    EXPECT_EQ(EventNames(), "ItemsChanged ItemsChanged PlaycardEquipmentEquiped");

    Run(StartPlaycardEquippingCommand(Ann.Id, ItemId("Helmet"), false));
    EXPECT_EQ(Last<PlaycardEquipmentUnequipedEvent>().EquipmentTemplateId, "Cap");
    // The Cap is gone as soon as the timed work starts, so Ann wears nothing until the Helmet is
    // finished.
    EXPECT_TRUE(Ann.EquippedItems.empty());
    EXPECT_EQ(Quantity("Money") + Quantity("RealMoney"), 0);
    Advance(TimeSpan::FromMinutes(30));
    // The instant Cap started no process, so the Helmet's is number 1.
    Run(FinishPlaycardEquippingCommand(1));
    EXPECT_EQ(Last<PlaycardEquippingProcessFinishedEvent>().Duration, TimeSpan::FromMinutes(30).Ticks);
    EXPECT_THAT(Ann.EquippedItems.ToVector(), ElementsAre("Helmet"));
}

}  // namespace
}  // namespace scorvex
