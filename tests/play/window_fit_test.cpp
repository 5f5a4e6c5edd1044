// The game's window on a screen smaller than the size it asks for.

#include <gmock/gmock.h>

#include "tests/play/real_window.h"

namespace scorvex::test {
namespace {

TEST(WindowFitTest, OnAScreenSmallerThanItsSizeTheWindowOpensWhollyOnIt) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";

    constexpr int Width = 1024;
    constexpr int Height = 768;
    VirtualDisplay display(Width, Height);
    RealGame programs(display);
    const std::optional<unsigned long> window = programs.WaitForTheWindow();
    ASSERT_TRUE(window) << "the game's window did not open";
    const auto [left, top, width, height] = display.AreaOf(*window);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + width, Width);
    EXPECT_LE(top + height, Height);
    // The game's own shape, 16:9, as large as the screen leaves room for.
    EXPECT_NEAR(static_cast<double>(width) / height, 16.0 / 9.0, 0.01);
    EXPECT_GE(width, Width * 8 / 10);
    // The first screen is drawn to the window's size.
    display.WaitUntil([&] { return display.PixelAt(*window, width / 2, height / 2) != Rgb{0, 0, 0}; }, 60);
    display.Screenshot(*window, "window-fit-1024x768");
}

}  // namespace
}  // namespace scorvex::test
