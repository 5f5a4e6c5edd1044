/*
 * Covers the rules for items, rewards and settings on records built by hand, without loading any
 * game data. A small player standing drives the unlock and drop checks, and a fixture owns the
 * entries from which rewards are put together. Random rewards are checked against a second
 * generator with the same seed, which has to make the same draws in the same order. The remaining
 * tests pin how level tables, packed text settings and patterns behave at their limits and on
 * malformed input.
 */
#include <deque>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/data/values/game_random.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// A player who has passed exactly one league, the one named in the constructor; the answer does
// not follow from the levels.
struct Standing final : IPlayerStanding {
    Standing(int level, int gangLevel, std::string league) : level(level), gangLevel(gangLevel), league(league) {}

    std::int32_t Level() const override { return level; }
    std::int32_t GangLevel() const override { return gangLevel; }
    bool HasPassedLeague(const std::string& leagueId) const override { return leagueId == league; }

    int level;
    int gangLevel;
    std::string league;
};

// All conditions must hold together, and a level equal to the required one is enough. Levels of 99
// do not make up for a league that has not been passed.
TEST(ItemTemplate, UnlocksByLevelGangLevelAndLeague) {
    ItemTemplate item;
    item.UnlockLevel = 3;
    item.UnlockGangLevel = 10;
    EXPECT_TRUE(item.IsUnloked(Standing(3, 10, "")));
    EXPECT_FALSE(item.IsUnloked(Standing(2, 10, "")));
    EXPECT_FALSE(item.IsUnloked(Standing(3, 9, "")));

    League gold;
    gold.Id = "Gold";
    // The item keeps only a pointer, so the league has to outlive its use here.
    item.UnlockLeague = &gold;
    EXPECT_FALSE(item.IsUnloked(Standing(99, 99, "Bronze")));
    EXPECT_TRUE(item.IsUnloked(Standing(3, 10, "Gold")));
}

// An item drops when the standing unlocks it or when the given set holds its Id; the set may be
// null. The flag passed in is a veto: if the item carries it, being unlocked in both ways does not
// help. Its other flags are of no concern, so NotDroppedInCase does not keep it out of a roulette.
TEST(ItemTemplate, DropsWhenUnlockedEitherWayUnlessFlaggedAgainstIt) {
    ItemTemplate item;
    item.Id = "Uzi";
    item.UnlockLevel = 5;
    item.InitialFlags = ItemFlags::NotDroppedInCase | ItemFlags::NotStackable;
    const Standing novice(1, 1, "");
    const Standing veteran(5, 1, "");
    const OrderedSet<std::string> unlocked{"Uzi"};
    const OrderedSet<std::string> others{"Bat"};

    EXPECT_TRUE(item.IsDropped(veteran, nullptr, ItemFlags::NotDroppedInRoulette));
    EXPECT_TRUE(item.IsDropped(novice, &unlocked, ItemFlags::NotDroppedInRoulette));
    EXPECT_FALSE(item.IsDropped(novice, &others, ItemFlags::NotDroppedInRoulette));
    EXPECT_FALSE(item.IsDropped(novice, nullptr, ItemFlags::NotDroppedInRoulette));
    EXPECT_FALSE(item.IsDropped(veteran, &unlocked, ItemFlags::NotDroppedInCase));
}

class Rewards : public testing::Test {
protected:
    Rewards() {
        money.Id = "Money";
        parts.Id = "WeaponParts";
    }

    const ItemWithQuantity* Fixed(const ItemTemplate* item, std::int32_t quantity) {
        auto& entry = fixed_.emplace_back();
        entry.Item = item;
        entry.Quantity = quantity;
        return &entry;
    }

    const Reward* Range(const ItemTemplate& item, std::int32_t min, std::int32_t max) {
        auto& reward = ranges_.emplace_back();
        reward.Item = &item;
        reward.QuantityMin = min;
        reward.QuantityMax = max;
        return &reward;
    }

    ItemTemplate money;
    ItemTemplate parts;

private:
    // Rewards keep pointers to these entries while more are added. A deque leaves the existing
    // elements in place on emplace_back, whereas a vector could move them and leave the pointers
    // dangling.
    std::deque<ItemWithQuantity> fixed_;
    std::deque<Reward> ranges_;
};

