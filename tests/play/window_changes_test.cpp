// The game's window on a display that keeps what the window shows: a frame that draws only what changed puts only
// that on the display, which then shows the frame as a whole one would.

#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/render/shown_pixels.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "tests/engine/ui_fixture.h"
#include "tests/play/real_window.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/client/shown_by_changes.h"
#include "tests/support/world/shipped_content.h"

// Last, for its macros.
#include <X11/Xlib.h>

namespace scorvex::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 360;

/// Outlives the engine, whose window is connected to it until the end.
VirtualDisplay& Shared() {
    static VirtualDisplay display(1920, 1080);
    return display;
}

/// Opens the window on the shared display; the rest of the program keeps its own.
engine::Window& OpenOnTheDisplay(const engine::WindowOptions& options) {
    const char* kept = std::getenv("DISPLAY");
    const std::optional<std::string> own = kept ? std::optional<std::string>(kept) : std::nullopt;
    setenv("DISPLAY", Shared().Name().c_str(), 1);
    auto& window = engine::Engine::Current().AddService<engine::Window>(options);
    own ? setenv("DISPLAY", own->c_str(), 1) : unsetenv("DISPLAY");
    return window;
}

/// A red card over a dark back.
constexpr const char* CardOverBack = R"(
/Back: {Box: {fill: 0}, Plate: 203040}
/Card: {Box: {bottomLeft: [100, 220, 80, 60]}, Plate: ff0000}
)";

/// Paints a magenta square straight onto the window on the display, from its top left: a mark that only the display
/// has, which a frame shown whole would cover.
void MarkOnTheDisplay(unsigned long window, int x, int y) {
    Display* connection = XOpenDisplay(Shared().Name().c_str());
    ASSERT_NE(connection, nullptr);
    const GC pen = XCreateGC(connection, window, 0, nullptr);
    XSetForeground(connection, pen, 0xFF00FF);
    XFillRectangle(connection, window, pen, x, y, 20, 20);
    XFreeGC(connection, pen);
    XSync(connection, False);
    XCloseDisplay(connection);
}

class WindowChangesTest : public UiTest {};

TEST_F(WindowChangesTest, AFrameDrawnByItsChangesShowsThemAndLeavesTheRestOfTheWindowAsItIs) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";
    VirtualDisplay& display = Shared();
    Show(CardOverBack);
    auto& window = OpenOnTheDisplay({.Title = "Changes", .Width = Width, .Height = Height});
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

    MarkOnTheDisplay(*shown, 500, 300);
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

// While the display sizes a window again and again, what it shows may be lost between one frame and the next in ways
// that no event tells of: the back buffer takes a size between two frames and comes blank, or a frame is shown at the
// size before. Once the window keeps still, it shows its whole picture again.
TEST_F(WindowChangesTest, AWindowThatTheDisplaySizesAgainAndAgainShowsItsWholePictureOnceItKeepsStill) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";
    VirtualDisplay& display = Shared();
    Show(CardOverBack);
    auto& window = OpenOnTheDisplay({.Title = "Sized", .Width = Width, .Height = Height});
    if (!window.DrawsChangesOnly()) GTEST_SKIP() << "The window does not keep what it shows.";
    std::optional<unsigned long> shown;
    ASSERT_TRUE(display.WaitUntil([&] { return (shown = display.FindWindow("Sized")).has_value(); }, 30));
    Display* connection = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(connection, nullptr);
    constexpr int Wide = 800;
    constexpr int High = 450;
    for (int step = 0; step < 12; ++step) {
        XResizeWindow(connection, *shown, Wide - step % 2 * 40, High);
        XSync(connection, False);
        if (step % 3 == 0) Ui.Step();
    }
    XMoveResizeWindow(connection, *shown, 0, 0, Wide, High);
    XSync(connection, False);
    XCloseDisplay(connection);
    const auto colourAt = [&](int x, int y) { return display.PixelAt(*shown, x, High - 1 - y); };
    ASSERT_TRUE(display.WaitUntil(
        [&] {
            Ui.Step();
            return engine::Screen::Current().Width == Wide && colourAt(140, 250) == ParseRgb("ff0000") &&
                   colourAt(700, 50) == ParseRgb("203040");
        },
        10))
        << "the last size is drawn whole";
    // Every event of the display is in: what the window shows now changes only where it draws.
    display.WaitUntil([] { return false; }, 0.2);
    Ui.Step(3);

    // Pixels that the display lost or kept from before without an event to say so.
    MarkOnTheDisplay(*shown, 600, 300);
    ASSERT_EQ(colourAt(610, High - 1 - 310), ParseRgb("ff00ff"));

    const std::int64_t before = window.FramesShown();
    Ui.Step(engine::ShownPixels::QuietFrames + 2);
    EXPECT_EQ(window.FramesShown(), before + 1) << "one frame more, and no more at rest";
    EXPECT_EQ(colourAt(610, High - 1 - 310), ParseRgb("203040"));
    EXPECT_EQ(colourAt(140, 250), ParseRgb("ff0000"));
}

class BattleChangesTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BattleChangesTest, ABattleShownByItsChangesLooksOnTheDisplayAsOneDrawnWhole) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";
    const auto [width, height] = GetParam();
    VirtualDisplay& display = Shared();
    TestEngine game;
    MountShippedBattle();
    const std::string title = fmt::format("Battle {}x{}", width, height);
    engine::Window& window = OpenOnTheDisplay({.Title = title, .Width = width, .Height = height});
    if (!window.DrawsChangesOnly()) GTEST_SKIP() << "The window does not keep what it shows.";
    std::optional<unsigned long> shown;
    ASSERT_TRUE(display.WaitUntil([&] { return (shown = display.FindWindow(title)).has_value(); }, 30));

    const MultiplayerMap& map = ShippedGameData().GetMultiplayerMaps().front();
    BotBattle battle(map.Id, 2, 4);
    battle.SpawnRandomSquad(TeamId::Team1, 4);
    battle.SpawnRandomSquad(TeamId::Team2, 4);
    battle.AfterCommand = PublishExecuted;
    battle.Start();
    BattleScene scene(game, map.Map->Location->Id, battle.Services, width, height);
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);

    // The window presents each frame as it ends.
    ExpectShownByChangesAsWhole(
        scene, window,
        [&] {
            battle.Play(Bot::Roles);
            battle.EndTurn();
        },
        {.Shown = [&] { return std::make_shared<engine::Picture>(display.Read(*shown)); }, .Folder = "battle-changes"});
}

INSTANTIATE_TEST_SUITE_P(EverySize, BattleChangesTest, testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace scorvex::test
