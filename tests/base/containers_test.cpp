#include <memory>
#include <optional>
#include <random>

#include <gmock/gmock.h>

#include "base/dictionary.h"
#include "base/hash_set.h"
#include "base/ordered_set.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(Dictionary, NewKeysTakeTheMostRecentlyFreedSlot) {
    Dictionary<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    map.Remove("a");
    map.Remove("c");
    map["x"] = 5;
    map.Add("y", 6);
    map.TryAdd("z", 7);
    map.Set("b", 8);
    EXPECT_THAT(map, ElementsAre(Pair("y", 6), Pair("b", 8), Pair("x", 5), Pair("d", 4), Pair("z", 7)));
}

TEST(Dictionary, ACopyHasNoFreeSlotsButAMoveKeepsThem) {
    Dictionary<int, int> map{{1, 0}, {2, 0}};
    map.Remove(1);
    auto copy = map;
    auto moved = std::move(map);
    copy[3] = moved[3] = 0;
    EXPECT_THAT(copy.Keys(), ElementsAre(2, 3));
    EXPECT_THAT(moved.Keys(), ElementsAre(3, 2));
    EXPECT_EQ(copy, moved);
    copy[3] = 1;
    EXPECT_NE(copy, moved);
}

TEST(Dictionary, RefusesDuplicateAndMissingKeys) {
    Dictionary<std::string, int, IgnoreCaseHash, IgnoreCaseEqual> map{{"ru-RU", 1}, {"ключ", 2}};
    EXPECT_THROW(map.Add("RU-ru", 3), ArgumentException);
    EXPECT_FALSE(map.TryAdd("КЛЮЧ", 3));
    EXPECT_THROW(map.At("en-US"), KeyNotFoundException);
    EXPECT_FALSE(map.Remove("en-US"));
    EXPECT_EQ(map.GetValueOrDefault("en-US", 9), 9);
    EXPECT_THAT(map.Values(), ElementsAre(1, 2));
}

TEST(Dictionary, AWalkSurvivesGrowthRemovalAndClearing) {
    Dictionary<int, std::unique_ptr<int>> map;
    map[0] = nullptr;
    int visited = 0;
    for (const auto& entry : map) {
        if (const int key = entry.first; key < 99) {
            map[key + 1] = std::make_unique<int>(key);
        }
        ++visited;
    }
    EXPECT_EQ(visited, 100);
    EXPECT_EQ(**map.Take(50), 49);
    EXPECT_EQ(map.RemoveWhere([](const auto& entry) { return entry.first % 2 == 1; }), 50U);
    for ([[maybe_unused]] const auto& entry : map) {
        map.clear();
        ++visited;
    }
    EXPECT_EQ(visited, 101);
}

TEST(HashSet, MatchesAPlainListOfSlotsUnderRandomChanges) {
    struct CollidingHash {
        std::size_t operator()(int value) const { return static_cast<std::size_t>(value % 7); }
    };
    HashSet<int, CollidingHash> set;
    std::vector<std::optional<int>> slots;
    std::vector<std::size_t> freed;
    std::mt19937 random(1);
    for (int step = 0; step < 3000; ++step) {
        const int value = static_cast<int>(random() % 100);
        const auto slot = std::ranges::find(slots, std::optional(value));
        const bool isPresent = slot != slots.end();
        if (random() % 3 == 0) {
            ASSERT_EQ(set.Remove(value), isPresent);
            if (isPresent) {
                slot->reset();
                freed.push_back(static_cast<std::size_t>(slot - slots.begin()));
            }
        } else {
            ASSERT_EQ(set.Add(value), !isPresent);
            if (!isPresent && freed.empty()) {
                slots.emplace_back(value);
            } else if (!isPresent) {
                slots[freed.back()] = value;
                freed.pop_back();
            }
        }
        auto taken = slots;
        std::erase(taken, std::nullopt);
        ASSERT_TRUE(std::ranges::equal(set, taken, [](int a, std::optional<int> b) { return a == b; })) << step;
    }
}

TEST(HashSet, SetOperationsKeepTheOrder) {
    HashSet<int> set{5, 1, 3};
    set.UnionWith(std::vector{1, 7, 9});
    set.ExceptWith(std::vector{9});
    set.IntersectWith(std::vector{7, 5, 3, 8});
    EXPECT_THAT(set, ElementsAre(5, 3, 7));
    EXPECT_TRUE(set.Overlaps(std::vector{0, 3}));
    EXPECT_FALSE(set.Overlaps(std::vector{1}));
}

TEST(OrderedSet, TextFollowsTheCollation) {
    OrderedSet<std::string> set{"B", "a", "_z", "A", "2", "a"};
    EXPECT_THAT(set, ElementsAre("_z", "2", "a", "A", "B"));
    EXPECT_TRUE(set.Remove("A"));
    EXPECT_FALSE(set.Remove("b"));
    EXPECT_EQ(set.At(3), "B");
    EXPECT_THROW(set.At(4), ArgumentOutOfRangeException);
}

TEST(OrderedSet, KeepsTheFirstOfEquivalentElements) {
    OrderedSet<std::string, IgnoreCaseLess> set{"Money"};
    EXPECT_FALSE(set.Add("MONEY"));
    EXPECT_EQ(*set.Find("money"), "Money");
}

}  // namespace
}  // namespace scorvex