// The sign is dropped, so -5 gives 5, and the items keep the order of the list. A second entry for
// the same item is an error instead of a sum. INT32_MIN has no positive counterpart in 32 bits, so
// it overflows.
TEST_F(Rewards, FixedCountsAreAbsoluteAndNeverMerge) {
    using List = ReadOnlyList<ItemWithQuantity>;
    EXPECT_EQ(ToItems(List{Fixed(&parts, -5), Fixed(&money, 7)}).ToString(), "( WeaponParts: 5, Money: 7 )");
    EXPECT_THROW(ToItems(List{Fixed(&money, 1), Fixed(&money, 2)}), ArgumentException);
    EXPECT_THROW(ToItems(*Fixed(&money, INT32_MIN)), OverflowException);
}

TEST_F(Rewards, AnAbsentPriceOrItemIsAFailureNotACrash) {
    EXPECT_THROW(ToItems(Embedded<ItemWithQuantity>()), ArgumentNullException);
    EXPECT_THROW(ToItems(*Fixed(nullptr, 1)), Exception);
}

TEST_F(Rewards, EachRewardTakesOneDrawAndCountsOfOneItemAddUp) {
    // The twin repeats the expected draws one by one. The range 3 to 3 also uses up a draw, hence
    // the first Next. The upper bound of Next is exclusive, so 1 to 1000 becomes Next(1, 1001) and
    // -20 to -10 becomes Next(-20, -9).
    GameRandom twin(42);
    twin.Next();
    const int drawnParts = twin.Next(1, 1001);
    const int drawnMoney = twin.Next(-20, -9);

    GameRandom random(42);
    const ReadOnlyList<Reward> rewards{Range(money, 3, 3), Range(parts, 1, 1000), Range(money, -20, -10)};
    EXPECT_EQ(ToItems(rewards, random).ToString(),
              fmt::format("( Money: {}, WeaponParts: {} )", 3 + drawnMoney, drawnParts));
    // Equal next values show that both generators stand at the same point, so the three rewards
    // took three draws and no more.
    EXPECT_EQ(random.Next(), twin.Next());

    const std::vector buffed{BuffedReward(*Range(money, 4, 4), 2.5f)};
    EXPECT_EQ(ToItems(buffed, random).ToString(), "( Money: 10 )");
    // The exclusive bound would be INT32_MAX + 1, which does not fit in 32 bits, so the range is
    // refused.
    EXPECT_THROW(ToItems(ReadOnlyList<Reward>{Range(money, 1, INT32_MAX)}, random), ArgumentOutOfRangeException);
}

// Halves go to the even neighbour: 5 * 1.5 = 7.5 gives 8, and 7 * 1.5 = 10.5 gives 10. The product
// must be rounded to float first. 5 * 0.1f is then exactly 0.5 and gives 0, while in double it
// lies just above and would give 1. A negative multiplier leaves the minimum above the maximum.
TEST_F(Rewards, BuffsScaleInSinglePrecisionAndRoundHalfToEven) {
    const Reward& reward = *Range(money, 5, 7);
    for (const auto& [multiplier, min, max] :
         {std::tuple{1.5f, 8, 10}, {0.5f, 2, 4}, {0.1f, 0, 1}, {0.7f, 4, 5}, {1.7f, 8, 12}, {-0.5f, -2, -4}}) {
        const BuffedReward buffed(reward, multiplier);
        EXPECT_EQ(std::pair(buffed.QuantityMin(), buffed.QuantityMax()), std::pair(min, max)) << multiplier;
    }

    // This is built from another Reward object with the same content, so equality and hash must go
    // by value and not by address.
    const BuffedReward twin(*Range(money, 5, 7), 1.5f);
    EXPECT_TRUE(BuffedReward(reward, 1.5f) == twin);
    EXPECT_EQ(BuffedReward(reward, 1.5f).GetHashCode(), twin.GetHashCode());
    EXPECT_FALSE(BuffedReward(reward, 2) == twin);
    EXPECT_FALSE(BuffedReward(*Range(parts, 5, 7), 1.5f) == twin);
}

