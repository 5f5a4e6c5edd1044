/*
 * Runs account commands against a test Account and checks stock, player fields, raised events and
 * refusals. Give puts items in stock, Run carries a command out, and Refusal returns the
 * conditions that failed as text. Apply hands a context to a function, which lets a test call
 * Commit directly and skip the conditions. Bad parameters and failures inside Commit arrive as
 * exceptions, whose message FailureText returns. Every test builds its own Account, so no stock or
 * time carries over.
 */
#include <gmock/gmock.h>

#include "base/wire.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/strategy_commands.h"
#include "shared/events/events.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using test::Account;
using test::FailureText;
using testing::ElementsAre;
using testing::StartsWith;

// Building the Account already initialises it, so the checks read the result, and the two attempts
// at the end must fail.
TEST(InitializeCommand, MakesAPlayableAccountOnce) {
    Account account(R"(
Global: {StartingItems: [500 Money, 2 Ann]}
ShopLot:
  - {Id: Gift, Item: Money, Shop: CycleReward, CyclePeriod: 5h}
  - {Id: Plain, Item: Vest, Cost: 1 Money}
)");
    EXPECT_THAT(account.EventNames(), StartsWith("PlayerLeveledUp WeaponAdded"));
    EXPECT_EQ(account.Player().CreationDate, DateTime::Utc(2026, 1, 15));
    EXPECT_EQ(account.Player().GangLevel, 4);
    EXPECT_EQ(account.Player().TrainingSlots, 1);
    // 4 - 24 gives -20 hours, a time before the world's tick zero.
    EXPECT_EQ(account.Player().LastDailyQuestRefreshTime, TimeSpan::FromHours(4 - 24).Ticks);
    EXPECT_EQ(account.Quantity("Ann"), 2);
    EXPECT_EQ(account.Playcard("Dee").SquadOrdinalNumber, 4);
    EXPECT_EQ(account.Playcard("Bob").MeleeWeaponItemId, account.ItemId("Bat"));
    EXPECT_TRUE(account.Helpers().Items.GetCar(account.ItemId("Van")).IsInSquad);
    // Gift has a cycle period and gets a timer; Plain has none and must not appear.
    EXPECT_EQ(account.Helpers().Shop.GetShop().CycleRewardTimers,
              (Dictionary<std::string, std::int64_t>{{"Gift", TimeSpan::FromHours(15).Ticks}}));

    // Calls Commit directly, so both messages below come from Commit itself and not from a
    // condition.
    const auto initialize = [](ExecutionContext& context) { strategy::InitializeCommand().Commit(context); };
    EXPECT_EQ(FailureText([&] { account.Apply(initialize); }), "Initialize should be called as first user command.");
    // A fresh world gets past the first-command check, but it starts at tick 1 instead of 0, so
    // the second check is the one that fails. The revision is padded with 29 zeros to its 32
    // digits.
    account.Services.Create({"ABC", std::nullopt, std::string(29, '0') + "abc", 1, GameWorld::TYPE_STRATEGY});
    EXPECT_EQ(FailureText([&] { account.Apply(initialize); }), "Initialize should be called at first game tick.");
}

TEST(PlayerCommands, PremiumRunsFromNowOrFromItsEnd) {
    Account account;
    account.Give({{"Premium1Day", INT32_MAX}});
    account.Run(ActivatePremiumCommand(3));
    EXPECT_EQ(account.Helpers().Player.PremiumTime(), TimeSpan::FromDays(3));
    account.Advance(TimeSpan::FromDays(1.5));
    account.Run(ActivatePremiumCommand(2));
    // 3 days less 1.5 passed plus 2 new ones make 3.5, which the event reports as 4.
    EXPECT_EQ(account.Last<PremiumActivatedEvent>().TotalDaysRemaining, 4);

    // 3 and 2 items are already spent, so this uses the last of the stock and the next activation
    // is refused. So large a number of days must not wrap the end into the past, or HasPremium
    // would turn false.
    account.Run(ActivatePremiumCommand(INT32_MAX - 5));
    EXPECT_TRUE(account.Helpers().Player.HasPremium());
    EXPECT_EQ(account.Refusal(ActivatePremiumCommand(1)), "!HasEnoughItems(Premium1Day, 1)");
    // A count of zero is an invalid parameter and throws, while a lack of items is a refusal.
    EXPECT_EQ(FailureText([&] { account.Run(ActivatePremiumCommand(0)); }), "Count has negative or zero value.");
}

