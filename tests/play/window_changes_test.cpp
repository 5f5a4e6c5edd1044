// The game's window on a display that keeps what the window shows: a frame that draws only what changed puts only
// that on the display, which then shows the frame as a whole one would.

#include <cstdlib>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "tests/engine/ui_fixture.h"
#include "tests/play/real_window.h"

// Last, for its macros.
#include <X11/Xlib.h>

namespace scorvex::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 360;

class WindowChangesTest : public UiTest {
protected:
    /// Outlives the engine, whose window is connected to it until the end.
    static VirtualDisplay& Shared() {
        static VirtualDisplay display(800, 600);
        return display;
    }
};

TEST_F(WindowChangesTest, AFrameDrawnByItsChangesShowsThemAndLeavesTheRestOfTheWindowAsItIs) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";
    VirtualDisplay& display = Shared();
    // Only for the window: the rest of the program keeps its own display.
    const char* kept = std::getenv("DISPLAY");
    const std::optional<std::string> own = kept ? std::optional<std::string>(kept) : std::nullopt;
    setenv("DISPLAY", display.Name().c_str(), 1);
    Show(R"(
/Back: {Box: {fill: 0}, Plate: 203040}
/Card: {Box: {bottomLeft: [100, 220, 80, 60]}, Plate: ff0000}
)");
    auto& window = engine::Engine::Current().AddService<engine::Window>(
        engine::WindowOptions{.Title = "Changes", .Width = Width, .Height = Height});
    own ? setenv("DISPLAY", own->c_str(), 1) : unsetenv("DISPLAY");
    if (!window.DrawsChangesOnly()) GTEST_SKIP() << "The window does not keep what it shows.";
    std::optional<unsigned long> shown;
    ASSERT_TRUE(display.WaitUntil([&] { return (shown = display.FindWindow("Changes")).has_value(); }, 30));
    // From the top left of the window, as the display counts.
    const auto colourAt = [&](engine::Vec2 point) {
        return display.PixelAt(*shown, static_cast<int>(point.X), Height - 1 - static_cast<int>(point.Y));
    };
    const auto shows = [&](engine::Vec2 point, std::string_view colour) {
        return display.WaitUntil(
            [&] {
                Ui.Step();
                return colourAt(point) == ParseRgb(colour);
            },
            10);
    };
    ASSERT_TRUE(shows({140, 250}, "ff0000")) << "the first frame is shown whole";

    // A mark that only the display has: a frame shown whole would cover it.
    Display* connection = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(connection, nullptr);
    const GC pen = XCreateGC(connection, *shown, 0, nullptr);
    XSetForeground(connection, pen, 0xFF00FF);
    XFillRectangle(connection, *shown, pen, 500, 300, 20, 20);
    XFreeGC(connection, pen);
    XSync(connection, False);
    XCloseDisplay(connection);
    const engine::Vec2 mark{510, static_cast<float>(Height - 1 - 310)};
    ASSERT_EQ(colourAt(mark), ParseRgb("ff00ff"));

    const std::int64_t before = window.FramesShown();
    Get<engine::Plate>("Card").Color = engine::Color{0, 1, 0, 1};
    EXPECT_TRUE(shows({140, 250}, "00ff00")) << "a new colour";
    engine::Box::Of(Ui.Find("Card")).Position = {300, 40};
    EXPECT_TRUE(shows({340, 70}, "00ff00")) << "the new place";
    EXPECT_TRUE(shows({140, 250}, "203040")) << "the old place";
    EXPECT_GT(window.FramesShown(), before);
    EXPECT_EQ(colourAt({130, 270}), ParseRgb("203040"));
    EXPECT_EQ(colourAt(mark), ParseRgb("ff00ff")) << "only the changes were shown";
}

}  // namespace
}  // namespace scorvex::test
