/*
 * Exercises case openings, the loot they draw, the star case and raids against a fresh economy
 * account. The loot tests call the rules directly with a seeded generator, because the number and
 * order of draws matter as much as the items. The others run commands, move the clock and then
 * compare events, refusals and item counts. Quantities are absolute, so they depend on the 1000
 * Money that the account starts with.
 */
#include "shared/commands/strategy/case_commands.h"

#include "shared/commands/strategy/raid_commands.h"
#include "shared/commands/strategy/rules/cases.h"
#include "tests/shared/commands/strategy/economy_fixture.h"

namespace scorvex::test {
namespace {

using Cases = EconomyTest;
using Raids = EconomyTest;

class CaseLoot : public EconomyTest {
protected:
    static constexpr std::int32_t Seed = 7;

    // Rebuilds the account with one case whose first table holds the given slots, then credits the
    // loot to it. Doubled braces are literal ones to fmt. Restart leaves random_ alone, so draws
    // go on from wherever the generator stands.
    ItemsWithQuantity Drop(std::string_view slots) {
        Restart(fmt::format("CaseTemplate: [{{Id: Mixed, DropSlotsLevel1: [{}]}}]", slots));
        return strategy::Cases::AddDrop(Data().GetCaseTemplate("Mixed"), random_, *NewContext(), std::nullopt,
                                        ItemFlags::NotDroppedInCase);
    }

    // Picks items without crediting them, unlike Drop, and works on the current account, so
    // unlocks made by a test still count.
    ItemsWithQuantity Choose(CaseDropType type, std::int32_t quantity, std::optional<std::int32_t> variationality) {
        return strategy::Cases::Choose(type, quantity, variationality, random_, *NewContext(),
                                       ItemFlags::NotDroppedInCase);
    }

    /// How many samples the generator has given since the last call.
    int Draws() {
        GameRandom fresh(Seed);
        // Resets random_ to the seed and takes the next sample from the old generator. Counting
        // how many fresh samples come before that one gives the draws made: after two draws the
        // old generator yields the third sample, and the loop skips two. This works only if
        // random_ began at Seed.
        const auto next = std::exchange(random_, fresh).Next();
        int draws = 0;
        while (fresh.Next() != next) ++draws;
        return draws;
    }