TEST(PlayerCommands, AnAchievementPaysOnce) {
    Account account(R"(
Achievement: [{Id: Fleet, CountToComplete: 2, Reward: [5 RealMoney], EventHandler: "events.CarAdded != null ? 1 : 0"}]
)");
    EXPECT_EQ(account.Refusal(CompleteAchievementCommand("Fleet")), "!IsAchievementCanBeCompleted(Fleet)");
    // The achievement needs two added cars, and one van is enough to reach that, so the car the
    // account began with has counted already.
    account.Give({{"Van", 1}});
    account.Run(CompleteAchievementCommand("Fleet"));
    EXPECT_EQ(account.Quantity("RealMoney"), 5);
    EXPECT_EQ(account.Player().AchievementCompletionDates.At("Fleet"), account.Clock.UtcNow());
    // The count is still reached, so the refusal now names another condition: the achievement is
    // already complete.
    EXPECT_EQ(account.Refusal(CompleteAchievementCommand("Fleet")), "!IsAchievementNotComplete(Fleet)");
}

TEST(PlayerCommands, ALevelCostsExperienceAndAnnouncesItsGoods) {
    Account account(R"(
CarTemplate: [{Id: Limo, Item: {UnlockLevel: 2}}, {Id: Tank, Item: {UnlockLevel: 2, UnlockGangLevel: 50}}]
ItemTemplate: [{Id: Gum, Type: Goods, UnlockLevel: 2}]
)");
    account.Give({{"Experience", 1000}});
    account.Run(LevelUpCommand());
    // Limo is announced alone: Tank also needs gang level 50, and Gum, though unlocked at the same
    // level, is of type Goods.
    EXPECT_THAT(*account.Last<ItemsUnlockedEvent>().ItemTemplateIds, ElementsAre("Limo"));
    account.Run(LevelUpCommand());
    // No ItemsUnlocked event this time, as nothing in the data opens at the next level.
    EXPECT_EQ(account.EventNames(), "ItemsChanged PlayerLeveledUp");
    // The two levels took 300 together, and the remaining 700 do not pay for a third.
    EXPECT_EQ(account.Quantity("Experience"), 700);
    EXPECT_EQ(account.Refusal(LevelUpCommand()), "!HasEnoughExperienceToLevelUp()");
}

TEST(PlayerCommands, TrainingSlotsAreBoughtUpToTheLimit) {
    Account account;
    account.Give({{"RealMoney", 50}});
    account.Run(UnlockTrainingSlotCommand());
    EXPECT_EQ(account.Last<UnlockTrainingSlotEvent>().Cost->At("RealMoney"), -50);
    // The first slot used up the 50 RealMoney and reached the limit. Both reasons are listed, so
    // checking goes on after the first failed condition.
    EXPECT_EQ(account.Refusal(UnlockTrainingSlotCommand()), "!SlotsLimitNotExceeded() !HaveEnoughItemsForUnlockSlot()");
}

TEST(ItemCommands, ModificationsGoOnComeOffAndAreScrapped) {
    Account account;
    account.Give({{"Grip", 2}, {"Scope", 2}, {"Money", 400}, {"RealMoney", 5}});
    const auto revolver = account.ItemId("Revolver");
    // Just the start is compared, because other failed conditions may follow in the text.
    EXPECT_THAT(account.Refusal(InstallWeaponModificationCommand(account.ItemId("Bat"), account.ItemId("Scope"))),
                StartsWith("!WeaponCanHaveModification"));
    account.Run(InstallWeaponModificationCommand(revolver, account.ItemId("Grip")));
    account.Run(InstallWeaponModificationCommand(revolver, account.ItemId("Scope")));
    EXPECT_EQ(account.Quantity("Money"), 100);
    // Three things are wrong at once: both slots are taken, the weapon already has a Grip, and 100
    // Money is too little.
    EXPECT_THAT(account.Refusal(InstallWeaponModificationCommand(revolver, account.ItemId("Grip"))),
                testing::MatchesRegex("!WeaponHasModificationSlots.* !WeaponHasNoModification.* !CouldPurchase.*"));

    // The last argument decides what happens to the part. With true it costs RealMoney and the
    // Grip returns to stock; with false the Scope is lost, so its stock stays at 1.
    account.Run(RemoveWeaponModificationCommand(revolver, "Grip", true));
    account.Run(RemoveWeaponModificationCommand(revolver, "Scope", false));
    EXPECT_EQ(account.Quantity("Scope"), 1);
    EXPECT_EQ(account.Quantity("RealMoney"), 0);
    // Needs the Grip that came back: 2 given, 1 installed, 1 returned makes the 2 scrapped here.
    account.Run(ScrapWeaponModificationCommand(account.ItemId("Grip"), 2));
    EXPECT_EQ(account.Quantity("WeaponParts"), 14);
    EXPECT_FALSE(account.Helpers().Items.List("Grip").Any());
}

