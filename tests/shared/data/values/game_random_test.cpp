/*
 * Pins the exact numbers that GameRandom gives for a seed and the choices that MagicBag makes from
 * them. A choice depends on the samples drawn before it, so the order of calls within a test
 * matters, and so does the number of samples each operation uses. SamplesUsedBy measures that
 * number.
 */
#include "shared/data/values/game_random.h"

#include <gmock/gmock.h>

#include "base/hash_set.h"
#include "shared/data/values/magic_bag.h"

namespace scorvex {
namespace {

using testing::ElementsAre;

/// How many samples `draw` takes from a generator seeded with 42.
template <class Draw>
int SamplesUsedBy(Draw draw) {
    GameRandom used(42);
    draw(used);
    const auto next = used.Next();
    int count = 0;
    // Replays the same seed until the value that followed the draw turns up. After a draw of three
    // samples it is the fourth, so three values differ and the count is 3.
    for (GameRandom fresh(42); fresh.Next() != next;) ++count;
    return count;
}

// Seeds 42 and -42 give the same values, so the sign of a seed does not matter.
TEST(GameRandom, GivesTheFixedSequences) {
    struct Case {
        std::int32_t Seed, First, TwoHundredth;
    };
    // The last three overflow while seeding.
    for (const auto& [seed, first, twoHundredth] :
         {Case{0, 1559595546, 2089259456}, Case{42, 1434747710, 1906967348}, Case{-42, 1434747710, 1906967348},
          Case{1900000001, 446721959, 159239160}, Case{INT32_MAX, 1559595546, 2089259454},
          Case{INT32_MIN, 1559595546, 2089259454}}) {
        GameRandom random(seed);
        EXPECT_EQ(random.Next(), first) << seed;
        // The first sample is already taken, so these 198 calls make the next one the 200th.
        for (int i = 2; i < 200; ++i) random.Next();
        EXPECT_EQ(random.Next(), twoHundredth) << seed;
    }
}

TEST(GameRandom, SeedsFromBytesAndFromLongValues) {
    // Four bytes form a number with the lowest byte first, and what is left over is added: 1 + 1 =
    // 2. In the next line the sum passes INT32_MAX and wraps.
    EXPECT_EQ(GameRandom::Pack(std::vector<std::uint8_t>{1, 0, 0, 0, 1}), 2);
    EXPECT_EQ(GameRandom::Pack(std::vector<std::uint8_t>{255, 255, 255, 127, 1}), INT32_MIN);
    EXPECT_EQ(GameRandom::Hash(1234567890123), -1321992539);
    EXPECT_EQ(GameRandom(TimeSpan{1234567890123}).Next(), GameRandom(-1321992539).Next());
}

TEST(GameRandom, ScalesSamples) {
    GameRandom random(42);  // 0.668, 0.141, 0.126, 0.523, 0.168
    EXPECT_EQ(random.Next(100), 66);
    // The sample is scaled and cut before the lower bound is added: 0.141 * 20 gives 2, and -10 +
    // 2 is -8.
    EXPECT_EQ(random.Next(-10, 10), -8);
    EXPECT_NEAR(random.NextDouble(), 0.125518289453, 1e-12);
    EXPECT_NEAR(static_cast<double>(random.NextDecimal()) / 1e26, 0.522764276025, 1e-12);
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(random.Next(5, 4), ArgumentOutOfRangeException);

    std::array<std::uint8_t, 2> bytes{};
    GameRandom(42).NextBytes(bytes);
    // Each byte uses up a whole sample.
    EXPECT_THAT(bytes, ElementsAre(1434747710 % 256, 302596119 % 256));
}

TEST(GameRandom, UsesAFixedNumberOfSamples) {
    std::vector list{1, 2, 3};
    EXPECT_EQ(SamplesUsedBy([](GameRandom& random) { EXPECT_EQ(random.Next(3, 3), 3); }), 1);
    EXPECT_EQ(SamplesUsedBy([](GameRandom& random) { EXPECT_EQ(random.Choose(std::vector{7}), 7); }), 0);
    // The list goes from 1 2 3 to 3 2 1, then 2 3 1, then 1 3 2.
    EXPECT_EQ(SamplesUsedBy([&](GameRandom& random) { random.Shuffle(list); }), 3);
    EXPECT_THAT(list, ElementsAre(1, 3, 2));  // swaps with positions 2, 0 and 0
}

TEST(GameRandom, PullsFromListsAndSets) {
    GameRandom random(42);
    HashSet<int> set{10, 20, 30};
    std::vector list{10, 20, 30};
    EXPECT_EQ(random.Pull(set), 30);
    EXPECT_EQ(random.Pull(list), 10);
    EXPECT_THAT(set, ElementsAre(10, 20));
    EXPECT_THAT(list, ElementsAre(20, 30));
    list.clear();
    EXPECT_THROW(random.Pull(list), ArgumentException);
}

MagicBag<char> BagOf(const std::vector<double>& chances) {
    MagicBag<char> bag;
    for (const auto chance : chances) bag.Add(static_cast<char>('A' + bag.Count()), chance);
    return bag;
}

TEST(MagicBag, ChoosesByWeight) {
    GameRandom random(42);
    const auto bag = BagOf({1, 2, 4});
    std::string chosen;
    // With a total of 7, 0.668 gives 4.7, past A and B at 3, so C. Next, 0.141 gives 0.99, still
    // within A.
    for (int i = 0; i < 5; ++i) chosen += bag.Choose(random);
    EXPECT_EQ(chosen, "CAACB");

    // A single item still costs a sample, unlike in GameRandom::Choose.
    EXPECT_EQ(SamplesUsedBy([](GameRandom& used) { BagOf({1}).Choose(used); }), 1);
    EXPECT_EQ(SamplesUsedBy([](GameRandom& used) { EXPECT_EQ(BagOf({}).Pull(used), '\0'); }), 0);
}

TEST(MagicBag, KeepsThePulledWeightButNotTheRemovedOne) {
    GameRandom random(42);
    auto bag = BagOf({100, 1, 1});
    EXPECT_EQ(bag.Pull(random), 'A');
    // Pulling A leaves the total at 102 though the remaining weights sum to 2, so the last item is
    // taken.
    EXPECT_EQ(bag.Choose(random), 'C');  // 0.141 of 102 runs past the end

    bag = BagOf({100, 100, 1, 1});
    EXPECT_TRUE(bag.Remove('A'));
    EXPECT_EQ(bag.RemoveWhere([](char item) { return item == 'B'; }), 1);
    EXPECT_EQ(bag.Choose(random), 'C');  // 0.126 of 2
}

TEST(MagicBag, RollingAllAnswersAsManyFromTheFrontAsWon) {
    auto bag = BagOf({0.5, 0.5, 1});
    GameRandom first(42), second(42);
    // 0.668 misses 0.5, while 0.141 and 0.126 win. PullAll uses only the number of wins, so it
    // takes the first two items.
    EXPECT_THAT(bag.RollEachIndex(first), ElementsAre(1, 2));
    EXPECT_THAT(bag.PullAll(second), ElementsAre('A', 'B'));
    EXPECT_THAT(std::string(bag.begin(), bag.end()), "C");
}

TEST(MagicBag, RefusesAChanceOfZero) {
    EXPECT_EQ(ToMagicBag(std::vector{2, 1}, std::identity()).Count(), 2);
    EXPECT_THROW(ToMagicBag(std::vector{2, 0}, std::identity()), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace scorvex
