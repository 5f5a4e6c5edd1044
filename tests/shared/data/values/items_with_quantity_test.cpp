/*
 * Checks the arithmetic on item counts and the helpers that read and build dictionaries. The
 * counts are 32-bit integers that wrap on overflow, and the operations differ in how they treat
 * missing keys, signs and fractions.
 */
#include "shared/data/values/items_with_quantity.h"

#include <gmock/gmock.h>

#include "shared/data/values/dictionary_extensions.h"

namespace scorvex {
namespace {

using testing::ElementsAre;

TEST(ItemsWithQuantity, AddsAllKeysButSubtractsOnlyItsOwn) {
    const ItemsWithQuantity purse{{"Money", 100}};
    const ItemsWithQuantity change{{"Experience", 5}, {"Money", -30}};
    EXPECT_EQ((purse + change).ToString(), "( Money: 70, Experience: 5 )");
    // Experience is not in the purse, so subtraction ignores it, and taking away -30 adds 30.
    EXPECT_EQ(TextOf(purse - change), "( Money: 130 )");
    EXPECT_EQ(ItemsWithQuantity().ToString(), "");
}

TEST(ItemsWithQuantity, CountsWrapAround) {
    ItemsWithQuantity items;
    EXPECT_EQ(Increment(items, "Money", 3), 3);
    EXPECT_EQ(Decrement(items, "Money", 5), -2);
    // -2 minus INT32_MAX lies one below the lowest int and wraps to the highest.
    EXPECT_EQ(Decrement(items, "Money", INT32_MAX), INT32_MAX);
    ScaleValue(items, 2);
    EXPECT_EQ(items["Money"], -2);
}

TEST(ItemsWithQuantity, AddAbsKeepsTheStoredSign) {
    ItemsWithQuantity items{{"Debt", -50}, {"Credit", 50}, {"Nothing", 0}};
    EXPECT_EQ(AddAbs(items, "Debt", 30), -80);
    EXPECT_EQ(AddAbs(items, "Credit", -30), 80);
    // Zero has no sign to follow, so the count stays 0, whereas a missing key takes the amount as
    // given.
    EXPECT_EQ(AddAbs(items, "Nothing", 30), 0);
    EXPECT_EQ(AddAbs(items, "New", -30), -30);
}

TEST(ItemsWithQuantity, ScalesInSinglePrecision) {
    const auto scaled = [](float scale, int rounding) {
        ItemsWithQuantity items{{"a", 7}, {"b", 9}, {"c", -7}, {"d", 10}};
        ScaleValue(items, scale, rounding);
        return items.Values();
    };
    EXPECT_THAT(scaled(1.5f, -1), ElementsAre(10, 13, -10, 15));
    EXPECT_THAT(scaled(1.5f, 1), ElementsAre(10, 13, -11, 15));
    // -1 cuts towards zero, 1 rounds down, and 0 rounds halves to the even neighbour: 10.5 to 10,
    // 13.5 to 14.
    EXPECT_THAT(scaled(1.5f, 0), ElementsAre(10, 14, -10, 15));
    EXPECT_EQ(scaled(0.7f, -1).back(), 7);  // 6 in double precision
}

TEST(DictionaryExtensions, ConvertsLooselyTypedValues) {
    const ValueMap parameters{{"Wide", std::int64_t{40}}, {"Word", "many"}};
    EXPECT_EQ(GetAndCastValueOrDefault(parameters, "Wide", 0), 40);
    EXPECT_EQ(GetAndCastValueOrDefault(parameters, "Missing", 7), 7);
    // A value that cannot be converted throws; the default only replaces a missing key.
    EXPECT_THROW(GetAndCastValueOrDefault(parameters, "Word", 0), FormatException);
}

TEST(DictionaryExtensions, CollectsSequences) {
    const std::vector numbers{3, 1, 3};
    EXPECT_THAT(ToHashSet(numbers), ElementsAre(3, 1));
    EXPECT_THAT(ToSortedDictionary(std::vector{1, 2}, std::negate()), ElementsAre(std::pair(-2, 2), std::pair(-1, 1)));
    // Both 3s map to the key -3, and a repeated key is refused, not overwritten.
    EXPECT_THROW(ToSortedDictionary(numbers, std::negate()), ArgumentException);
}

}  // namespace
}  // namespace scorvex