TEST(ItemCommands, AModificationThatCouldNotBePaidForStaysInTheWeapon) {
    Account account;
    account.Give({{"Grip", 1}, {"Money", 400}});
    const auto revolver = account.ItemId("Revolver");
    account.Run(InstallWeaponModificationCommand(revolver, account.ItemId("Grip")));
    EXPECT_EQ(FailureText([&] {
                  // Going round the conditions lets the missing RealMoney come to light in Commit.
                  // The payment therefore has to fail before the weapon is changed, which the last
                  // line checks.
                  account.Apply([&](ExecutionContext& context) {
                      RemoveWeaponModificationCommand(revolver, "Grip", true).Commit(context);
                  });
              }),
              "Not enough items of type RealMoney.");
    EXPECT_TRUE(account.Helpers().Items.GetWeapon(revolver).WeaponModificationTemplateIds.Contains("Grip"));
}

TEST(ItemCommands, TransmutationDrawsATalentThatWasNotConsumed) {
    Account account;
    account.Give({{"Brave", 2}, {"Quick", 2}, {"Sly", 2}});
    EXPECT_THAT(account.Refusal(TransmuteTalentsCommand({account.ItemId("Brave")})),
                StartsWith("!TalentsQuantityEnoughToTransmute("));
    EXPECT_THAT(account.Refusal(TransmuteTalentsCommand({999})), StartsWith("!ItemIsExists("));
    account.Run(TransmuteTalentsCommand({account.ItemId("Brave"), account.ItemId("Quick"), account.ItemId("Sly")}));
    // Three ids are sent, but the first two are consumed: Quick falls from 2 to 1, and Sly, the
    // talent drawn, rises from 2 to 3.
    EXPECT_THAT(*account.Last<TalentsTransmutedEvent>().TalentTemplateIds, ElementsAre("Brave", "Quick"));
    EXPECT_EQ(account.Quantity("Quick"), 1);
    EXPECT_EQ(account.Quantity("Sly"), 3);
}

TEST(ItemCommands, OnlyLooseGoodsCanBeTrashed) {
    Account account;
    account.Give({{"Vest", 5}, {"Money", 1}});
    account.Run(TrashItemCommand(account.ItemId("Vest")));
    // The whole stack of 5 goes in one command, which takes no quantity.
    EXPECT_EQ(account.Last<ItemsChangedEvent>().AttemptedValue, -5);
    for (const auto* kept : {"Money", "Ann", "Revolver"}) {
        // Any refusal will do, as the reason may differ between currency, playcard and weapon.
        EXPECT_NE(account.Refusal(TrashItemCommand(account.ItemId(kept))), "") << kept;
    }
}

TEST(ItemCommands, ATransactionArrivesFromTheWireAndHonoursTheTournamentPass) {
    Account account;
    account.Give({{"Ann", 3}});
    // Puts the end of the pass one day after tick zero, so it is active during this test.
    account.Player().TournamentPassExpirationTime = TimeSpan::TicksPerDay;

    WireTypes types;
    // Without the registration the reader could not turn the bytes back into the right command
    // type.
    RegisterStrategyCommands(types);
    const ItemTransactionCommand sent(ItemsWithQuantity{{"TournamentMoney", 11}, {"Ann", -3}},
                                      ItemOrigin::ClanDonation);
    const auto received = FromMessagePack<Shared<Command>>(ToMessagePack(sent), &types);
    EXPECT_EQ(received->ToString(), "ItemTransaction, Items: TournamentMoney: 11, Ann: -3, Source: ClanDonation.");

    account.Run(received);
    // With the pass, 11 in the command become 16 in stock, while the transaction event below still
    // reports the 11 that were sent.
    EXPECT_EQ(account.Quantity("TournamentMoney"), 16);
    // A donation is sent as a negative change and reported as a positive quantity.
    EXPECT_EQ(account.Last<PlaycardDonatedEvent>().Quantity, 3);
    EXPECT_EQ(account.Last<ItemTransactionEvent>().ItemChangesString, "[TournamentMoney:11, Ann:-3]");
    EXPECT_EQ(account.Refusal(sent), "!HasEnoughItems(Ann, 3)");
    EXPECT_EQ(FailureText([&] { account.Run(ItemTransactionCommand()); }), "ItemChanges can't be null or empty.");

    // A grant may neither wrap a stack round nor flood the world with weapons.
    account.Give({{"Money", INT32_MAX - account.Quantity("Money") - 1}});
    EXPECT_EQ(account.Refusal(ItemTransactionCommand(ItemsWithQuantity{{"Money", 2}}, ItemOrigin::GameSupport)),
              "!ItemCountIsGrantable(Money, 2)");
    EXPECT_EQ(account.Refusal(ItemTransactionCommand(ItemsWithQuantity{{"Luger", 5000}}, ItemOrigin::GameSupport)),
              "!ItemCountIsGrantable(Luger, 5000)");
    account.Run(ItemTransactionCommand(ItemsWithQuantity{{"Money", 1}}, ItemOrigin::GameSupport));
    EXPECT_EQ(account.Quantity("Money"), INT32_MAX);
}

}  // namespace
}  // namespace scorvex
