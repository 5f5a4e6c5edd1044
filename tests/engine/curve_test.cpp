#include "engine/animation/curve.h"

#include <gtest/gtest.h>

namespace scorvex::engine {
namespace {

TEST(FloatCurve, HoldsItsEndsAndGoesStraightBetweenKeys) {
    const FloatCurve speed{.Keys = {{0.2f, 0.5f}, {0.6f, 1.5f}, {0.6f, 3}, {1, 2}}};
    const struct {
        float time, value;
    } cases[] = {
        {-1, 0.5f},      {0, 0.5f}, {0.2f, 0.5f},  // before and at the first key
        {0.4f, 1},                                 // half way to the second
        {0.59f, 1.475f},                           // just before a step
        {0.6f, 3},                                 // two keys at one time: the later holds from there
        {0.8f, 2.5f},    {1, 2},    {7, 2},        // after the last key, its value
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(speed.Evaluate(c.time), c.value) << "at " << c.time;
    EXPECT_EQ(FloatCurve{}.Evaluate(0.3f), 0);
    const FloatCurve single{.Keys = {{0.5f, 4}}};
    EXPECT_EQ(single.Evaluate(0), 4);
}

}  // namespace
}  // namespace scorvex::engine