// Addresses are compared to show which field was picked. Pictures go to the nearest level, so 12
// gives Big10, while a case above level 10 goes back to level 1.
TEST(LevelTables, PicturesClampWhileCasesFallBackToTheFirstLevel) {
    const PlaycardIconSet icons;
    EXPECT_EQ(&icons.GetBig(0), &icons.Big1);
    EXPECT_EQ(&icons.GetBig(7), &icons.Big7);
    EXPECT_EQ(&icons.GetBig(12), &icons.Big10);

    CaseTemplate box;
    box.DropSlotsLevel10 = std::vector<const CaseDropSlot*>{};
    EXPECT_EQ(&box.GetDropSlots(0), &box.DropSlotsLevel1);
    EXPECT_EQ(&box.GetDropSlots(10), &box.DropSlotsLevel10);
    EXPECT_EQ(&box.GetDropSlots(11), &box.DropSlotsLevel1);
}

TEST(PlaycardSkinSet, SkipsMalformedBonusLinesAndPicksTheTierByMembers) {
    PlaycardSkinSet set;
    // Lines are split at ";", the name ends at "$" and the values at "/". Only the first three
    // values are kept, and what follows a second "$" is dropped. NoValues and Short are skipped
    // for having fewer than three values, but the empty first value of Luck counts as one.
    set.EffectInfos = ";Speed$+1/+2/+3/+4$x;NoValues;Short$1/2;Luck$/5%/9%;";
    EXPECT_THAT(set.GetEffectInfos(), ElementsAre(FieldsAre("Speed", ElementsAre("+1", "+2", "+3")),
                                                  FieldsAre("Luck", ElementsAre("", "5%", "9%"))));

    // One member earns no bonus, and any number above four stays with the four-member tier.
    EXPECT_EQ(set.FindBonuses(1), nullptr);
    EXPECT_EQ(set.FindBonuses(2), &set.TwoSkinBonuses);
    EXPECT_EQ(set.FindBonuses(3), &set.ThreeSkinBonuses);
    EXPECT_EQ(set.FindBonuses(5), &set.FourSkinBonuses);
}

TEST(TrainingSettings, RefusesARateOfZeroAsDivisor) {
    TrainingSettings settings;
    EXPECT_THROW(settings.GetCheckedExperiencePerHour(), InvalidOperationException);
    settings.ExperiencePerHour = 3;
    EXPECT_EQ(settings.GetCheckedExperiencePerHour(), 3);
}

// Commas and spaces both separate, and empty pieces are skipped. The result is sorted and without
// duplicates, so the second 3 disappears. An unset text gives an empty set, but a piece that is
// not a number fails.
TEST(MatchmakingSettings, ForcedBotBattlesAreASetOfAnyNumbers) {
    MatchmakingSettings settings;
    EXPECT_THAT(settings.GetForcedBotBattles(), IsEmpty());
    settings.ForcedBotBattles = "3, 1,2  40,,3";
    EXPECT_THAT(settings.GetForcedBotBattles(), ElementsAre(1, 2, 3, 40));
    settings.ForcedBotBattles = "1,two";
    EXPECT_THROW(settings.GetForcedBotBattles(), FormatException);
}

// In a name the dot also matches a line break, and ^ and $ hold only at the ends of the whole
// text, so a good second line does not save a bad first one. In a message they hold at each line,
// so one matching line is enough. A malformed or unset pattern fails when the expression is
// requested, not when the setting is assigned.
TEST(ClanSettings, NamesAreOneLineAndMessagesMany) {
    ClanSettings settings;
    settings.NameRegex = "^я.b$";
    settings.MessageRegex = "^ab$";
    settings.DescriptionRegex = "(";

    EXPECT_TRUE(settings.GetNameRegex().IsMatch("я\nb"));
    EXPECT_FALSE(settings.GetNameRegex().IsMatch("x\nя-b"));
    EXPECT_TRUE(settings.GetMessageRegex().IsMatch("x\nab\ny"));
    EXPECT_FALSE(settings.GetMessageRegex().IsMatch("xab"));
    EXPECT_THROW(settings.GetDescriptionRegex(), ArgumentException);
    EXPECT_THROW(settings.GetMessageOfTheDayRegex(), ArgumentNullException);
}

}  // namespace
}  // namespace scorvex
