/*
 * Checks numeric helpers at the edges where plain C++ is undefined or easily surprises. The plain
 * float conversions saturate, the Wrapping functions go round, and the Checked ones throw.
 */
#include "base/numerics.h"

#include <gtest/gtest.h>

namespace scorvex {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

TEST(Numerics, HalvesGoToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{0.5F, 0}, {1.5F, 2}, {2.5F, 2}, {-10.5F, -10}, {13.5F, 14}, {2.51F, 3}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RoundToInt(value), expected) << value;
    }
    // 0.125 is exact in binary, so this is a true half, and 12 is the even neighbour.
    EXPECT_EQ(RoundHalfToEven(0.125, 2), 0.12);
    // Scaling by 10^15 would overflow to infinity, so a value this large has to come back
    // unchanged.
    EXPECT_EQ(RoundHalfToEven(1e308, 15), 1e308);
}

TEST(Numerics, ConversionsSaturate) {
    // 2147483520 is the largest float below 2^31, and 0x1p31F is the next one.
    const std::pair<float, std::int32_t> cases[] = {{-1.9F, -1},           {NaN, 0},
                                                    {Infinity, INT32_MAX}, {-Infinity, INT32_MIN},
                                                    {0x1p31F, INT32_MAX},  {2147483520.0F, 2147483520}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(TruncateToInt(value), expected) << value;
    }
    EXPECT_EQ(TruncateToInt<std::int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(TruncateToInt<std::uint8_t>(-3.0), 0);
    EXPECT_EQ(FloorToInt(-1.1), -2);
    EXPECT_EQ(CeilToInt(1.1), 2);
}

TEST(Numerics, CheckedConversionsThrow) {
    // The range applies to the rounded value: this half goes to the even -2147483648, which fits,
    // while 2147483647.5 below goes to 2147483648.
    EXPECT_EQ(CheckedRoundToInt(-2147483648.5), INT32_MIN);
    EXPECT_EQ(CheckedRoundToInt<std::uint8_t>(-0.5), 0);
    EXPECT_THROW(CheckedRoundToInt(2147483647.5), OverflowException);
    // UINT64_MAX becomes 2^64 when converted to double, so a test for "greater than the maximum"
    // would miss this value.
    EXPECT_THROW(CheckedRoundToInt<std::uint64_t>(0x1p64), OverflowException);
    EXPECT_THROW(CheckedRoundToInt(NaN), OverflowException);
    EXPECT_THROW(CheckedCast<std::uint32_t>(-1), OverflowException);
}

TEST(Numerics, IntegerEdgesWrapOrThrow) {
    EXPECT_EQ(WrappingAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrappingSubtract(INT64_MIN, 1), INT64_MAX);
    // The product is -(2^32 + 131073), and the 2^32 drops out.
    EXPECT_EQ(WrappingMultiply(65537, -65537), -131073);
    EXPECT_EQ(WrappingAbs(INT32_MIN), INT32_MIN);
    EXPECT_THROW(CheckedMultiply(65536, 32768), OverflowException);
    EXPECT_THROW(CheckedAbs(INT32_MIN), OverflowException);
    EXPECT_THROW(CheckedDivide(INT32_MIN, -1), OverflowException);
    EXPECT_THROW(CheckedDivide(1, 0), DivideByZeroException);
    EXPECT_THROW(CheckedRemainder(1, 0), DivideByZeroException);
    // The built-in operator is undefined for this pair, although the remainder is plainly 0.
    EXPECT_EQ(CheckedRemainder(INT32_MIN, -1), 0);
    EXPECT_EQ(CheckedDivide(UINT32_MAX, UINT32_MAX), 1U);
}

TEST(Numerics, ClampAcceptsCrossedBounds) {
    EXPECT_EQ(Clamp(0, 5, 1), 5);
    EXPECT_EQ(Clamp(9, 5, 1), 1);
    EXPECT_TRUE(std::isnan(Clamp01(NaN)));
}

}  // namespace
}  // namespace scorvex
