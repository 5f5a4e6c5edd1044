// The two real programs, the local game server and the game in its window, on a virtual display and worked by real
// mouse events.

#include "tests/play/real_window.h"

#include <optional>

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/state_machine.h"
#include "engine/ui/box.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr const char* ConsentButton = "AskPermition/Window/Buttons/AskPermitionButton";
constexpr const char* SkipButton = "UiPopupCanvas/Buttons/CancelButton";
constexpr const char* HubButtons[] = {"BattleButton", "TrainingButton", "OpenLeftPanelButton"};

/// A point of the engine's screen, whose height goes up, in the window's pixels from the top left.
std::pair<int, int> InWindow(engine::Vec2 point) {
    return {static_cast<int>(point.X), Height - 1 - static_cast<int>(point.Y)};
}

/// Points of a node, with the colour that they have on the game's own drawing of that screen.
struct Look {
    std::vector<std::pair<engine::Vec2, Rgb>> Points;

    static Look Of(Game& game, std::string_view path) {
        engine::Node& node = game.Find(path);
        const auto frame = game.Capture();
        const engine::Rect area = engine::Box::Of(node).ScreenArea();
        Look look;
        for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, {0.2f, 0.3f}, {0.8f, 0.3f}, {0.2f, 0.7f}, {0.8f, 0.7f}}) {
            const engine::Vec2 point{area.Min.X + x * area.Width(), area.Min.Y + y * area.Height()};
            look.Points.emplace_back(point, ParseRgb(PixelAt(*frame, point)));
        }
        return look;
    }

    /// Most points of the window have their colour; a glow or a caret may cover one.
    bool IsShownIn(const VirtualDisplay& display, unsigned long window) const {
        int matching = 0;
        for (const auto& [point, colour] : Points) {
            const auto [x, y] = InWindow(point);
            matching += IsNear(display.PixelAt(window, x, y), colour);
        }
        return matching + 1 >= static_cast<int>(Points.size());
    }
};

TEST(RealWindowTest, TheRealProgramsReachTheHubByRealMouseEvents) {
    if (const auto why = VirtualDisplay::WhyNot()) GTEST_SKIP() << "Without a virtual display: " << *why << ".";
    // A release build sends a new player into the tutorial unasked, so its first screen is not the hub.
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";

    // Where the consent button and the hub's buttons are drawn, and how they look, at the window's size.
    Look consent;
    std::optional<Look> skip;
    std::vector<Look> hub;
    {
        Game reference;
        reference.Launch({.Width = Width, .Height = Height, .HasConsented = false});
        reference.WaitFor(ConsentButton);
        reference.Settle();
        consent = Look::Of(reference, ConsentButton);
        reference.Click(ConsentButton);
        const auto isAtHub = [&] {
            return reference.IsConnected() && reference.Core().UiService.UiStateMachine->IsCurrentState<UiMainState>();
        };
        // A new account of a test build is offered the tutorial; the real run skips it where this one does.
        reference.WaitUntil("the hub or the tutorial's offer",
                            [&] { return isAtHub() || reference.IsTutorialOffered(); });
        if (reference.IsTutorialOffered()) {
            reference.Settle();
            skip = Look::Of(reference, SkipButton);
            reference.SkipTheTutorial();
        }
        reference.WaitUntil("the hub", isAtHub);
        reference.Settle();
        for (const char* button : HubButtons) hub.push_back(Look::Of(reference, button));
        reference.TakeErrors();
    }

    VirtualDisplay display(Width, Height);
    RealGame programs(display);
    const std::optional<unsigned long> window = programs.WaitForTheWindow();
    ASSERT_TRUE(window) << "the game's window did not open";
    const bool isAsked = display.WaitUntil([&] { return consent.IsShownIn(display, *window); }, 30);
    display.Screenshot(*window, "real-window-consent");
    ASSERT_TRUE(isAsked) << "the consent window was not drawn";
    const auto [x, y] = InWindow(consent.Points.front().first);
    display.Click(*window, x, y);

    if (skip) {
        const bool isOffered = display.WaitUntil([&] { return skip->IsShownIn(display, *window); }, 60);
        display.Screenshot(*window, "real-window-tutorial-offer");
        ASSERT_TRUE(isOffered) << "the tutorial's offer was not drawn";
        const auto [skipX, skipY] = InWindow(skip->Points.front().first);
        display.Click(*window, skipX, skipY);
    }
    const auto isAtHub = [&] {
        return std::ranges::all_of(hub, [&](const Look& look) { return look.IsShownIn(display, *window); });
    };
    const bool isAtHubInTime = display.WaitUntil(isAtHub, 180);
    display.Screenshot(*window, "real-window-hub");
    EXPECT_TRUE(isAtHubInTime) << "the hub was not drawn after the consent";
    EXPECT_TRUE(programs.Client().IsRunning());
    EXPECT_TRUE(programs.Server().IsRunning());
}

}  // namespace
}  // namespace scorvex::test
