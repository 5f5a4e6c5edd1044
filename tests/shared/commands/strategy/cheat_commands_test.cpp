/*
 * Runs the cheat and bot set-up commands on a fresh economy account and checks both what they
 * change and what they refuse. Cheats may skip costs and waiting, but they still keep counts,
 * levels and slots within bounds. Bot set-up builds a whole account from a template, and a
 * separate restore command refills equipment later. Most tests build on the state left by their
 * earlier commands, so the order of the calls matters.
 */
#include "shared/commands/strategy/cheat_commands.h"

#include "shared/commands/strategy/bot_commands.h"
#include "tests/shared/commands/strategy/economy_fixture.h"

namespace scorvex::test {
namespace {

using Cheats = EconomyTest;
using BotAccounts = EconomyTest;
using ItemsByPlaycard = Dictionary<std::int32_t, std::int32_t>;

TEST_F(Cheats, GiveAndTakeItemsWithinReason) {
    // A negative count takes items away, and the balance stops at zero.
    Run(AddItemCheatCommand("RealMoney", -500));
    EXPECT_EQ(Quantity("RealMoney"), 0);
    Run(AddItemsCheatCommand(ItemsWithQuantity{{"Money", 1'000'000}, {"Cab", 2}}, true));
    EXPECT_EQ(Quantity("Cab"), 2);
    // The command was run with its flag set to true, which grants the items without raising a
    // change event.
    EXPECT_FALSE(Raised<ItemsChangedEvent>());

    // A million Money was granted above, but a million of Cab is refused, so the limit depends on
    // the kind of item.
    EXPECT_EQ(Refusal(AddItemCheatCommand("Cab", 1'000'000)), "!ItemCountIsGrantable(Cab, 1000000)");
    EXPECT_EQ(Refusal(AddItemsCheatCommand(ItemsWithQuantity{{"Luger", 5000}}, false)),
              "!ItemCountIsGrantable(Luger, 5000)");
    EXPECT_EQ(Refusal(AddItemCheatCommand("Nothing", 1)), "!ItemTemplateIsExist(Nothing)");

    // Fills the balance to the largest 32-bit value. One more unit would overflow, so even that
    // small grant has to be refused.
    Run(AddItemCheatCommand("Money", INT32_MAX - Quantity("Money")));
    EXPECT_EQ(Refusal(AddItemsCheatCommand(ItemsWithQuantity{{"Money", 1}}, false)), "!ItemCountIsGrantable(Money, 1)");
}

TEST_F(Cheats, KeepAPlaycardsLevelWithinTheKnownOnes) {
    // Numbers out of range are accepted and pulled back to the known levels, so -2 ends at level 1
    // instead of being refused.
    Run(UpgradePlaycardCheatCommand(IdOf("Ivan"), 99));
    EXPECT_EQ(Player().GangLevel, 6);
    Run(UpgradePlaycardCheatCommand(IdOf("Ivan"), -2));
    EXPECT_EQ(Playcard("Ivan").Level, 1);
}

TEST_F(Cheats, TeachATalentAndKeepItsItem) {
    Run(AddTalentCheatCommand(IdOf("Ivan"), Give("Grit")));
    EXPECT_TRUE(Playcard("Ivan").TalentTemplateIds.Contains("Grit"));
    // One command raises both the start and the finish event, so listeners see a complete training
    // although no time passes.
    EXPECT_EQ(Event<TalentTrainingProcessStartedEvent>().TalentNumber, 1);
    EXPECT_EQ(Event<TalentTrainingProcessFinishedEvent>().TalentNumber, 1);
    EXPECT_EQ(Quantity("Grit"), 1);
}

TEST_F(Cheats, HandOutAStackButNoUnitTwice) {
    const auto stack = Give("Rounds", 2);
    // Two units meet three playcards. Ivan gets a unit split off under a new, higher id, Thug gets
    // the original stack with its last unit, and Moth goes without.
    Run(EquipItemsCheatCommand(ItemsByPlaycard{{IdOf("Ivan"), stack}, {IdOf("Thug"), stack}, {IdOf("Moth"), stack}}));
    EXPECT_GT(Playcard("Ivan").AmmoItemId, stack);
    EXPECT_EQ(Playcard("Thug").AmmoItemId, stack);
    EXPECT_EQ(Playcard("Moth").AmmoItemId, 0);

    // A negative item id means take that item off, so -stack empties Thug's slot.
    Run(EquipItemsCheatCommand(ItemsByPlaycard{{IdOf("Thug"), -stack}}));
    EXPECT_EQ(Playcard("Thug").AmmoItemId, 0);
    EXPECT_EQ(Quantity("Rounds"), 1);
}

TEST_F(Cheats, MoveThroughTheCampaign) {
    // Nothing comes before the first mission, so unlocking it records no campaign.
    Run(UnlockCampaignMissionCommand("TutorialMission1"));
    EXPECT_FALSE(Helpers().Campaigns.List().Any());
    EXPECT_EQ(Refusal(CompleteCampaignMissionCheatCommand("Finale")), "!CampaignMissionIsAvailable(Finale)");

    Run(UnlockCampaignMissionCommand("Finale"));
    Run(CompleteCampaignMissionCheatCommand("Finale"));
    EXPECT_EQ(Helpers().Campaigns.GetCompletedMissions().size(), 3U);
    // Unlocking also works backwards: after Finale three missions are complete, and going back to
    // this one cuts them to the single mission before it.
    Run(UnlockCampaignMissionCommand("TutorialMission3"));
    EXPECT_EQ(Helpers().Campaigns.GetCompletedMissions().size(), 1U);
}

TEST_F(Cheats, SetSlotsLeaguesAndTheCountOfFirstMatches) {
    Run(UnlockTrainingSlotCheatCommand(false));
    Run(UnlockTrainingSlotCheatCommand(true));
    // The event belongs to the second unlock and gives the count before it. That unlock also
    // reaches the limit, so the next is refused.
    EXPECT_EQ(Event<UnlockTrainingSlotEvent>().OldSlotCount, 2);
    EXPECT_EQ(Refusal(UnlockTrainingSlotCheatCommand(false)), "!SlotsLimitNotExceeded()");

    Run(UpdateLeagueCheat("Silver", "Winter"));
    Run(UpdateLeagueCheat("Bronze", "Winter"));
    EXPECT_EQ(Player().League, "Bronze");
    // The best league is kept when the current one drops from Silver to Bronze.
    EXPECT_EQ(Player().BestLeagueId, "Silver");

    auto& tracker = Helpers().Player.EventsTracker();
    tracker.ChangeCounterValue("DefeatTracker", 3);
    Run(SkipStartBotsCommand());
    // The three defeats already count as first matches, so victories are set to 7 to make up a
    // total of 10.
    EXPECT_EQ(tracker.GetCounterValue("VictoryTracker"), 7);
    Run(ReturnStartBotsCommand());
    EXPECT_EQ(tracker.GetCounterValue("VictoryTracker"), 0);
}

TEST_F(Cheats, CannotSkipFirstMatchesThatTheSettingsDoNotCount) {
    Restart("MatchmakingSettings: {ForcedBotBattles: ' , '}");
    // Commit is called directly to catch its own failure. The setting holds only a comma and
    // blanks, which leaves no number to count up to.
    EXPECT_EQ(FailureText([&] { SkipStartBotsCommand().Commit(*NewContext()); }),
              "MatchmakingSettings.ForcedBotBattles holds no number.");
}

TEST_F(BotAccounts, WearOneOfEachItemAndPutAwayWhatTheyWore) {
    Give("Grenade", 4);
    Run(InitializeBotCommand("Rival"));
    EXPECT_FALSE(Raised<ItemsChangedEvent>());
    EXPECT_EQ(Player().Level, 2);
    EXPECT_EQ(Player().GangLevel, 5);
    EXPECT_EQ(Quantity("Score"), 120);
    EXPECT_EQ(Quantity("Cab"), 1);

    const auto& ivan = Playcard("Ivan");
    EXPECT_TRUE(ivan.TalentTemplateIds.Contains("Grit"));
    // The modification belongs to the weapon item, not to the playcard, so it is looked up through
    // the id of the worn weapon.
    EXPECT_TRUE(Helpers().Items.GetWeapon(ivan.RangeWeaponItemId).WeaponModificationTemplateIds.Contains("Scope"));
    EXPECT_EQ(Quantity("Revolver"), 1);
    EXPECT_EQ(Quantity("Grenade"), 4);
    EXPECT_EQ(Refusal(InitializeBotCommand("Nobody")), "!BotSetupTemplateIsExists(Nobody)");

    // Committed without that check, a set-up the data lacks changes nothing.
    const auto context = NewContext();
    InitializeBotCommand("Nobody").Commit(*context);
    RestoreUtilityItemBotCommand("Nobody").Commit(*context);
    EXPECT_TRUE(context->Events.empty());
    EXPECT_EQ(Player().Level, 2);
}

TEST_F(BotAccounts, KeepAHigherScoreAndRefillOnlyEmptySlots) {
    Give("Score", 200);
    Run(InitializeBotCommand("Rival"));
    // The set-up would give 120, as the test above shows, but it only raises a score, so 200
    // stays.
    EXPECT_EQ(Quantity("Score"), 200);

    // Empties the armor slot so that the restore has something to refill.
    Run(EquipItemsCheatCommand(ItemsByPlaycard{{IdOf("Ivan"), -IdOf("Vest")}}));
    Run(RestoreUtilityItemBotCommand("Rival"));
    EXPECT_NE(Playcard("Ivan").ArmorItemId, 0);
    // Ammo stays empty after the restore, so an empty slot alone does not lead to a refill.
    EXPECT_EQ(Playcard("Ivan").AmmoItemId, 0);
    EXPECT_EQ(Quantity("Vest"), 1);
    EXPECT_EQ(Quantity("Grenade"), 0);
}

}  // namespace
}  // namespace scorvex::test