    GameRandom random_{Seed};
};

TEST_F(CaseLoot, MakesExactlyTheDrawsThatTheServerMakes) {
    // The counts include the roll for Chance, so a slot with Chance 0 still costs one draw, and so
    // does one with Variationality 0. The 4 for a Variationality of -3 fits the order in the next
    // test: chance, share, template, share, with no draw for the last remaining talent.
    const std::pair<std::string_view, int> drawsBySlot[] = {
        {"{Type: Money, QuantityMin: 5, QuantityMax: 5, Chance: 1}", 2},
        {"{Type: PlaycardEquipment, Chance: 0}", 1},
        {"{Type: Talent, QuantityMin: 3, QuantityMax: 3, Chance: 1}", 5},
        {"{Type: UtilityItem, QuantityMin: 3, QuantityMax: 3, Chance: 1}", 2},  // a lone candidate takes no draw
        {"{Type: Talent, QuantityMin: 6, QuantityMax: 6, Variationality: -3, Chance: 1}", 4},
        {"{Type: Talent, QuantityMin: 6, QuantityMax: 6, Variationality: 0, Chance: 1}", 1},
        {"{Type: Playcards, QuantityMin: 6, QuantityMax: 6, Variationality: 6, Chance: 1}", 13},
        {"{Type: Car, QuantityMin: 3, QuantityMax: 3, Chance: 1}", 3},
    };
    for (const auto& [slot, draws] : drawsBySlot) {
        Drop(slot);
        EXPECT_EQ(Draws(), draws) << slot;
    }
}

TEST_F(CaseLoot, DrawsAShareBeforeItsTemplateAndRoundsItHalfToEven) {
    GameRandom expected(Seed);
    expected.NextDouble();
    // Shares run from 5 / 2 = 2.5 to 7 / 2 = 3.5. Half to even makes these 2 and 4, and the upper
    // bound of Next is exclusive, hence 2 and 5. Rounding halves up would start at 3 and shift the
    // results.
    const auto firstShare = expected.Next(2, 5);
    const bool gritIsFirst = expected.Next(0, 2) == 0;
    const auto secondShare = expected.Next(2, 5);

    const auto loot = Drop("{Type: Talent, QuantityMin: 5, QuantityMax: 7, Variationality: 2, Chance: 1}");
    EXPECT_EQ(loot, (ItemsWithQuantity{{gritIsFirst ? "Grit" : "Luck", firstShare},
                                       {gritIsFirst ? "Luck" : "Grit", secondShare}}));
    EXPECT_EQ(Quantity("Grit"), loot.At("Grit"));
    EXPECT_TRUE(Helpers().Player.UnlockedItems().Contains("Luck"));
}

TEST_F(CaseLoot, ChoosesAmongWhatIsUnlockedAndAllowedAndCreditsNothing) {
    EXPECT_EQ(Choose(CaseDropType::Car, 3, std::nullopt), (ItemsWithQuantity{{"Van", 1}, {"Cab", 1}}));
    Helpers().Player.UnlockedItems().UnionWith(std::vector<std::string>{"Wisdom", "Secret"});
    // The share comes from the requested variationality, not from the number of candidates: 10 / 4
    // = 2.5 rounds to 2, while 10 / 3 would give 3. Secret is unlocked too but missing from the
    // result, so being unlocked is not enough.
    EXPECT_EQ(Choose(CaseDropType::Talent, 10, 4), (ItemsWithQuantity{{"Grit", 2}, {"Luck", 2}, {"Wisdom", 2}}));
    EXPECT_EQ(Quantity("Grit"), 0);

    EXPECT_TRUE(Choose(CaseDropType::Talent, 10, 0).empty());
    // A quantity near the 32-bit limit has to come back whole, while zero is rejected with an
    // exception.
    EXPECT_EQ(Choose(CaseDropType::Money, 2'000'000'000, std::nullopt).At("Money"), 2'000'000'000);
    EXPECT_THROW(Choose(CaseDropType::Money, 0, std::nullopt), ArgumentOutOfRangeException);
    EXPECT_EQ(FailureText([&] { Choose(CaseDropType::PlaycardEquipment, 1, std::nullopt); }),
              "Unknown value 'PlaycardEquipment' of CaseDropType enumeration.");
}

TEST_F(Cases, ATimedOpeningTakesOneCaseOffItsStack) {
    const auto stack = Give("SteelCase", 3);
    Run(StartCaseOpenCommand(stack));
    const auto started = Event<CaseOpeningProcessStartedEvent>();
    // One unit is split off into an item of its own, so the stack keeps its id and the process
    // refers to the new item.
    EXPECT_NE(started.CaseItemId, stack);
    EXPECT_THAT(Refusal(StartCaseOpenCommand(stack)), testing::StartsWith("!CouldOpenAnotherCase"));
    EXPECT_EQ(Refusal(FinishCaseOpenCommand(started.ProcessId)), "!ProcessIsFinished(1)");

    // Advancing by exactly the duration is enough, so the end of the period counts as finished.
    Advance(TimeSpan::FromTicks(started.Duration));
    Run(FinishCaseOpenCommand(started.ProcessId));
    EXPECT_EQ(Event<CaseOpeningProcessFinishedEvent>().Content, Event<CaseWasOpenedEvent>().Content);
    EXPECT_EQ(Quantity("SteelCase"), 2);
    EXPECT_EQ(Quantity("Money"), 1050);
    // Finishing removes the process, which keeps its content from being collected twice.
    EXPECT_EQ(Refusal(FinishCaseOpenCommand(started.ProcessId)), "!ProcessIsExists(1)");
}

TEST_F(Cases, ACaseWonDuringAnOpeningAndADailyCaseOutliveIt) {
    Run(StartCaseOpenCommand(Give("SteelCase")));
    Run(StartCaseOpenCommand(Give("DailyCase")));
    // This case arrives while the first is being opened. Finishing must use up the opened one and
    // not just any case of that template, so one remains.
    Give("SteelCase");
    Advance(TimeSpan::FromHours(2));
    Run(FinishCaseOpenCommand(1));
    Run(FinishCaseOpenCommand(2));
    EXPECT_EQ(Quantity("SteelCase"), 1);
    Run(StartCaseOpenCommand(IdOf("DailyCase")));
}

TEST_F(Cases, ALevelWithoutATableStepsDownAndOneAboveTenTakesTheFirst) {
    Restart(R"(CaseTemplate:
  - Id: Tiered
    DropSlotsLevel1: [{Id: 1}]
    DropSlotsLevel3: [{Id: 3}]
    DropSlotsLevel6: []
    DropSlotsLevel8: [{Id: 8}]
    DropSlotsLevel9: null
)");
    // A missing or null table falls through to the nearest lower level, while an empty list counts
    // as a table and stops the search. Level 9 therefore gives 8, but level 7 stops at the empty
    // 6. Levels outside 1 to 10 take the first table.
    const auto& tiered = Data().GetCaseTemplate("Tiered");
    // The slot id of the table taken, or 0 for a present, empty one.
    const std::pair<std::int32_t, std::int32_t> tableByLevel[] = {
        {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 0}, {7, 0}, {8, 8}, {9, 8}, {10, 8}, {11, 1}, {0, 1}, {-4, 1},
    };
    for (const auto& [level, slotId] : tableByLevel) {
        const auto& slots = strategy::Cases::GetDropSlotsByLevel(tiered, level);
        EXPECT_EQ(slots.empty() ? 0 : slots.front().Id, slotId) << level;
    }

    Restart(
        "CaseTemplate: [{Id: Tiered, TimeToOpen: 1h, DropSlotsLevel2: [{Type: Money, QuantityMin: 7, QuantityMax: 7, "
        "Chance: 1}]}]");
    const auto stack = Give("Tiered", 3);
    // Level 5 steps down to table 2 and earns 7. Levels 1 and 11 look for a first table that does
    // not exist, so they earn nothing, yet their case is used up as well.
    for (const auto& [level, money] : {std::pair{5, 1007}, {1, 1007}, {11, 1007}}) {
        Player().Level = level;
        Run(OpenCaseCommand(stack));
        EXPECT_EQ(Quantity("Money"), money) << level;
    }
    EXPECT_EQ(Quantity("Tiered"), 0);
}

TEST_F(Cases, TheStarCaseCostsStarsAndCoolsDownUntilTheNextDay) {
    Advance(TimeSpan::FromHours(20));
    EXPECT_EQ(Refusal(GetStarCaseCommand()), "!HasEnoughStarsForCase()");
    Give("Star", 10);
    Run(GetStarCaseCommand());
    EXPECT_EQ(Quantity("Star"), 0);
    EXPECT_EQ(Quantity("Money"), 1050);

    Give("Star", 10);
    EXPECT_EQ(Refusal(GetStarCaseCommand()), "!StarCaseCooldownPassed()");
    // The account starts at midnight, so 20 + 4 hours reach the next day. The cooldown ends there,
    // only four hours after the first case, and the refused attempt has left the ten stars in
    // place.
    Advance(TimeSpan::FromHours(4));
    Run(GetStarCaseCommand());
}

TEST_F(Raids, TakeAChargeAndBringLootWhenTheirTimeIsUp) {
    const StartRaidCommand start("Docks");
    // Charges come first so that the missing gang is the only condition to fail. Later one charge
    // is still left, which leaves the raid limit as the only reason to refuse the third start.
    Give("DroneCharge", 3);
    EXPECT_EQ(Refusal(start), "!RaidRequiredGangIsAvailable(Docks)");
    Give("Gang1");
    Run(start);
    Run(start);
    EXPECT_EQ(Event<RaidStartedEvent>().CurrentNumberRaids, 2);
    EXPECT_EQ(Quantity("DroneCharge"), 1);
    EXPECT_EQ(Refusal(start), "!RaidLimitNotExceeded(Docks)");
    EXPECT_EQ(Refusal(CompleteRaidCommand(1)), "!ProcessIsFinished(1)");

    Advance(TimeSpan::FromHours(1));
    Run(CompleteRaidCommand(1));
    EXPECT_EQ(Event<RaidCompletedEvent>().Duration, TimeSpan::TicksPerHour);
    EXPECT_EQ(Quantity("WeaponParts"), 9);
}

TEST_F(Raids, EachTypeComesUpOnceMoreThanItsQuantityBeforeTheRotationRestarts) {
    Restart("RaidType: [{Id: Patrol, Quantity: 3}, {Id: Never, Quantity: 0}]");
    Give("Gang1");
    Give("DroneCharge", 7);
    const auto raid = [&] {
        // An hour is longer than either raid lasts, so no earlier raid is still under way at the
        // next start.
        Advance(TimeSpan::FromHours(1));
        Run(StartRaidCommand("Docks"));
        const auto& started = Event<RaidStartedEvent>();
        EXPECT_EQ(started.Duration,
                  started.RaidTypeId == "Heist" ? 30 * TimeSpan::TicksPerMinute : TimeSpan::TicksPerSecond);
    };
    for (int i = 0; i < 6; ++i) raid();
    // Six raids fill the rotation: Patrol comes up 3 + 1 = 4 times and Heist twice. Never, with
    // quantity 0, is left out altogether rather than coming up once.
    EXPECT_EQ(Player().RaidCounterByType, (Dictionary<std::string, std::int32_t>{{"Heist", 2}, {"Patrol", 4}}));
    // The seventh raid finds the rotation used up, so the counters are cleared and only the type
    // just drawn is counted.
    raid();
    EXPECT_THAT(Player().RaidCounterByType.Values(), testing::ElementsAre(1));
}

}  // namespace
}  // namespace scorvex::test
