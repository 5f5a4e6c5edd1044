// The world's entries are drawn in one order, which a camera keeps from frame to frame and mends where a few entries
// changed places.

#include "engine/world/draw_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace scorvex::engine {
namespace {

/// An entry of the first queue at `distance`, the renderer at `index` among the scene's.
DrawEntry At(std::uint32_t index, float distance) { return {2000, 0, distance, index, 0, 0, index, nullptr, nullptr}; }

std::vector<std::uint32_t> Indices(const std::vector<DrawEntry>& entries) {
    std::vector<std::uint32_t> indices;
    for (const DrawEntry& entry : entries) indices.push_back(entry.SceneIndex);
    return indices;
}

TEST(DrawOrderTest, EntriesGoByQueueThenOrderThenFarthestThenGroupThenSceneOrder) {
    std::vector<DrawEntry> entries{
        {3000, 0, 9, 0, 0, 0, 0, nullptr, nullptr},  // a later queue, however far
        {2000, 1, 9, 1, 0, 0, 1, nullptr, nullptr},  // a later order
        {2000, 0, 1, 2, 0, 0, 2, nullptr, nullptr},  // nearer
        {2000, 0, 5, 4, 1, 3, 3, nullptr, nullptr},  // in the group of 4: by its inner order
        {2000, 0, 5, 4, 0, 3, 4, nullptr, nullptr},
        {2000, 0, 5, 4, 0, 8, 5, nullptr, nullptr},  // farther within the group
        {2000, 0, 5, 3, 0, 0, 6, nullptr, nullptr},  // the group of 3 comes before that of 4
        {2000, 0, 5, 7, 0, 0, 7, nullptr, nullptr},
        {2000, 0, 5, 7, 0, 0, 8, nullptr, nullptr},  // alike but for the scene order
    };
    std::ranges::sort(entries, DrawsBefore);
    EXPECT_EQ(Indices(entries), (std::vector<std::uint32_t>{6, 5, 4, 3, 7, 8, 2, 1, 0}));
}

TEST(DrawOrderTest, TheLastOrderIsKeptAndMendedWhereEntriesPassedEachOtherAsSortingWouldPutThem) {
    struct Case {
        const char* Name;
        std::vector<DrawEntry> Now;
        std::vector<std::uint32_t> Last;
        bool Kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        {"as it was", {At(0, 4), At(1, 3), At(2, 2), At(3, 1)}, {0, 1, 2, 3}, true},
        {"two neighbours passed", {At(0, 4), At(1, 2), At(2, 3), At(3, 1)}, {0, 1, 2, 3}, true},
        {"one came forward past the rest", {At(0, 4), At(1, 3), At(2, 2), At(3, 5)}, {0, 1, 2, 3}, true},
        {"the scene's order differs from the last", {At(0, 3), At(1, 1), At(2, 2), At(3, 4)}, {3, 0, 2, 1}, true},
        {"an entry came", {At(0, 4), At(1, 3), At(2, 2)}, {0, 1}, false},
        {"another entry in the place of one", {At(0, 4), At(1, 3), At(5, 2)}, {0, 1, 2}, false},
        {"a distance that is no number", {At(0, 4), At(1, nan), At(2, 2)}, {0, 1, 2}, false},
        {"all turned round, which costs more than a sort",
         {At(0, 1), At(1, 2), At(2, 3), At(3, 4), At(4, 5), At(5, 6)},
         {0, 1, 2, 3, 4, 5},
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        std::vector<DrawEntry> entries = each.Now;
        DrawOrder order;
        ASSERT_EQ(order.KeepOrder(entries, each.Last), each.Kept);
        if (!each.Kept) continue;
        std::vector<DrawEntry> sorted = each.Now;
        std::ranges::sort(sorted, DrawsBefore);
        EXPECT_EQ(Indices(entries), Indices(sorted));
    }
}

TEST(DrawOrderTest, AnOrderThatCannotBeKeptLeavesTheEntriesForTheSort) {
    // The entries that the sort then gets are those of now, each once, whatever the keeping did with them.
    std::vector<DrawEntry> entries{At(0, 1), At(1, 2), At(2, 3), At(3, 4), At(4, 5), At(5, 6)};
    DrawOrder order;
    ASSERT_FALSE(order.KeepOrder(entries, {0, 1, 2, 3, 4, 5}));
    std::vector<std::uint32_t> indices = Indices(entries);
    std::ranges::sort(indices);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace scorvex::engine
